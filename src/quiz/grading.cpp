// Grading of choice, fill-in and matching answers, totals and percentages,
// and the answers in the question's own order for printing and recording.
#include "quiz/grading.h"
#include "platform/codepage/ascii.h"

#include <algorithm>
#include <cstdlib>

namespace velmar::quiz {
namespace {

// Look-ups here need an upper-cased character, because the set holds capitals only. The signs
// belong to it so that "-5" and "5" stay different answers.
constexpr std::string_view kCountingCharacters = "+-0123456789BCDFGHJKLMNPQRSTVWXZ";
constexpr std::size_t kMaxAnswers = 20;

using platform::upper_case;

std::string upper_trimmed(std::string_view text) { return upper_case(platform::trim_blanks_view(text)); }

bool is_exact_line(std::string_view line) { return upper_trimmed(line) == "EXACT"; }

// Earns the point of a right answer once, or takes it back.
bool grade_one_point(PositionAnswer& answer, int& running_score, bool correct) {
  if (correct) {
    // Correctness doubles as the record of whether the point is already in the score, so giving
    // the same right answer again adds nothing.
    if (answer.correctness == 0) ++running_score;
    answer.correctness = 1;
  } else {
    if (answer.correctness == 1) --running_score;
    answer.correctness = 0;
  }
  return correct;
}

// floor(n / d) for d > 0 and any n.
long long floor_div(long long n, long long d) {
  // C++ division cuts toward zero, so a negative n with a remainder needs one step down: -7 / 2
  // gives -3 and becomes -4.
  const long long q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

}  // namespace

std::span<const std::string> accepted_answers(const text::FormattedQuestion& formatted) {
  // Slot 0 is not an answer line, so the view starts at 1. The clamp turns a negative count into
  // an empty view. The result points into `formatted`, which must outlive it.
  const auto count =
      static_cast<std::size_t>(std::clamp(formatted.answer_line_count, 0, text::kMaxFormattedLines));
  return std::span<const std::string>(formatted.answer_lines).subspan(1, count);
}

AnswerOrderLookup order_rows_of(const text::AnswerOrderTable& table) {
  return [&table](int question_number) -> std::span<const int> {
    // Zero has to be caught by the first test: it is not greater than the size, and the index q -
    // 1 would wrap round.
    if (question_number < 1 || static_cast<std::size_t>(question_number) > table.size()) return {};
    return table[static_cast<std::size_t>(question_number - 1)];
  };
}

bool evaluate_choice(PositionAnswer& answer, int& running_score, int chosen, char correct_letter) {
  answer.chosen = chosen;
  // "C" gives 3. The test for at least 1 keeps "no answer" (0) from equalling a letter code just
  // below "A".
  const bool correct = chosen >= 1 && chosen == correct_letter - 'A' + 1;
  return grade_one_point(answer, running_score, correct);
}

std::string normalise_answer(std::string_view text) {
  std::string out;
  for (char c : text) {
    const char u = upper_case(c);
    if (kCountingCharacters.find(u) != std::string_view::npos) out.push_back(u);
  }
  return out;
}

bool is_exact_mode(std::span<const std::string> accepted) {
  return std::any_of(accepted.begin(), accepted.end(),
                     [](const std::string& line) { return is_exact_line(line); });
}

bool fill_in_matches(std::string_view text, std::span<const std::string> accepted) {
  // One EXACT line, wherever it stands in the list, switches the comparison for all the accepted
  // answers.
  const bool exact = is_exact_mode(accepted);
  const std::string typed = upper_trimmed(text);
  const std::string typed_normalised = normalise_answer(typed);
  for (const std::string& line : accepted) {
    if (exact && is_exact_line(line)) continue;
    const std::string answer = upper_trimmed(line);
    if (answer.empty()) continue;
    const std::string answer_normalised = normalise_answer(answer);
    if (exact || answer_normalised.empty()) {
      if (typed == answer) return true;
    } else if (typed_normalised == answer_normalised) {
      // Doubled consonants still count: "Letter" gives "LTTR" and "Leter" gives "LTR", so they do
      // not match.
      return true;
    }
  }
  return false;
}

int count_matching_letters(std::string_view typed, std::string_view key, int matching_count) {
  int equal = 0;
  for (int i = 0; i < matching_count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // A position past the end of either text counts as not equal, so a short answer or a missing
    // key is no error.
    if (k < typed.size() && k < key.size() && upper_case(typed[k]) == upper_case(key[k])) ++equal;
  }
  return equal;
}

bool evaluate_typed(PositionAnswer& answer, int& running_score, Section section, std::string_view text,
                    std::span<const std::string> accepted, int matching_count) {
  answer.typed = std::string(text);
  answer.matching_count = std::max(matching_count, 0);
  // The text and the matching count are stored before this return, so survey answers can still be
  // rewritten and recorded while the score stays untouched.
  if (section == Section::survey) return false;

  if (matching_count > 0) {
    // The size of correctness is the number of points this position put in the score, whatever its
    // sign. With 5 items, 3 right adds 3 and stores -3; a second try with all right takes off 3,
    // adds 5 and stores 5.
    running_score -= std::abs(answer.correctness);
    const std::string_view key = accepted.empty() ? std::string_view{} : std::string_view{accepted[0]};
    const int right = count_matching_letters(text, key, matching_count);
    running_score += right;
    const bool all_right = right == matching_count;
    answer.correctness = all_right ? right : -right;
    return all_right;
  }
  return grade_one_point(answer, running_score, fill_in_matches(text, accepted));
}

AttemptTotals attempt_totals(const Attempt& attempt) {
  if (attempt.question_count - attempt.survey_count <= 0) return {0, attempt.survey_count};
  return {attempt.running_score, graded_positions(attempt) + attempt.matching_bonus};
}

int screen_percent(int score, int points) {
  // Also keeps the divisor below above zero, as floor_div requires.
  if (points <= 0) return 0;
  // floor(100 * score / points + 1/2) = floor((200 * score + points) / (2 * points))
  return static_cast<int>(floor_div(200LL * score + points, 2LL * points));
}

// The score file layer owns the stored percentage; the grade uses the same.
int record_percent(int score, int points) { return score_percent(score, points); }

int wrong_answer_count(const Attempt& attempt) {
  // A partly right matching answer holds a negative correctness and so counts as one wrong answer,
  // although its matches earned points.
  return static_cast<int>(std::count_if(attempt.graded_answers.begin(), attempt.graded_answers.end(),
                                        [](const PositionAnswer& a) { return a.correctness < 1; }));
}

char own_order_letter(int chosen, std::span<const int> order_row) {
  int own = chosen;
  const auto k = static_cast<std::size_t>(chosen - 1);
  // For a chosen value of 0 the index k has wrapped round, so chosen must be tested first. Callers
  // pass at least 1; 0 would come out as "@".
  if (chosen >= 1 && k < order_row.size() && order_row[k] >= 1 &&
      order_row[k] <= static_cast<int>(kMaxAnswers)) {
    own = order_row[k];
  }
  return static_cast<char>('A' + own - 1);
}

std::string own_order_match_letters(std::string_view typed, std::span<const int> order_row,
                                    int choice_count) {
  std::string out;
  out.reserve(typed.size());
  for (char c : typed) {
    const int displayed = upper_case(c) - 'A' + 1;
    // The dot keeps later letters at their item positions. With row {3, 1, 2} and 3 choices, "BAX"
    // becomes "AC.".
    out.push_back(displayed >= 1 && displayed <= choice_count ? own_order_letter(displayed, order_row) : '.');
  }
  return out;
}

void rewrite_match_letters(Attempt& attempt, const AnswerOrderLookup& order_row) {
  // A second pass would send letters already in own order through the row again and scramble them.
  if (attempt.letters_in_own_order) return;
  attempt.letters_in_own_order = true;
  auto rewrite = [&](Section section, std::vector<PositionAnswer>& answers) {
    for (std::size_t i = 0; i < answers.size(); ++i) {
      PositionAnswer& answer = answers[i];
      if (answer.matching_count <= 0 || answer.typed.empty()) continue;
      const int question = question_at(attempt, section, static_cast<int>(i) + 1);
      // The copy must be taken before the next statement overwrites the displayed letters.
      answer.displayed_letters = answer.typed;
      answer.typed = own_order_match_letters(
          answer.typed, order_row ? order_row(question) : std::span<const int>{}, answer.matching_count);
    }
  };
  rewrite(Section::survey, attempt.survey_answers);
  rewrite(Section::graded, attempt.graded_answers);
}

std::vector<ScoreAnswer> score_record_answers(const Attempt& attempt, const AnswerOrderLookup& order_row) {
  std::vector<ScoreAnswer> fields(static_cast<std::size_t>(attempt.question_count));
  auto fill = [&](ScoreAnswer& field, int question, const PositionAnswer& answer, char mark) {
    field.presented = true;
    field.mark = mark;
    if (!answer.typed.empty()) {
      // Typed text is not mapped here, so rewrite_match_letters must have run first for matching
      // letters to be recorded in the question's own order.
      field.answer = upper_case(answer.typed);
    } else if (answer.chosen >= 1) {
      field.answer = std::string(
          1, own_order_letter(answer.chosen, order_row ? order_row(question) : std::span<const int>{}));
    }
  };
  for (std::size_t p = 0; p < attempt.survey_answers.size(); ++p) {
    // The order list must be at least as long as the answer list, since p indexes both.
    const int question = attempt.survey_order[p];
    if (question >= 1 && question <= attempt.question_count) {
      fill(fields[static_cast<std::size_t>(question - 1)], question, attempt.survey_answers[p], ' ');
    }
  }
  for (std::size_t p = 0; p < attempt.graded_answers.size(); ++p) {
    const int question = attempt.graded_order[p];
    if (question >= 1 && question <= attempt.question_count) {
      const PositionAnswer& answer = attempt.graded_answers[p];
      // An unanswered position in the list is still marked as presented, with "-" and an empty
      // answer.
      fill(fields[static_cast<std::size_t>(question - 1)], question, answer,
           answer.correctness > 0 ? '+' : '-');
    }
  }
  return fields;
}

}  // namespace velmar::quiz
