// Question records: question k at record k+1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "quiz_files/quiz_layout.h"

namespace velmar::quiz {

struct QuestionRecord {
  std::uint8_t unused0 = ' ';
  std::string code_field = "  ";  // 2 bytes, scrambled answer code
  char answer_code = 0;           // decoded on reading: 'A'..'T', 'Z' = survey; below 'A' improper
  std::uint8_t shuffle_limit = 0;
  std::uint8_t unused4 = ' ';
  std::uint8_t matching_count = 0;  // 0 or 32 = not a matching question
  char matching_flag = ' ';         // first question only: 'X' = the quiz has matching questions
  std::string text;                 // 408 / 880

  bool is_matching() const { return matching_count != 0 && matching_count != 32; }
  int matching_items() const { return is_matching() ? matching_count : 0; }
};
Result<QuestionRecord> decode_question(std::string_view record, const RecordFormat& format);
// The whole record of the format's length.
std::string encode_question(const QuestionRecord& question, const RecordFormat& format);

}  // namespace velmar::quiz
