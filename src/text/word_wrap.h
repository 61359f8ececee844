// A message broken into lines for a window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmar::text {

// The text in lines of at most `width` characters, broken at blanks; a word
// longer than a line is cut. Runs of blanks at a break go; no line is empty
// unless the text is blank (then there are none).
std::vector<std::string> word_wrap(std::string_view text, std::size_t width);

}  // namespace velmar::text
