// Question records: question k at record k+1.
#include "quiz_files/question_records.h"

#include "quiz_files/quiz_bytes.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/scramble.h"

namespace velmar::quiz {

namespace {
// Converts a question record to its fields and back, and reads a question of an open quiz by its
// number. Seven bytes of code, counts and flags come first, and the text fills the format's text
// width after them.
constexpr std::size_t kQuestionTextAt = 7;
}  // namespace

Result<QuestionRecord> decode_question(std::string_view r, const RecordFormat& f) {
  // Covers every read below: a text width of 408 needs 415 bytes.
  if (r.size() < kQuestionTextAt + static_cast<std::size_t>(f.text_width))
    return bad_file("question record is shorter than " + std::to_string(f.record_length) + " bytes");
  QuestionRecord q;
  q.unused0 = static_cast<std::uint8_t>(r[0]);
  q.code_field = std::string(r.substr(1, 2));
  q.answer_code = decode_answer_code(q.code_field);
  q.shuffle_limit = static_cast<std::uint8_t>(r[3]);
  q.unused4 = static_cast<std::uint8_t>(r[4]);
  q.matching_count = static_cast<std::uint8_t>(r[5]);
  q.matching_flag = r[6];
  q.text = std::string(r.substr(kQuestionTextAt, static_cast<std::size_t>(f.text_width)));
  return q;
}

std::string encode_question(const QuestionRecord& q, const RecordFormat& f) {
  std::string r(static_cast<std::size_t>(f.record_length), ' ');
  r[0] = static_cast<char>(q.unused0);
  // Only the scrambled field is stored; a change to answer_code alone never reaches the record.
  bytes::put_text(r, 1, 2, q.code_field);
  r[3] = static_cast<char>(q.shuffle_limit);
  r[4] = static_cast<char>(q.unused4);
  r[5] = static_cast<char>(q.matching_count);
  r[6] = q.matching_flag;
  bytes::put_text(r, kQuestionTextAt, static_cast<std::size_t>(f.text_width), q.text);
  return r;
}

Result<QuestionRecord> QuizFile::read_question(int k) const {
  // Other records follow the questions, so read_record's own range check would not stop k = N + 1
  // from being decoded as a question.
  if (k < 1 || k > question_count())
    return bad_file("question " + std::to_string(k) + " is not in the quiz (" +
                    std::to_string(question_count()) + " questions)");
  auto record = read_record(k + 1);
  if (!record) return record.error();
  return decode_question(*record, format_);
}

}  // namespace velmar::quiz
