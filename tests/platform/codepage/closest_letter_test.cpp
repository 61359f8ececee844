/*
 * Checks how text is brought into code page 437, first one character at a time and then as whole
 * names that are decoded from UTF-8 and put in capitals. Expected values are written as code page
 * bytes, so \x82 stands for é.
 */
#include "platform/codepage/closest_letter.h"

#include <gtest/gtest.h>

#include "platform/codepage/cp437.h"

namespace velmar::platform::cp437 {
namespace {

TEST(ClosestLetter, EveryKindOfCharacter) {
  struct Case {
    const char* name;
    char32_t in;
    // A string, since one character may become two: œ gives "oe" and Þ gives "TH".
    std::string out;
  };
  const Case cases[] = {
      {"ASCII", U'a', "a"},
      {"in the code page", U'é', "\x82"},
      {"sharp s is in the code page", U'ß', "\xE1"},
      {"AE is in the code page", U'Æ', "\x92"},
      {"Latin-1 capital the code page lacks", U'Á', "A"},
      {"tilde", U'ã', "a"},
      {"cedilla", U'ş', "s"},
      {"stroke (no decomposition)", U'ł', "l"},
      {"Latin Extended-A caron", U'Ž', "Z"},
      {"Latin Extended-B horn", U'ư', "u"},
      {"Vietnamese two marks", U'ễ', "e"},
      {"Vietnamese dot below", U'ị', "i"},
      {"ligature", U'œ', "oe"},
      {"capital ligature", U'Œ', "OE"},
      {"thorn", U'Þ', "TH"},
      {"eth", U'ð', "d"},
      {"dotless i", U'ı', "i"},
      {"typographic apostrophe", U'’', "'"},
      {"en dash", U'–', "-"},
      {"no letter at all", U'€', "?"},
      {"CJK", U'中', "?"},
      {"emoji", U'😀', "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(closest(c.in), c.out) << c.name;
}

// Names in several languages keep every letter, as a student types them and
// as a file gives them.
TEST(ClosestLetter, NamesKeepEveryLetterInCapitals) {
  struct Case {
    const char* typed;
    std::string recorded;
  };
  // Some literals are split because a hex escape takes in every hex digit after it: without the
  // break, the E of "ELIK" would become part of \x80.
  const Case cases[] = {
      {"Silva, João", "SILVA, JOAO"},
      {"Nguyễn, Thị", "NGUYEN, THI"},
      {"Łukasz Żółć", "LUKASZ ZOLC"},
      {"Müller, Zoë",
       "M\x9A"
       "LLER, ZOE"},
      {"Gérard Ñúñez",
       "G\x90RARD \xA5U\xA5"
       "EZ"},
      {"Çelik Åsa Ærø",
       "\x80"
       "ELIK \x8F"
       "SA \x92RO"},
      {"Straße Œuvre",
       "STRA\xE1"
       "E OEUVRE"},
      {"O’Brien Ştefan", "O'BRIEN STEFAN"},
      {"Hämäläinen Ödön",
       "H\x8EM\x8EL\x8EINEN \x99"
       "D\x99N"},
      {"Ÿves âge", "YVES AGE"},
  };
  // An accent survives only where the code page has the capital: ü becomes \x9A, but â, which is
  // in the page without its capital, ends as a plain A.
  for (const auto& c : cases) EXPECT_EQ(name_upper_case(from_utf8(c.typed)), c.recorded) << c.typed;
}

TEST(ClosestLetter, UpperCaseLeavesWhatHasNoCapital) {
  EXPECT_EQ(name_upper_case("\xE1\xE0\xB0 1-"), "\xE1\xE0\xB0 1-");  // ß, α, a shade, digits
  EXPECT_EQ(name_upper_case("\x80\x9A\x90"), "\x80\x9A\x90");        // capitals stay
}

}  // namespace
}  // namespace velmar::platform::cp437
