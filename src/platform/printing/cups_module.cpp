// The entry point of the velmar-cups module: the CUPS printer.
#include "platform/loadable_modules.h"
#include "platform/printing/cups_printer.h"

namespace {

const velmar::platform::CupsModule kTable{velmar::platform::kCupsModuleVersion,
                                          velmar::platform::make_cups_printer};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* velmar_cups_module() { return &kTable; }
