/*
 * Cuts the text greedily, one line per pass, with each pass starting at a non-blank character.
 */
#include "text/word_wrap.h"

namespace velmar::text {

std::vector<std::string> word_wrap(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  if (width == 0) return lines;
  std::size_t at = text.find_first_not_of(' ');
  while (at != std::string_view::npos) {
    std::string_view rest = text.substr(at);
    std::size_t take = rest.size();
    if (rest.size() > width) {
      // The search includes index width itself, so with width 5 "hello world" breaks at 5 and
      // keeps "hello" whole.
      const std::size_t blank = rest.rfind(' ', width);
      take = blank == std::string_view::npos || blank == 0 ? width : blank;
    }
    std::string_view line = rest.substr(0, take);
    line = line.substr(0, line.find_last_not_of(' ') + 1);
    lines.emplace_back(line);
    at = text.find_first_not_of(' ', at + take);
  }
  return lines;
}

}  // namespace velmar::text
