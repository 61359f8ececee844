// The two record formats and the first value that chooses between them.
#include "quiz_files/quiz_layout.h"

#include <string>

#include "quiz_files/quiz_bytes.h"

namespace velmar::quiz {

RecordFormat record_format(bool large) {
  RecordFormat f;
  f.large = large;
  if (large) {
    f.record_length = kLargeRecordLength;
    f.text_width = 880;
    f.document_lines = 15;
    f.image_words = 222;
    f.image_records = 26;
  }
  return f;
}

Result<FirstValue> decode_first_value(std::int16_t v) {
  FirstValue out;
  // 1500 itself still counts as small, and 1501 is the first value taken as large.
  out.format = record_format(v > 1500);
  out.question_count = out.format.large ? v - 2000 : v;
  // Only 0 to 350 and 2000 to 2350 get past this test: 2100 gives the large format with 100
  // questions, while 1501 gives -499 and 351 is one too many.
  if (out.question_count < 0 || out.question_count > kMaxQuestions)
    return bad_file("first value " + std::to_string(v) + " gives a question count of " +
                    std::to_string(out.question_count) + " (0 to 350 allowed)");
  return out;
}

}  // namespace velmar::quiz
