/*
 * Runs word_wrap over a table of texts and widths and compares the complete list of lines for
 * each.
 */
#include "text/word_wrap.h"

#include <gtest/gtest.h>

namespace velmar::text {
namespace {

TEST(WordWrap, BreaksAtBlanksAndCutsLongWords) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t width;
    std::vector<std::string> lines;
  };
  // In the long-word case at width 4, "abcd" and "efgh" are cut off, and the remaining "ij k" is
  // exactly 4 long, so it stays on one line with its blank.
  const Case cases[] = {
      {"fits", "one two", 7, {"one two"}},
      {"break at the last blank that fits", "one two three", 8, {"one two", "three"}},
      {"blank right at the width", "abcd efgh", 4, {"abcd", "efgh"}},
      {"runs of blanks go at the break", "ab    cd", 3, {"ab", "cd"}},
      {"leading blanks go", "   ab", 5, {"ab"}},
      {"word longer than a line", "abcdefghij k", 4, {"abcd", "efgh", "ij k"}},
      {"empty", "", 5, {}},
      {"blank", "   ", 5, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(word_wrap(c.text, c.width), c.lines) << c.name;
}

}  // namespace
}  // namespace velmar::text
