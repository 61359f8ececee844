// The question whose countdown ran out: the correct answer shown, a typed
// answer stored and locked.
#include "quiz/section_run.h"

namespace velmar::quiz {

// The countdown ran out on this position.
void SectionRun::question_ran_out() {
  PositionAnswer& a = answer();
  if (!view_.typed) {
    if (verdicts() && a.correctness != 1 && answers_visible()) {
      mark_label(con_, colour_, view_, correct_answer_number(view_), LabelMark::correct);
      draw_verdict(con_, colour_, view_, false);
    }
    return;
  }
  store_on_leaving();
  field_touched_ = false;
  locked_[static_cast<std::size_t>(position_)] = true;
  if (verdicts() && answers_visible()) {
    draw_verdict(con_, colour_, view_, a.correctness > 0);
    draw_correct_typed_answer(con_, colour_, view_, 10);
  }
  con_.show_cursor(false);
}

}  // namespace velmar::quiz
