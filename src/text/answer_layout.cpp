// Laying out the answers of a multiple-choice question: wrapping answers too
// long for a line, the line limit, the centring indent and the columns.
#include "text/answer_layout.h"

#include <algorithm>

#include "text/question_text_ops.h"

namespace velmar::text::detail {

namespace {

constexpr int kAnswerWidth = 72;
// A wrapped answer's parts are at most this long; further parts start with
// three blanks so that they stand under the answer text, not its label.
constexpr std::size_t kWrapWidth = 70;

int widest(const std::vector<std::string>& lines) {
  std::size_t n = 0;
  for (const std::string& l : lines) n = std::max(n, l.size());
  return static_cast<int>(n);
}

std::vector<std::string> wrap_long_answers(const std::vector<std::string>& answers) {
  std::vector<std::string> lines;
  for (const std::string& answer : answers) {
    std::string part = answer;
    while (true) {
      if (part.size() <= kWrapWidth) {
        lines.push_back(part);
        break;
      }
      std::size_t cut = last_blank_before(part, kWrapWidth);
      // A blank inside the three-blank indent would make a part of blanks
      // only and no progress; such a part is cut at the width like a word
      // longer than the line.
      if (cut == 0 || all_blank(std::string_view(part).substr(0, cut))) cut = kWrapWidth;
      lines.push_back(part.substr(0, cut));  // the part keeps its blank
      std::string rest = trim_left(std::string_view(part).substr(cut));
      if (rest.empty()) break;
      part = "   " + rest;
    }
  }
  return lines;
}

struct ColumnChoice {
  int columns;
  int width;
};

// The first row that applies: many short answers go into more columns.
ColumnChoice choose_columns(int lines, int widest_line) {
  if (lines >= 12 && widest_line <= 15) return {4, 18};
  if (lines >= 9 && widest_line <= 21) return {3, 24};
  if (lines >= 6 && widest_line <= 33) return {2, 36};
  return {1, kAnswerWidth};
}

// Answers run down the first column, then the next: answer k (from 0) goes
// to row k mod rows, column k div rows.
std::vector<std::string> into_columns(const std::vector<std::string>& lines, ColumnChoice c) {
  const std::size_t count = lines.size();
  const std::size_t rows = (count + c.columns - 1) / c.columns;
  std::vector<std::string> table(rows, std::string(kAnswerWidth, ' '));
  for (std::size_t k = 0; k < count; ++k) {
    const std::string cell = lines[k].substr(0, c.width);
    table[k % rows].replace((k / rows) * c.width, cell.size(), cell);
  }
  for (std::string& row : table) row = trim_blanks(row);
  return table;
}

}  // namespace

void lay_out_choice_answers(std::vector<std::string> answers, char delimiter, FormattedQuestion& f) {
  std::vector<std::string> lines = std::move(answers);
  int n = widest(lines);
  if (n > kAnswerWidth) {
    lines = wrap_long_answers(lines);
    n = widest(lines);
  }
  if (lines.size() > static_cast<std::size_t>(kMaxFormattedLines)) {
    lines.resize(kMaxFormattedLines);
    lines[0] = std::string(kTooManyAnswerLines);
    ++f.beeps;
  }
  f.answer_indent = centred_indent(n);
  // Answers may contain ")" when the list uses "}"; on screen the labels
  // still show ")".
  if (delimiter == '}') {
    for (std::string& l : lines) {
      if (l.size() >= 2 && l[1] == '}') l[1] = ')';
    }
  }

  const ColumnChoice c = choose_columns(static_cast<int>(lines.size()), n);
  if (c.columns > 1) {
    lines = into_columns(lines, c);
    f.answer_columns = c.columns;
    f.answer_indent = centred_indent(widest(lines));
  }
  for (std::size_t k = 0; k < lines.size(); ++k) f.answer_lines[k + 1] = std::move(lines[k]);
  f.answer_line_count = static_cast<int>(lines.size());
}

}  // namespace velmar::text::detail
