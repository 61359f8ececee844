// The answer keys of a question: a label key chooses (at once, or marked
// until the position is left in commit mode), the editing keys and [ENTER]
// type an answer in its box; and the answer stored when the position is left.
#include "quiz/section_run.h"

#include "quiz/grading.h"

namespace velmar::quiz {

namespace {

constexpr int kDiscardedKeys = 15;

}  // namespace

void SectionRun::commit_choice(int n) {
  PositionAnswer& a = answer();
  // Nothing in the survey is ever correct, whatever its key says.
  const char key = graded() ? view_.formatted.correct_letter : 'Z';
  const bool correct = evaluate_choice(a, run_.attempt.running_score, n, key);
  if (score_shown_) draw_score(con_, colour_, run_.attempt.running_score);
  if (answers_visible()) mark_selection(con_, colour_, view_, n);
  if (verdicts()) {
    draw_verdict(con_, colour_, view_, correct);
    mark_label(con_, colour_, view_, correct_answer_number(view_), LabelMark::correct);
  }
  if (run_.show_correct()) {
    note_shown_ = true;
    draw_note(con_, colour_, view_);
  }
}

void SectionRun::enter_typed() {
  PositionAnswer& a = answer();
  const bool correct = evaluate_typed(a, run_.attempt.running_score, section_, entered_text(field_),
                                      accepted_answers(view_.formatted), view_.matching);
  field_touched_ = false;
  if (score_shown_) draw_score(con_, colour_, run_.attempt.running_score);
  if (verdicts()) {
    locked_[static_cast<std::size_t>(position_)] = true;
    draw_verdict(con_, colour_, view_, correct);
    draw_correct_typed_answer(con_, colour_, view_, 10);
  }
  if (run_.show_correct()) {
    note_shown_ = true;
    draw_note(con_, colour_, view_);
  }
}

// Leaving the position (a move, the quit prompt, the end of the time): a
// selection not yet committed is committed, a typed answer stored as it
// stands and evaluated.
void SectionRun::store_on_leaving() {
  PositionAnswer& a = answer();
  if (!view_.typed) {
    if (selected_ != 0) commit_choice(selected_);
    selected_ = 0;
    return;
  }
  if (locked()) return;
  const std::string text = field_touched_ ? typed_text(field_) : a.typed;
  evaluate_typed(a, run_.attempt.running_score, section_, text, accepted_answers(view_.formatted),
                 view_.matching);
  if (score_shown_) draw_score(con_, colour_, run_.attempt.running_score);
}

// Answer keys of the question. Returns false for a key that is none.
bool SectionRun::handle_answer_key(const std::string& key) {
  if (!answers_visible()) return false;
  if (!view_.typed) {
    if (locked()) return true;
    const int n = chosen_answer(view_.formatted, key);
    if (n == 0) {
      con_.beep();
      for (int i = 0; i < kDiscardedKeys; ++i) program_.keys().read_key();
      return true;
    }
    if (commit_mode_) {
      selected_ = n;
      mark_selection(con_, colour_, view_, n);
    } else {
      commit_choice(n);
    }
    return true;
  }
  if (locked()) return true;  // a locked answer takes no more keys
  if (key == "\r") {
    enter_typed();
    if (!locked()) draw_field_text(con_, colour_, view_, field_.text);
    return true;
  }
  TypedField edited = field_;
  if (!edit_typed_field(edited, key)) return false;
  field_touched_ = field_touched_ || edited.text != field_.text;
  field_ = edited;
  draw_field_text(con_, colour_, view_, field_.text);
  return true;
}

}  // namespace velmar::quiz
