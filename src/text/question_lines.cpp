// Breaking the question part of a question text into display lines.
#include "text/question_lines.h"

#include <algorithm>

#include "text/question_text_ops.h"

namespace velmar::text::detail {

namespace {
// Line 1 is shown four columns further right than the others.
constexpr std::size_t kFirstLineWidth = 67;
constexpr std::size_t kLineWidth = 72;
// An "@" this far into the remaining text ends the line, on line 1 too.
constexpr std::size_t kBreakReach = 71;
}  // namespace

void break_question_lines(std::string rest, FormattedQuestion& f) {
  int count = 0;
  while (count < kMaxFormattedLines && !all_blank(rest)) {
    const std::size_t width = count == 0 ? kFirstLineWidth : kLineWidth;
    std::string line;
    const std::size_t at = rest.find('@');
    if (at < kBreakReach) {  // npos (no "@") is past it too
      // The "@" becomes six blanks: the first ends this line, the other five
      // indent the next.
      line = rest.substr(0, at);
      rest = "     " + rest.substr(at + 1);
    } else if (std::size_t blank = last_blank_before(rest, width); blank > 0) {
      line = rest.substr(0, blank - 1);
      rest.erase(0, blank);
    } else {
      // No blank from position 3 on: a word longer than the line is cut where
      // a line broken at a blank would have to end; a short last word (the
      // blank after it at position 2) ends the text.
      const std::size_t n = std::min(width - 1, rest.size());
      line = trim_right(std::string_view(rest).substr(0, n));
      rest.erase(0, n);
    }
    f.question_lines[++count] = std::move(line);
  }
  f.question_line_count = count;
  if (count == kMaxFormattedLines && !all_blank(rest)) {
    f.question_lines[1] = std::string(kTooManyQuestionLines);
    ++f.beeps;
  }
}

}  // namespace velmar::text::detail
