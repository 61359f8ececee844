/*
 * Checks the escaping that makes arbitrary bytes fit for display. Printable text and valid UTF-8
 * pass through, while control codes, broken sequences and direction overrides become \x with two
 * lowercase hex digits. Backslashes are doubled, so an escape in the output can be told from the
 * same characters in the input.
 */
#include "platform/codepage/escaped_text.h"

#include <gtest/gtest.h>

namespace velmar::platform {
namespace {

TEST(EscapedText, ShowsControlAndInvalidBytesAsHex) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain text stays", "CELLS 12", "CELLS 12"},
      {"empty", "", ""},
      {"terminal reset",
       " \x1b"
       "c",
       " \\x1bc"},
      {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"tab and line ends", "a\tb\r\n", "a\\x09b\\x0d\\x0a"},
      {"backslash doubles", "C:\\TESTER", "C:\\\\TESTER"},
      {"escaped form is not taken as an escape", "\\x1b", "\\\\x1b"},
      {"valid UTF-8 stays", "São Paulo ═ 😀", "São Paulo ═ 😀"},
      {"lone code page 437 byte", "Caf\x82", "Caf\\x82"},
      {"cut short at the end", "ab\xE2\x95", "ab\\xe2\\x95"},
      {"overlong slash", "\xC0\xAF", "\\xc0\\xaf"},
      {"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
      {"C1 control CSI",
       "x\xC2\x9B"
       "2J",
       "x\\xc2\\x9b2J"},
      {"right-to-left override", std::string("ab\xE2\x80") + "\xAE" + "cd", "ab\\xe2\\x80\\xaecd"},
  };
  for (const auto& c : cases) EXPECT_EQ(escaped(c.in), c.out) << c.name;
}

// Whatever goes in, nothing a terminal acts on comes out.
TEST(EscapedText, EveryByteComesOutPrintable) {
  std::string all;
  // In rising order no byte above 0x7F is part of a valid sequence: continuation bytes come before
  // any lead byte, and each lead byte is followed by another. All of them must be escaped, so
  // plain ASCII can be demanded below.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string out = escaped(all);
  for (char c : out) {
    const auto u = static_cast<unsigned char>(c);
    EXPECT_TRUE(u >= 0x20 && u < 0x7F) << int(u);
  }
}

}  // namespace
}  // namespace velmar::platform
