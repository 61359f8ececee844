// The printer behind "lp" and "lp:DEST", with libcups loaded only when it
// is first needed: the CUPS printer of the velmar-cups module.
#pragma once

#include <memory>
#include <string>

#include "platform/printing/printer.h"

namespace velmar::platform {

// The module's printer for `destination` ("" = the spooler's default),
// the module loaded when the printer is first asked its status or given a
// printout. When it cannot be loaded, the printer is never ready and every
// printout fails with the module's name and the reason.
std::unique_ptr<Printer> make_spooler_printer(std::string destination);

// The printer that stands for a module that could not be loaded.
std::unique_ptr<Printer> make_unloaded_printer(std::string describe, std::string reason);

}  // namespace velmar::platform
