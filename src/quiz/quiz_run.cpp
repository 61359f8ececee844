// Setting up the run of one attempt over an open quiz file.
#include "quiz/quiz_run.h"

#include <utility>

#include "text/field_editor.h"

namespace velmar::quiz {

int QuizRun::option_number(int k) const {
  // k counts from 1, so option 10 sits at index 9. at() throws std::out_of_range for a k outside 1
  // to 12.
  return static_cast<int>(text::numeric_value(options.at(static_cast<std::size_t>(k - 1)).value));
}

Result<QuizRun> make_quiz_run(QuizFile quiz) {
  auto tables = read_quiz_tables(quiz);
  if (!tables) return tables.error();
  QuizRun run;
  run.options = quiz.header().options;
  run.page_layout = PageLayout::from_byte(quiz.header().page_layout);
  run.attempt = make_attempt(quiz.question_count(), tables->survey_count);
  run.answer_order.assign(static_cast<std::size_t>(quiz.question_count()), text::AnswerOrderRow{});
  run.tables = std::move(*tables);
  // Moved last, because the options, the page layout and the question count above are still read
  // from quiz.
  run.quiz.emplace(std::move(quiz));
  return run;
}

}  // namespace velmar::quiz
