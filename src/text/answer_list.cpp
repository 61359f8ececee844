// Splitting the answer list of a question text and shuffling its answers.
#include "text/answer_list.h"

#include <algorithm>

#include "text/question_text_ops.h"

namespace velmar::text::detail {

std::vector<std::string> split_answers(std::string_view list, char delimiter) {
  std::vector<std::string> answers;
  std::string rest(list);
  while (true) {
    // The search starts at the fourth character so that the current answer's
    // own label and delimiter (at 1-2, or 2-3 after the blank put in front)
    // are skipped; the character before the next delimiter is the next label.
    const std::size_t next = rest.find(delimiter, 3);
    if (next == std::string::npos) {
      answers.push_back(trim_blanks(rest) + " ");
      break;
    }
    answers.push_back(trim_blanks(std::string_view(rest).substr(0, next - 1)) + " ");
    if (answers.size() == static_cast<std::size_t>(kMaxAnswers)) break;  // the rest is dropped
    rest = " " + rest.substr(next - 1);
  }
  return answers;
}

namespace {

// A stored row can only be reused when its first `count` entries name each
// of the answers 1..count once; anything else (a row of another question, a
// damaged table) would show the wrong answers.
bool is_order_of(const AnswerOrderRow& row, int count) {
  std::vector<bool> seen(count + 1, false);
  for (int k = 0; k < count; ++k) {
    const int n = row[k];
    if (n < 1 || n > count || seen[n]) return false;
    seen[n] = true;
  }
  return true;
}

}  // namespace

std::vector<std::string> shuffle_answers(const std::vector<std::string>& answers, int count, bool reuse_order,
                                         AnswerOrderRow& row, platform::Random& random,
                                         std::vector<int>& order) {
  const int n = static_cast<int>(answers.size());
  order.resize(n);
  for (int k = 0; k < n; ++k) order[k] = k + 1;
  count = std::min(count, n);
  if (count < 2) return answers;

  if (reuse_order && row[0] != 0 && is_order_of(row, count)) {
    for (int k = 0; k < count; ++k) order[k] = row[k];
  } else {
    // Draw uniformly until an answer not yet taken comes up.
    std::vector<bool> taken(count + 1, false);
    for (int k = 0; k < count; ++k) {
      int drawn;
      do {
        drawn = std::min(count, static_cast<int>(random.next() * count) + 1);
      } while (taken[drawn]);
      taken[drawn] = true;
      order[k] = drawn;
      row[k] = drawn;
    }
    // The answers that stay in place are written too, so that the row maps
    // every shown position back to its written answer.
    for (int k = count; k < n; ++k) row[k] = k + 1;
  }

  std::vector<std::string> arranged(n);
  for (int k = 0; k < n; ++k) arranged[k] = answers[order[k] - 1];
  return arranged;
}

}  // namespace velmar::text::detail
