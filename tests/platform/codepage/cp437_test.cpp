/*
 * Checks the conversion between code page 437 bytes and Unicode in both directions, from single
 * glyphs to whole strings. Decoding gives a result for every byte, while encoding can meet
 * characters the code page lacks. The lenient encoder is therefore checked for its question marks,
 * and the strict one for the position and character it reports.
 */
#include "platform/codepage/cp437.h"

#include <gtest/gtest.h>

namespace velmar::platform::cp437 {
namespace {

TEST(Cp437, KnownGlyphs) {
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
  };
  // 0x00 and 0x20 both decode to a blank, while 0xFF decodes to the no-break space, which keeps it
  // distinct on the way back.
  const Case cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x07, U'•'}, {0x10, U'►'}, {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'},
      {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x9E, U'₧'}, {0xB0, U'░'}, {0xBA, U'║'}, {0xC9, U'╔'}, {0xCD, U'═'},
      {0xDB, U'█'}, {0xDC, U'▄'}, {0xDF, U'▀'}, {0xE1, U'ß'}, {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) EXPECT_EQ(to_unicode(c.byte), c.glyph) << int(c.byte);
}

// Every byte but 0x00 (shown as a blank) survives the trip to UTF-8 and
// back, which also proves no two bytes share a glyph.
TEST(Cp437, EveryByteRoundTrips) {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(from_utf8(to_utf8(byte)), byte) << b;
    EXPECT_EQ(from_unicode(to_unicode(static_cast<std::uint8_t>(b))), b) << b;
  }
  EXPECT_EQ(to_utf8(std::string(1, '\0')), " ");
}

// Whole texts: plain runs and converted bytes next to each other, at
// either end and back to back.
TEST(Cp437, WholeTextsConvertEveryByte) {
  // The literal is split because a hex escape takes every hex digit after it: joined up, the C, a
  // and f of "Caf" would become part of \x01.
  EXPECT_EQ(to_utf8("\x01"
                    "Caf\x82 \xc9\xcd\xbb ok\x7f"),
            "☺Café ╔═╗ ok⌂");
  EXPECT_EQ(to_utf8(""), "");
  std::string out = "x";
  append_text_utf8(out, "\xdb\xdb");
  EXPECT_EQ(out, "x██");
}

TEST(Cp437, FromUtf8ReplacesWhatItCannotMap) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  // One question mark stands for one rejected sequence, not one byte. E2 95 cut short gives one,
  // and so do the three bytes of a surrogate, but C0 AF gives two.
  const Case cases[] = {
      {"ascii and controls pass", "Ab 1\r\n\t", "Ab 1\r\n\t"},
      {"box text", "╔═╗", "\xC9\xCD\xBB"},
      {"alias beta", "β", "\xE1"},
      {"unmapped letter", "a€b", "a?b"},
      {"emoji", "x😀", "x?"},
      {"lone continuation", "a\x80z", "a?z"},
      {"truncated at end", "a\xE2\x95", "a?"},
      {"truncated before ascii", "\xE2\x95Z", "?Z"},
      {"overlong slash", "\xC0\xAF", "??"},
      {"surrogate", "\xED\xA0\x80", "?"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(from_utf8(c.in), c.out) << c.name;
}

TEST(Cp437, StrictReportsFirstUnmappedCharacter) {
  Unmapped where{};
  EXPECT_EQ(from_utf8_strict("é║x", &where), std::optional<std::string>("\x82\xBA"
                                                                        "x"));
  // The index counts from 1: a is 1, b is 2, the first € is 3. The second € is not reported.
  EXPECT_FALSE(from_utf8_strict("ab€c€", &where));
  EXPECT_EQ(where.index, 3u);
  EXPECT_EQ(where.code_point, U'€');
  // A byte that is not UTF-8 has no code point of its own, so U+FFFD is reported in its place.
  EXPECT_FALSE(from_utf8_strict("a\xFF", &where));
  EXPECT_EQ(where.index, 2u);
  EXPECT_EQ(where.code_point, U'\uFFFD');
}

TEST(Cp437, LiteralOperator) { EXPECT_EQ("╚═╝ é"_cp, "\xC8\xCD\xBC \x82"); }

}  // namespace
}  // namespace velmar::platform::cp437
