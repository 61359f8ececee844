/*
 * Turns the code page 437 bytes of a printout into UTF-8, keeping line feeds, tabs and form feeds
 * and dropping the other control bytes below 0x20, carriage returns included.
 */
#include <string>
#include <string_view>

#include "platform/codepage/cp437.h"
#include "platform/printing/printer.h"

namespace velmar::platform {

std::string printer_text_to_utf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 4);
  for (const char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n' || byte == '\t' || byte == '\f' || (byte >= 0x20 && byte < 0x7F)) {
      out += c;
    } else if (byte >= 0x7F) {
      cp437::append_utf8(out, cp437::to_unicode(byte));
    }
  }
  return out;
}

}  // namespace velmar::platform
