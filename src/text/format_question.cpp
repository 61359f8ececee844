// The question formatter: preparation of the text (links, fill-in part,
// note, delimiter, key, split into question and answers), then the question
// lines and the answers of a choice, fill-in or matching question.
#include "text/format_question.h"

#include <algorithm>
#include <optional>

#include "text/answer_layout.h"
#include "text/answer_list.h"
#include "text/fill_in_answers.h"
#include "text/matching_table.h"
#include "text/question_lines.h"
#include "text/question_text_ops.h"

namespace velmar::text {

namespace {

using namespace detail;

// Links and references ("[...]") are not shown; an unmatched "[" stays.
void remove_links(std::string& text) {
  while (true) {
    const std::size_t open = text.find('[');
    if (open == std::string::npos) return;
    const std::size_t close = text.find(']', open);
    if (close == std::string::npos) return;
    text.erase(open, close - open + 1);
  }
}

// Cuts the fill-in part ("FITB" up to the next "::" or the end) out of the
// text; typed_answer takes the position of "FITB" (0 when absent).
std::string cut_fill_in_part(std::string& text, FormattedQuestion& f) {
  const std::size_t at = upper_case(text).find("FITB");
  f.typed_answer = at == std::string::npos ? 0 : static_cast<int>(at) + 1;
  if (at == std::string::npos) return {};
  const std::size_t end = text.find("::", at);
  const std::size_t length = end == std::string::npos ? std::string::npos : end - at;
  std::string part = text.substr(at, length);
  text.erase(at, length);
  return part;
}

void cut_note(std::string& text, FormattedQuestion& f) {
  const std::size_t at = text.find("::");
  if (at == std::string::npos) {
    f.note_text.clear();
    return;
  }
  f.note_text = trim_blanks(std::string_view(text).substr(at + 2, 71));
  text.erase(at);
}

int letter_position(char letter) { return static_cast<unsigned char>(letter) - 64; }

}  // namespace

void format_question(const QuestionToFormat& input, bool& reuse_order, AnswerOrderTable& order_table,
                     FormattedQuestion& f, platform::Random& random, platform::Clock& clock) {
  std::string text = input.question_text;
  const std::string_view answer_code = input.answer_code;
  const int question_number = input.question_number;
  for (int k = 1; k <= kMaxFormattedLines; ++k) f.answer_lines[k].clear();
  f.answer_columns = 1;
  f.answer_count = 0;
  f.answer_indent = 0;
  f.question_line_count = 0;
  f.answer_line_count = 0;
  f.beeps = 0;

  remove_links(text);
  const std::string fill_in_part = cut_fill_in_part(text, f);
  cut_note(text, f);
  const char delimiter = text.find("A}") != std::string::npos ? '}' : ')';
  const auto code_byte = [&](std::size_t i) {
    return i < answer_code.size() ? static_cast<unsigned char>(answer_code[i]) : 0;
  };
  f.correct_letter = static_cast<char>(code_byte(0) ^ code_byte(1));

  const std::size_t list_start = text.find(std::string{'A', delimiter});
  const bool has_list = list_start != std::string::npos;
  const std::string list = has_list ? trim_right(std::string_view(text).substr(list_start)) : "";
  const std::string question = trim_blanks(std::string_view(text).substr(0, list_start)) + " ";
  // A record that was never filled holds zero bytes.
  if (question[0] == '\0') return;

  break_question_lines(question, f);
  if (!has_list) return;

  const bool matching = list.find('\\') != std::string::npos;
  std::vector<std::string> answers = split_answers(list, delimiter);
  const int n = static_cast<int>(answers.size());
  f.answer_count = n;
  if (f.typed_answer != 0) {
    build_fill_in_answers(answers, fill_in_part, input.fill_in_limit, f);
    return;
  }

  const int shuffle_count = matching ? n : static_cast<unsigned char>(input.shuffle_limit) - 64;
  random.reseed(clock.seconds_since_midnight());
  // The author's labels go; answers are labelled again after shuffling.
  for (std::string& a : answers) a.erase(0, std::min<std::size_t>(2, a.size()));

  std::vector<std::string> descriptions(n);
  if (matching) {
    for (int k = 0; k < n; ++k) {
      const std::size_t slash = answers[k].find('\\');
      if (slash == std::string::npos) continue;
      descriptions[k] = trim_blanks(std::string_view(answers[k]).substr(0, slash));
      answers[k] = " " + trim_blanks(std::string_view(answers[k]).substr(slash + 1));
    }
  }

  std::optional<std::string> keyed;
  if (const int p = letter_position(f.correct_letter); p >= 1 && p <= n) keyed = answers[p - 1];

  AnswerOrderRow scratch{};
  const bool has_row =
      question_number >= 1 && static_cast<std::size_t>(question_number) <= order_table.size();
  AnswerOrderRow& row = has_row ? order_table[question_number - 1] : scratch;
  std::vector<int> order;
  answers = shuffle_answers(answers, input.randomize || matching ? shuffle_count : 0, reuse_order, row,
                            random, order);

  // With equal texts the key names the last of them.
  if (keyed) {
    for (int k = n - 1; k >= 0; --k) {
      if (answers[k] == *keyed) {
        f.correct_letter = static_cast<char>('A' + k);
        break;
      }
    }
  }

  const bool digits = n < 10 && !matching;
  for (int k = 0; k < n; ++k) {
    answers[k] = std::string{static_cast<char>((digits ? '1' : 'A') + k), delimiter} + answers[k];
  }

  if (matching) {
    build_matching_table(std::move(answers), descriptions, order, f);
    return;
  }
  lay_out_choice_answers(std::move(answers), delimiter, f);
  reuse_order = false;
}

}  // namespace velmar::text
