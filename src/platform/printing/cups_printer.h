// The printer behind "lp" and "lp:DEST": the system print spooler, CUPS.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/printing/printer.h"

namespace velmar::platform {

// A printer that sends each printout as one job to `destination` ("" = the
// spooler's default destination) of the CUPS server libcups finds
// (CUPS_SERVER, client.conf, else the local one).
std::unique_ptr<Printer> make_cups_printer(std::string destination);

// Whether `name` can be a destination name: 1 to 127 printable ASCII
// characters other than blank, "/", "#", "\" and quotes.
bool valid_cups_destination(std::string_view name);

}  // namespace velmar::platform
