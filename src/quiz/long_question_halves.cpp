// A long question shows the question or its answers: [TAB] switches, and
// the shown half is put back after the legend was drawn again.
#include "quiz/section_run.h"

namespace velmar::quiz {

// [TAB]: the other half of a long question.
void SectionRun::switch_half() {
  view_.half =
      view_.half == QuestionHalf::question_only ? QuestionHalf::answers_only : QuestionHalf::question_only;
  draw_question(con_, colour_, view_);
  draw_answer_state();
}

// The prompts of a long question stand on the legend's first row; after the
// legend was drawn again they are put back with the question.
void SectionRun::redraw_long_question() {
  if (!view_.long_question) return;
  draw_question(con_, colour_, view_);
  draw_answer_state();
}

}  // namespace velmar::quiz
