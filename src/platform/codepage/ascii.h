// Letter case and blanks of code page 437 texts. Only the ASCII letters have
// a case here, as DOS folds file names and as the program compares names,
// passwords and answers; the accented letters above 0x7F stay as they are. A
// blank is the space character.
#pragma once

#include <string>
#include <string_view>

namespace velmar::platform {

constexpr char upper_case(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper_case(c);
  return out;
}

// The text without its leading and trailing blanks, as a view into the text
// (for fixed-width record fields, read without a copy).
constexpr std::string_view trim_blanks_view(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The text without its leading and trailing blanks.
inline std::string trim_blanks(std::string_view text) { return std::string(trim_blanks_view(text)); }

}  // namespace velmar::platform
