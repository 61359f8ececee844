// A small harness for the question formatter: one question's table row, a
// virtual clock for repeatable shuffles, and helpers to read the record.
#pragma once

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/headless.h"
#include "text/format_question.h"

namespace velmar::text::testing {

// The scrambled 2-byte form of a key letter.
inline std::string code_for(char key) {
  return std::string{static_cast<char>(key ^ 0x5A), static_cast<char>(0x5A)};
}

struct Formatter {
  platform::VirtualClock clock{9 * 3600.0};
  platform::Random random;
  AnswerOrderTable table = AnswerOrderTable(3);
  FormattedQuestion f;
  bool reuse = false;

  struct Args {
    char key = 'A';
    char shuffle_limit = '@';
    bool randomize = false;
    int question = 1;
    int fill_in_limit = 20;
  };

  FormattedQuestion& run(std::string text, Args a) {
    const QuestionToFormat question{.question_text = std::move(text),
                                    .answer_code = code_for(a.key),
                                    .shuffle_limit = a.shuffle_limit,
                                    .randomize = a.randomize,
                                    .question_number = a.question,
                                    .fill_in_limit = a.fill_in_limit};
    format_question(question, reuse, table, f, random, clock);
    return f;
  }
  FormattedQuestion& run(std::string text) { return run(std::move(text), Args{}); }

  std::vector<std::string> question_lines() const {
    return {f.question_lines.begin() + 1, f.question_lines.begin() + 1 + f.question_line_count};
  }
  std::vector<std::string> answer_lines() const {
    return {f.answer_lines.begin() + 1, f.answer_lines.begin() + 1 + f.answer_line_count};
  }
  // The written number of the answer shown at each position of question q.
  std::vector<int> row(int q, int n) const { return {table[q - 1].begin(), table[q - 1].begin() + n}; }
};

inline std::string repeat(char c, std::size_t n) { return std::string(n, c); }

}  // namespace velmar::text::testing
