/*
 * Builds lines of program output as strings ending in a newline and leaves the printing to the
 * caller.
 */
#include "options/program_lines.h"

namespace velmar::cli {

std::string version_line(std::string_view program) {
  return std::string(program) + " (Velmar Quiz) " VELMAR_VERSION "\n";
}

std::string usage_error_line(std::string_view program, std::string_view message) {
  std::string line = std::string(program) + ": ";
  for (const char c : message) {
    // Where char is signed, bytes from 0x80 up would be negative and get escaped; as unsigned they
    // pass unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      line += c;
      continue;
    }
    constexpr const char* kHex = "0123456789abcdef";
    line += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
  }
  return line + " (see " + std::string(program) + " --help)\n";
}

}  // namespace velmar::cli
