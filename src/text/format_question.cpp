// The question formatter: the text taken apart (question_parts.h), the key,
// then the question lines and the answers of a choice, fill-in or matching
// question.
#include "text/format_question.h"

#include <algorithm>
#include <optional>

#include "text/answer_layout.h"
#include "text/answer_list.h"
#include "text/fill_in_answers.h"
#include "text/matching_table.h"
#include "text/question_lines.h"
#include "text/question_parts.h"
#include "text/question_text_ops.h"

namespace velmar::text {

namespace {

using namespace detail;

int letter_position(char letter) { return static_cast<unsigned char>(letter) - 64; }

}  // namespace

void format_question(const QuestionToFormat& input, bool& reuse_order, AnswerOrderTable& order_table,
                     FormattedQuestion& f, platform::Random& random, platform::Clock& clock) {
  const std::string_view answer_code = input.answer_code;
  const int question_number = input.question_number;
  for (int k = 1; k <= kMaxFormattedLines; ++k) f.answer_lines[k].clear();
  f.answer_columns = 1;
  f.answer_count = 0;
  f.answer_indent = 0;
  f.question_line_count = 0;
  f.answer_line_count = 0;
  f.beeps = 0;

  const QuestionParts parts = split_question_parts(input.question_text);
  f.typed_answer = parts.fill_in_position;
  f.note_text = parts.note;
  const char delimiter = parts.delimiter;
  const auto code_byte = [&](std::size_t i) {
    return i < answer_code.size() ? static_cast<unsigned char>(answer_code[i]) : 0;
  };
  f.correct_letter = static_cast<char>(code_byte(0) ^ code_byte(1));

  const std::string& list = parts.list;
  const bool has_list = !list.empty();
  // A record that was never filled holds zero bytes.
  if (parts.question[0] == '\0') return;

  break_question_lines(parts.question, f);
  if (!has_list) return;

  const bool matching = is_matching_list(list);
  if (f.typed_answer != 0) {
    std::vector<std::string> labelled = split_answers(list, delimiter);
    f.answer_count = static_cast<int>(labelled.size());
    build_fill_in_answers(labelled, parts.fill_in_part, input.fill_in_limit, f);
    return;
  }
  std::vector<std::string> answers;
  std::vector<std::string> descriptions;
  for (WrittenAnswer& a : written_answers(list, delimiter)) {
    answers.push_back(std::move(a.text));
    descriptions.push_back(std::move(a.description));
  }
  const int n = static_cast<int>(answers.size());
  f.answer_count = n;

  const int shuffle_count = matching ? n : static_cast<unsigned char>(input.shuffle_limit) - 64;
  random.reseed(clock.seconds_since_midnight());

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
