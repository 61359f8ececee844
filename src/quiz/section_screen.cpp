// The section's screen: the frame with its header, legend and panels, the
// question with its answer state, and the cursor in a typed answer's box.
#include "quiz/section_run.h"

#include "quiz/time_display.h"

namespace velmar::quiz {

// Paints the section's question screen from the run's current state. draw_screen repaints the
// whole frame only while frame_dirty_ is set, and otherwise just the position number and the
// legend; the question, its answer state and the expired notice then go on top, in that order.
// draw_screen does not call place_cursor, which sets the cursor separately. draw_section_frame
// fills the same FrameContent straight from a QuizRun, so it needs no SectionRun.
FrameContent SectionRun::frame_content() const {
  FrameContent frame;
  frame.section = section_;
  frame.position = position_;
  frame.count = count_;
  frame.student_name = run_.student_name;
  frame.course_title = run_.quiz->header().course_title;
  frame.quiz_title = run_.quiz->header().title;
  frame.flags = flags_;
  frame.score_shown = score_shown_;
  frame.score = run_.attempt.running_score;
  frame.countdown = clocks_.countdown;
  frame.calculator = run_.calculator_offered();
  return frame;
}

void SectionRun::draw_screen() {
  const FrameContent frame = frame_content();
  if (frame_dirty_) {
    draw_frame(con_, colour_, frame);
    if (clocks_.quiz_timed) {
      draw_time_limit_line(con_, colour_, run_);
    } else {
      clear_status_line(con_);
    }
    // The new frame has wiped the clocks' output. If shown_seconds still held 12 while 12 was
    // current, tick_clocks would see no change and leave the countdown undrawn.
    clocks_redrawn(clocks_);
    frame_dirty_ = false;
  } else {
    draw_position_number(con_, colour_, position_);
    draw_legend(con_, colour_, frame);
  }
  clear_note_row(con_, colour_);
  draw_question(con_, colour_, view_);
  draw_answer_state();
  // tick_clocks skips a countdown that has expired, so the notice must be put back here on each
  // redraw.
  if (clocks_.countdown && clocks_.expired) draw_question_expired(con_, colour_);
}

// Marks, verdict, answer box and note over a freshly drawn question.
void SectionRun::draw_answer_state() {
  PositionAnswer& a = answer();
  if (answers_visible()) {
    if (!view_.typed) {
      // A pending selection wins over the recorded answer: selected_ 3 with chosen 1 marks label
      // 3, selected_ 0 marks label 1.
      const int chosen = selected_ != 0 ? selected_ : a.chosen;
      if (chosen != 0) mark_label(con_, colour_, view_, chosen, LabelMark::chosen);
      // A selection alone does not reveal the key; it takes a recorded answer or an expired
      // countdown.
      const bool show_key = verdicts() && (a.chosen != 0 || (clocks_.countdown && clocks_.expired));
      if (show_key) {
        // Drawn after the chosen mark, so the correct mark is the later one when both fall on the
        // same label.
        mark_label(con_, colour_, view_, correct_answer_number(view_), LabelMark::correct);
        draw_verdict(con_, colour_, view_, a.chosen != 0 && a.correctness == 1);
      }
    } else {
      draw_answer_box(con_, colour_, view_,
                      run_.show_correct() && (graded() || !view_.formatted.note_text.empty()));
      draw_field_text(con_, colour_, view_, field_.text);
      if (locked() && verdicts()) {
        draw_verdict(con_, colour_, view_, a.correctness > 0);
        draw_correct_typed_answer(con_, colour_, view_, 10);
      }
    }
  }
  if (note_shown_) draw_note(con_, colour_, view_);
}

void SectionRun::place_cursor() {
  if (view_.typed && answers_visible() && !locked()) {
    // field_.cursor counts from 1: cursor 1 stands on kFieldColumn itself.
    con_.locate(field_row(view_), kFieldColumn + field_.cursor - 1);
    if (field_.insert) {
      con_.set_cursor_shape(0, 7);
    } else {
      con_.set_cursor_shape(7, 7);
    }
    con_.show_cursor(true);
  } else {
    con_.show_cursor(false);
  }
}

void draw_section_frame(Program& program, QuizRun& run, Section section, int position) {
  FrameContent frame;
  frame.section = section;
  frame.position = position;
  frame.count = section == Section::survey ? static_cast<int>(run.attempt.survey_order.size())
                                           : graded_positions(run.attempt);
  frame.student_name = run.student_name;
  if (run.quiz) {
    frame.course_title = run.quiz->header().course_title;
    frame.quiz_title = run.quiz->header().title;
  }
  frame.flags = section_legend_flags(run, section);
  frame.score_shown = score_panel_shown(run, section);
  frame.score = run.attempt.running_score;
  frame.countdown = countdown_runs(run, section);
  frame.calculator = run.calculator_offered();
  const ColourDisplay colour = program.shell.colour_display;
  draw_frame(program.con(), colour, frame);
  clear_status_line(program.con());
}

}  // namespace velmar::quiz
