// The table of a matching question (descriptions on the left, the shuffled
// answers on the right) and its answer key.
#include "text/matching_table.h"

#include <algorithm>

namespace velmar::text::detail {

namespace {

// The widest table that fits beside the quiz run's margins.
constexpr int kMaxTableText = 68;
// With fewer lines than this the table follows the question text.
constexpr int kLinesWithQuestion = 19;

int widest(const std::vector<std::string>& v) {
  std::size_t n = 0;
  for (const std::string& s : v) n = std::max(n, s.size());
  return static_cast<int>(n);
}

}  // namespace

void build_matching_table(std::vector<std::string> answers, const std::vector<std::string>& descriptions,
                          const std::vector<int>& order, FormattedQuestion& f) {
  const int n = static_cast<int>(answers.size());
  std::vector<std::string> described(n);
  for (int k = 0; k < n; ++k) {
    described[k] = std::string(1, static_cast<char>('a' + k)) + ") " + descriptions[k];
    if (answers[k].size() >= 2) answers[k][1] = ')';
  }
  const int d = widest(described);
  const int a = widest(answers);
  if (d + a > kMaxTableText) {
    f.answer_lines[1] = std::string(kMatchingTooWide1);
    f.answer_lines[2] = std::string(kMatchingTooWide2);
    f.answer_line_count = 2;
    f.answer_indent = 4;
    ++f.beeps;
    return;
  }

  // Each line is exactly d + a + 3 wide: description, two blanks' gap, answer.
  const auto width = static_cast<std::size_t>(d) + static_cast<std::size_t>(a) + 3;
  f.answer_indent = 35 - static_cast<int>(width) / 2;
  const std::string indent(f.answer_indent, ' ');
  std::vector<std::string> table(n);
  for (int k = 0; k < n; ++k) {
    std::string line(width, ' ');
    line.replace(0, described[k].size(), described[k]);
    line.replace(d + 2, answers[k].size(), answers[k]);
    table[k] = indent + line.substr(0, width);
  }

  const int q = f.question_line_count;
  if (q + n < kLinesWithQuestion) {
    for (int k = 0; k < n; ++k) f.question_lines[q + 1 + k] = std::move(table[k]);
    f.question_line_count = q + n;
  } else {
    // The table alone replaces the question. The quiz run shows line 1 four
    // columns further right; up to four of its leading blanks make up for
    // that (never table text, which a narrow indent would otherwise lose).
    const std::size_t lead = std::min<std::size_t>(4, table[0].find_first_not_of(' '));
    table[0].erase(0, lead);
    for (int k = 0; k < n; ++k) f.question_lines[1 + k] = std::move(table[k]);
    f.question_line_count = n;
  }

  // For each description, the letter of the position its own answer went to.
  std::string key;
  for (int k = 1; k <= n; ++k) {
    const auto at = std::find(order.begin(), order.end(), k);
    key += static_cast<char>('A' + (at - order.begin()));
  }
  f.answer_lines[1] = key;
  f.answer_lines[2] = "EXACT";
  f.answer_line_count = 2;
  f.typed_answer = 1;
}

}  // namespace velmar::text::detail
