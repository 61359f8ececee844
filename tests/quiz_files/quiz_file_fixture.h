// Small quizzes built in memory for the quiz-file tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "quiz_files/question_records.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/record_source.h"
#include "quiz_files/scramble.h"

namespace velmar::quiz::fixture {

inline QuestionRecord question(char code, std::string text, std::uint8_t matching = 0) {
  QuestionRecord q;
  // The scrambled field is what the file stores and answer_code is its decoded form, so both are
  // set from the same code to keep them in agreement.
  q.code_field = scramble_answer_code(code, fixed_keys());
  q.answer_code = code;
  q.matching_count = matching;
  q.text = std::move(text);
  return q;
}

// n questions "Q1".."Qn" with answer code 'A'.
inline QuizModel quiz(int n, bool large = false) {
  QuizModel m;
  m.large = large;
  m.header.title = "BIOLOGY FINAL";
  m.header.course_title = "BIOLOGY 101";
  m.header.graded_instructions = "Answer every question.";
  // Question k sits at index k - 1, which matters to tests that replace one.
  for (int k = 1; k <= n; ++k) m.questions.push_back(question('A', "Q" + std::to_string(k)));
  return m;
}

inline std::string bytes_of(const QuizModel& m) {
  auto written = write_quiz_file(m);
  // A non-fatal check, since fatal ones cannot be used in a function that returns a value. After a
  // failure the caller goes on with an empty string.
  EXPECT_TRUE(written.ok()) << (written.ok() ? "" : written.error().message);
  return written.ok() ? *written : std::string();
}

inline Result<QuizFile> open_bytes(std::string bytes) {
  return QuizFile::open(std::make_unique<MemoryRecordSource>(std::move(bytes)));
}

inline QuizFile open_or_throw(std::string bytes) {
  auto f = open_bytes(std::move(bytes));
  // Turns an open error into an exception, which GoogleTest reports as a failure of the running
  // test.
  if (!f) throw std::runtime_error(f.error().message);
  return std::move(*f);
}

inline QuizFile open_model(const QuizModel& m) { return open_or_throw(bytes_of(m)); }

inline std::int16_t le16(const std::string& s, std::size_t at) {
  // The bytes become unsigned first. Otherwise a signed char such as 0xD4 would sign-extend and
  // overwrite the high byte.
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(s[at]) |
                                   (static_cast<std::uint8_t>(s[at + 1]) << 8));
}
inline std::int32_t le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  // Builds from the high byte down: D4 FF FF FF in the file becomes 0xFFFFFFD4, which is -44.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(v);
}
inline void set16(std::string& s, std::size_t at, int v) {
  // Low byte first, and negatives in two's complement: -3 is stored as FD FF. The string must
  // already reach at + 1.
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Byte offset of record r (1-based) in a file of the given format.
inline std::size_t at_record(int r, bool large = false) {
  // Record 6 of a small file starts at 5 * 415 = 2075.
  return static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(large ? 888 : 415);
}

}  // namespace velmar::quiz::fixture
