// Sizing and indexing the tables of an attempt.
#include "quiz/attempt.h"

#include <algorithm>
#include <utility>

namespace velmar::quiz {

Attempt make_attempt(int question_count, int survey_count) {
  Attempt attempt;
  attempt.question_count = std::max(question_count, 0);
  // The survey cannot outgrow the quiz: a survey count of 8 with 5 questions becomes 5.
  attempt.survey_count = std::clamp(survey_count, 0, attempt.question_count);
  attempt.survey_order = build_survey_order(attempt.survey_count);
  attempt.survey_answers.resize(attempt.survey_order.size());
  attempt.question_kinds.assign(static_cast<std::size_t>(attempt.question_count), QuestionKind::not_shown);
  return attempt;
}

void set_graded_order(Attempt& attempt, QuestionOrder order) {
  attempt.graded_order = std::move(order);
  // Sized from the installed order, as the parameter has been moved from. Assigning also wipes
  // earlier answers, so the running score has to restart at 0 with them.
  attempt.graded_answers.assign(attempt.graded_order.size(), PositionAnswer{});
  attempt.running_score = 0;
}

int graded_positions(const Attempt& attempt) { return static_cast<int>(attempt.graded_order.size()); }

int question_at(const Attempt& attempt, Section section, int position) {
  const QuestionOrder& order = section == Section::survey ? attempt.survey_order : attempt.graded_order;
  // Position 0 wraps to a huge index, so at() throws std::out_of_range for it just as for a
  // position past the end.
  return order.at(static_cast<std::size_t>(position - 1));
}

// The reference lasts only until the section's answers are resized, as set_graded_order may do to
// the graded ones.
PositionAnswer& answer_at(Attempt& attempt, Section section, int position) {
  auto& answers = section == Section::survey ? attempt.survey_answers : attempt.graded_answers;
  return answers.at(static_cast<std::size_t>(position - 1));
}

const PositionAnswer& answer_at(const Attempt& attempt, Section section, int position) {
  const auto& answers = section == Section::survey ? attempt.survey_answers : attempt.graded_answers;
  return answers.at(static_cast<std::size_t>(position - 1));
}

}  // namespace velmar::quiz
