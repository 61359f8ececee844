#include "platform/codepage/escaped_text.h"

#include "platform/codepage/cp437.h"

namespace velmar::platform {

namespace {

void append_hex(std::string& out, std::string_view bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += "\\x";
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
}

// Characters a terminal acts on rather than shows: the C1 controls, and the
// marks that reorder the text around them (so a name cannot make the rest of
// the line read backwards).
bool acts_on_terminal(char32_t cp) {
  return (cp >= 0x80 && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) ||
         cp == 0x200E || cp == 0x200F || cp == 0x061C;
}

}  // namespace

std::string escaped(std::string_view bytes, bool keep_backslashes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t length = 1;
    const auto cp = cp437::decode_utf8(bytes, i, length);
    const std::string_view character = bytes.substr(i, length);
    i += length;
    if (!cp || *cp < 0x20 || *cp == 0x7F || acts_on_terminal(*cp)) {
      append_hex(out, character);
    } else if (*cp == '\\' && !keep_backslashes) {
      out += "\\\\";
    } else {
      out += character;
    }
  }
  return out;
}

}  // namespace velmar::platform
