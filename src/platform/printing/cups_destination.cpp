/*
 * Vets the DEST of "lp:DEST" for make_printer, byte by byte.
 */
#include <string_view>

#include "platform/printing/cups_printer.h"

namespace velmar::platform {

bool valid_cups_destination(std::string_view name) {
  if (name.empty() || name.size() > 127) return false;
  for (char c : name) {
    // Where char is signed, bytes from 0x80 up are negative, so the first test rejects them.
    if (c <= ' ' || c >= 0x7F || c == '/' || c == '#' || c == '\\' || c == '"' || c == '\'') return false;
  }
  return true;
}

}  // namespace velmar::platform
