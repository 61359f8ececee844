// Writing a whole quiz file from a model held in memory.
//
// The writer fills bytes no field covers with spaces; unused access-number
// slots hold 0, and so do the image words after the end of a picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/result.h"
#include "quiz_files/question_records.h"
#include "quiz_files/quiz_header.h"

namespace velmar::quiz {

struct Document {
  std::string name;                // at most 12 characters
  std::vector<std::string> lines;  // each at most 59 characters
  char return_flag = '1';
  std::int16_t reserved = 0;
};

struct Graphic {
  std::string name;        // at most 8 characters, no extension
  std::string full_image;  // 23,040 bytes, or empty for a blank picture
  std::string half_image;  // 11,520 bytes, or empty for a blank picture
};

// The header's first_value, large and question_count are taken from
// `large` and the question list; every other field is written as it stands
// (password_field and code_field already scrambled: see scramble_password and
// scramble_answer_code in scramble.h). Documents follow record D in order,
// then the graphics directory (always written; without graphics it has no
// "GRAPH"), then one image slot per graphic.
struct QuizModel {
  bool large = false;
  QuizHeader header;
  std::vector<QuestionRecord> questions;
  std::vector<std::int32_t> access_numbers;  // M entries; none may be 0
  std::vector<Document> documents;           // at most 19
  std::vector<Graphic> graphics;             // at most 40
};

// The file's bytes; an Error for a model the format cannot hold (too many
// items, a text longer than its field, a record number above 32,767).
Result<std::string> write_quiz_file(const QuizModel& model);

}  // namespace velmar::quiz
