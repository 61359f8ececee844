// Small text operations shared by the pieces of the question formatter.
#include "text/question_text_ops.h"

#include <cstddef>

namespace velmar::text::detail {

std::string trim_left(std::string_view s) {
  std::size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string trim_right(std::string_view s) {
  std::size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

bool all_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::size_t last_blank_before(std::string_view s, std::size_t width) {
  std::size_t p = width < s.size() ? width : s.size();
  for (; p >= 3; --p) {
    if (s[p - 1] == ' ') return p;
  }
  return 0;
}

int centred_indent(int widest) {
  // Twice the indent is 72 - widest; an odd value is a half, which goes to
  // the even one of its two neighbours.
  int twice = 72 - widest;
  int down = twice >= 0 ? twice / 2 : -((-twice + 1) / 2);  // floor(twice / 2)
  if (twice % 2 == 0) return down;
  return down % 2 == 0 ? down : down + 1;
}

}  // namespace velmar::text::detail
