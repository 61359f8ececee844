// The quiz header (record 1): the password, instructions, titles, the
// settings block and the twelve quiz options.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "quiz_files/quiz_layout.h"

namespace velmar::quiz {

// One of the twelve quiz options as the options screen shows it.
struct QuizOption {
  std::string value;      // exactly 3 characters: "YES", " NO" or a number ("  5")
  char fixed_mark = '-';  // '*' = the student may not change it, '-' = may
};

// The 7-byte settings block, bit for bit.
struct QuizSettings {
  std::array<bool, 9> yes{};          // [k-1]: value of option k (1..9) is YES
  std::array<bool, 12> fixed{};       // [k-1]: option k (1..12) is fixed ('*')
  bool calculator_off = false;        // byte 2 bit 7
  bool page_layout_fixed = false;     // byte 2 bit 6
  bool unused_bit5 = false;           // byte 2 bit 5, kept for writing back
  std::int16_t question_seconds = 0;  // option 10: seconds per question, 0 = none
  std::int16_t graded_limit = 0;      // option 12: graded questions to use, 0 = all
};
QuizSettings decode_settings(std::string_view seven_bytes);
std::string encode_settings(const QuizSettings& settings);

// A number as an option value: right-justified in four columns, the last
// three kept (5 -> "  5", 1000 -> "000").
std::string option_number_text(int value);

// The twelve options; option 11's value is the quiz time limit.
std::array<QuizOption, 12> quiz_options(const QuizSettings& settings, std::int16_t time_limit);

// The page layout of the printed results, as its byte in the header holds
// it: bits 0-3 the printed lines - 51, bits 4-5 the top margin lines, bits
// 6-7 the bottom margin lines. Every byte is a layout, and every layout in
// range is one byte.
struct PageLayout {
  int top = 0;       // margin lines above the printed lines, 0-3
  int printed = 51;  // printed lines on a page, 51-66
  int bottom = 0;    // margin lines below, 0-3

  static PageLayout from_byte(std::uint8_t byte);
  std::uint8_t to_byte() const;
  bool operator==(const PageLayout&) const = default;
};

struct QuizHeader {
  std::int16_t first_value = 0;  // v
  bool large = false;
  int question_count = 0;           // N
  std::string password_field;       // 16 bytes, scrambled
  std::string graded_instructions;  // 350
  std::string survey_instructions;  // 350, large format only ("" in small)
  std::string title;                // 18: characters 1-14 at 368, 15-18 at 389
  QuizSettings settings;
  std::array<QuizOption, 12> options;  // decoded from settings and time_limit
  std::uint8_t survey_count = 0;       // S as stored (32 may mean blank)
  std::int16_t time_limit = 0;         // minutes (option 11)
  std::uint8_t page_layout = 0;        // PageLayout::to_byte
  std::string course_title;            // 18
};
Result<QuizHeader> decode_header(std::string_view record);
// The whole record of the format's length, with first_value at offset 0.
std::string encode_header(const QuizHeader& header, const RecordFormat& format, std::int16_t first_value);

}  // namespace velmar::quiz
