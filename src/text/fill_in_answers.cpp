// The accepted answers of a fill-in-the-blank question: the keyed answer of
// the list, then the alternatives written after "FITB", separated by "*".
#include "text/fill_in_answers.h"

#include <algorithm>

#include "text/question_text_ops.h"

namespace velmar::text::detail {

namespace {

// Accepted answers are compared with a typed answer that has been trimmed,
// so a blank at either end could never match and is not kept.
std::string accepted(std::string_view text, int fill_in_limit) {
  return trim_blanks(text.substr(0, static_cast<std::size_t>(std::max(0, fill_in_limit))));
}

// The keyed answer, then up to seven alternatives, then whatever is left.
constexpr int kAcceptedBeforeRest = 8;

}  // namespace

void build_fill_in_answers(const std::vector<std::string>& split, std::string_view fill_in_part,
                           int fill_in_limit, FormattedQuestion& f) {
  f.answer_line_count = 1;
  f.answer_indent = fill_in_limit == 20 ? 30 : 20;
  if (f.correct_letter == 'Z' || f.correct_letter == ' ') {
    // A survey question: the first answer is shown as written.
    f.answer_lines[1] = split.empty() ? std::string() : split.front();
    return;
  }

  // A letter that names no answer of the list (beyond the last one, or not a
  // letter A-T at all) gives an empty keyed answer.
  const int position = static_cast<unsigned char>(f.correct_letter) - 64;
  std::string key;
  if (position >= 1 && position <= static_cast<int>(split.size())) {
    const std::string& answer = split[position - 1];
    key = answer.size() > 2 ? answer.substr(2) : std::string();
  }
  f.answer_lines[1] = accepted(trim_blanks(upper_case(key)), fill_in_limit);

  std::string rest =
      trim_blanks(upper_case(fill_in_part.substr(std::min<std::size_t>(4, fill_in_part.size()))));
  int stored = 1;
  // An empty alternative ("**", a "*" at the end) would accept a blank
  // answer; it is skipped.
  while (stored < kAcceptedBeforeRest) {
    const std::size_t star = rest.find('*');
    if (star == std::string::npos) break;
    std::string a = accepted(std::string_view(rest).substr(0, star), fill_in_limit);
    rest.erase(0, star + 1);
    if (!a.empty()) f.answer_lines[++stored] = std::move(a);
  }
  // The remainder is the last answer, "*" and all.
  if (std::string a = accepted(rest, fill_in_limit); !a.empty()) f.answer_lines[++stored] = std::move(a);
  f.answer_line_count = stored;
}

}  // namespace velmar::text::detail
