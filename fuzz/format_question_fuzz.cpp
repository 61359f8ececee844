// Fuzzes the question formatter. The first eight bytes choose the call's
// settings, the rest (at most 880 bytes, the large record's text width) is
// the question text. Any input must return with the record within its
// limits.
#include <cstdint>
#include <string>

#include "fuzz_checks.h"
#include "platform/headless.h"
#include "text/format_question.h"

namespace {

using velmar::fuzz::check;

using velmar::text::FormattedQuestion;

void check_record(const FormattedQuestion& f, const velmar::text::AnswerOrderTable& before,
                  const velmar::text::AnswerOrderTable& after) {
  check(f.question_line_count >= 0 && f.question_line_count <= 20);
  check(f.answer_line_count >= 0 && f.answer_line_count <= 20);
  check(f.answer_count >= 0 && f.answer_count <= 20);
  check(f.answer_columns >= 1 && f.answer_columns <= 4);
  check(f.answer_indent >= 0 && f.answer_indent <= 36);
  check(f.note_text.size() <= 71);
  for (int k = 1; k <= f.question_line_count; ++k) check(f.question_lines[k].size() <= 71);
  for (int k = f.answer_line_count + 1; k <= 20; ++k) check(f.answer_lines[k].empty());
  for (std::size_t q = 0; q < before.size(); ++q) {
    for (std::size_t k = 0; k < before[q].size(); ++k) {
      if (after[q][k] != before[q][k]) check(after[q][k] >= 1 && after[q][k] <= 20);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const std::string code{static_cast<char>(data[0]), static_cast<char>(data[1])};
  const char shuffle_limit = static_cast<char>(data[2]);
  const bool randomize = data[3] & 1;
  bool reuse = (data[3] >> 1) & 1;
  const bool stored_row = (data[3] >> 2) & 1;
  const int question_number = (data[3] >> 3) & 3;  // 0 and 3 lie outside the table
  const int fill_in_limit = data[4] % 32;
  const double seconds = (data[5] << 16 | data[6] << 8 | data[7]) % 86400;
  std::string text(reinterpret_cast<const char*>(data + 8), std::min<std::size_t>(size - 8, 880));

  velmar::platform::VirtualClock clock(seconds);
  velmar::platform::Random random;
  velmar::text::AnswerOrderTable table(2);
  if (stored_row) {
    // A stored order taken from the text bytes, valid or not.
    for (std::size_t k = 0; k < table[0].size() && k < text.size(); ++k) table[0][k] = text[k] % 22;
  }
  const velmar::text::AnswerOrderTable before = table;
  FormattedQuestion f;
  const velmar::text::QuestionToFormat question{.question_text = text,
                                                .answer_code = code,
                                                .shuffle_limit = shuffle_limit,
                                                .randomize = randomize,
                                                .question_number = question_number,
                                                .fill_in_limit = fill_in_limit};
  velmar::text::format_question(question, reuse, table, f, random, clock);
  check_record(f, before, table);
  return 0;
}
