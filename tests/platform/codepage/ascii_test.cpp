/*
 * Checks which bytes the case and trimming helpers change and which they leave alone.
 */
#include "platform/codepage/ascii.h"

#include <gtest/gtest.h>

namespace velmar::platform {
namespace {

TEST(AsciiText, OnlyAsciiLettersHaveACase) {
  EXPECT_EQ(upper_case("caf\x82 z@[`{az"), "CAF\x82 Z@[`{AZ");  // é (0x82) and the neighbours of a-z stay
  // The length is given because a plain literal would end at the NUL.
  EXPECT_EQ(upper_case(std::string("a\0b", 3)), std::string("A\0B", 3));
  EXPECT_EQ(upper_case(""), "");
}

TEST(AsciiText, TrimRemovesOnlyBlanks) {
  EXPECT_EQ(trim_blanks("  two words  "), "two words");
  EXPECT_EQ(trim_blanks("\tkept\t"), "\tkept\t");
  EXPECT_EQ(trim_blanks("    "), "");
  EXPECT_EQ(trim_blanks(""), "");
}

}  // namespace
}  // namespace velmar::platform
