// The header record and its settings block.
#include <gtest/gtest.h>

#include "quiz_file_fixture.h"
#include "quiz_files/quiz_header.h"
#include "quiz_files/quiz_layout.h"

namespace velmar::quiz {
namespace {

using namespace fixture;

// A stored value of 2000 or more here means the large format, with the count being what is left
// after taking 2000 away: 2350 gives 350, the highest count accepted in either format. An empty
// quiz is valid in both, as 0 and as 2000.
TEST(QuizFirstValue, ChoosesFormatAndQuestionCount) {
  struct Case {
    int v;
    bool large;
    int n;
  } cases[] = {{0, false, 0}, {350, false, 350}, {2000, true, 0}, {2001, true, 1}, {2350, true, 350}};
  for (const Case& c : cases) {
    auto got = decode_first_value(static_cast<std::int16_t>(c.v));
    ASSERT_TRUE(got.ok()) << c.v;
    EXPECT_EQ(got->format.large, c.large) << c.v;
    EXPECT_EQ(got->format.record_length, c.large ? 888 : 415) << c.v;
    EXPECT_EQ(got->question_count, c.n) << c.v;
  }
}

TEST(QuizFirstValue, RefusesNegativeAndTooManyQuestions) {
  // 1500 is still the small format (1500 questions), 1501 the large one
  // (-499): both are refused, each for the count its format gives.
  struct Case {
    int v;
    const char* count;
  } cases[] = {{351, "351"}, {1500, "1500"}, {1501, "-499"}, {1999, "-1"}, {2351, "351"}, {-1, "-1"}};
  for (const Case& c : cases) {
    auto got = decode_first_value(static_cast<std::int16_t>(c.v));
    ASSERT_FALSE(got.ok()) << c.v;
    // The count is looked for in the message because it shows which format was chosen before the
    // refusal: 1999 is read as large and gives 1999 - 2000 = -1, while -1 is read as small and is
    // already -1.
    EXPECT_NE(got.error().message.find(std::string("count of ") + c.count), std::string::npos)
        << got.error().message;
  }
}

// The page layout byte: printed lines - 51 in bits 0-3, the top margin in
// bits 4-5, the bottom margin in bits 6-7; every byte comes back whole.
TEST(PageLayout, FieldsOfTheByte) {
  struct Case {
    std::uint8_t byte;
    PageLayout layout;
  };
  // 0x5A is 0101 1010 in binary: the low four bits are 10, so 51 + 10 = 61 printed lines, and the
  // two pairs above them are 01 each, so both margins are 1.
  for (const Case& c : {Case{249, {3, 60, 3}}, Case{9, {0, 60, 0}}, Case{0, {0, 51, 0}},
                        Case{255, {3, 66, 3}}, Case{0x5A, {1, 61, 1}}}) {
    const PageLayout got = PageLayout::from_byte(c.byte);
    EXPECT_EQ(got.top, c.layout.top) << int{c.byte};
    EXPECT_EQ(got.printed, c.layout.printed) << int{c.byte};
    EXPECT_EQ(got.bottom, c.layout.bottom) << int{c.byte};
    EXPECT_EQ(c.layout.to_byte(), c.byte) << int{c.byte};
  }
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(PageLayout::from_byte(static_cast<std::uint8_t>(byte)).to_byte(), byte);
  }
}

TEST(QuizHeader, DecodesFieldsAtTheirOffsets) {
  // Blanks fill whatever is not set below, so the text fields come back padded to full width, not
  // trimmed.
  std::string r(888, ' ');
  set16(r, 0, 2003);
  r.replace(18, 5, "INSTR");
  // The title is stored in two pieces, 14 bytes here and 4 at 389, with the seven settings bytes
  // at 382 to 388 between them; decoding has to join them.
  r.replace(368, 14, "ABCDEFGHIJKLMN");
  // The length 7 is needed because the literal holds zero bytes, which would otherwise end the
  // string early. Bytes 3-4 and 5-6 are numbers with the low byte first, here 5 and 10.
  r.replace(382, 7, std::string("\x01\x02\x00\x05\x00\x0A\x00", 7));
  r.replace(389, 4, "OPQR");
  r[393] = 2;
  set16(r, 394, 45);
  r[396] = static_cast<char>(0xA9);
  r.replace(397, 18, "COURSE TITLE 12345");
  r.replace(415, 6, "SURVEY");
  auto h = decode_header(r);
  ASSERT_TRUE(h.ok()) << h.error().message;
  EXPECT_TRUE(h->large);
  EXPECT_EQ(h->question_count, 3);
  EXPECT_EQ(h->graded_instructions.substr(0, 6), "INSTR ");
  EXPECT_EQ(h->graded_instructions.size(), 350u);
  EXPECT_EQ(h->title, "ABCDEFGHIJKLMNOPQR");
  EXPECT_EQ(h->survey_count, 2);
  EXPECT_EQ(h->time_limit, 45);
  EXPECT_EQ(h->page_layout, 0xA9);
  EXPECT_EQ(h->course_title, "COURSE TITLE 12345");
  EXPECT_EQ(h->survey_instructions.substr(0, 7), "SURVEY ");
  EXPECT_EQ(h->options[0].value, "YES");
  EXPECT_EQ(h->options[1].fixed_mark, '*');
  EXPECT_EQ(h->options[9].value, "  5");
  // This number comes from the time limit at offset 394, not from the settings block, unlike its
  // neighbours 5 and 10.
  EXPECT_EQ(h->options[10].value, " 45");
  EXPECT_EQ(h->options[11].value, " 10");

  // The small format has no survey instructions and a 415-byte header.
  set16(r, 0, 3);
  auto small = decode_header(std::string_view(r).substr(0, 415));
  ASSERT_TRUE(small.ok());
  EXPECT_FALSE(small->large);
  EXPECT_EQ(small->survey_instructions, "");
}

TEST(QuizSettings, EachBitSetsItsOption) {
  // byte, bit -> option (1-based), whether it is the value (YES) or the fixed mark.
  struct Case {
    int byte, bit, option;
    bool value;
  } cases[] = {
      {0, 0, 1, true},  {0, 7, 8, true},   {1, 0, 1, false},  {1, 7, 8, false},  {2, 3, 9, true},
      {2, 0, 9, false}, {2, 1, 10, false}, {2, 4, 11, false}, {2, 2, 12, false},
  };
  for (const Case& c : cases) {
    std::string b(7, '\0');
    // Just one bit is set per case, so the loop below also proves that no other option reacts to
    // it.
    b[static_cast<std::size_t>(c.byte)] = static_cast<char>(1 << c.bit);
    auto options = quiz_options(decode_settings(b), 0);
    for (int k = 1; k <= 12; ++k) {
      const QuizOption& o = options[static_cast<std::size_t>(k - 1)];
      bool is_this = k == c.option;
      // Options 10 to 12 hold numbers, so YES or NO is checked for the first nine alone.
      if (k <= 9) {
        EXPECT_EQ(o.value, is_this && c.value ? "YES" : " NO") << c.byte << "/" << c.bit << " option " << k;
      }
      EXPECT_EQ(o.fixed_mark, is_this && !c.value ? '*' : '-') << c.byte << "/" << c.bit << " option " << k;
    }
  }
  EXPECT_TRUE(decode_settings(std::string("\0\0\x80\0\0\0\0", 7)).calculator_off);
  EXPECT_TRUE(decode_settings(std::string("\0\0\x40\0\0\0\0", 7)).page_layout_fixed);
  // 0x3F sets the six lower bits of the byte, showing that none of them turns the calculator off.
  EXPECT_FALSE(decode_settings(std::string("\0\0\x3F\0\0\0\0", 7)).calculator_off);
}

TEST(QuizSettings, EncodeIsTheInverseOfDecode) {
  // The last sample sets bit 5 of byte 2, which belongs to no option tested above, and it must
  // survive the round trip too.
  for (const std::string& b : {std::string(7, '\0'), std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF"),
                               std::string("\x5A\xA5\x20\x10\x27\xFF\x7F", 7)})
    EXPECT_EQ(encode_settings(decode_settings(b)), b);
}

TEST(QuizSettings, NumberTextKeepsTheLastThreeOfFourColumns) {
  struct Case {
    int n;
    const char* text;
  } cases[] = {{0, "  0"}, {5, "  5"}, {120, "120"}, {999, "999"}, {1000, "000"}, {-5, " -5"}};
  // 1000 fills all four columns and loses its first digit, giving "000"; -5 is padded to "  -5"
  // and keeps its sign.
  for (const Case& c : cases) EXPECT_EQ(option_number_text(c.n), c.text) << c.n;
}

}  // namespace
}  // namespace velmar::quiz
