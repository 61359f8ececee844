// A wrongly answered question as the review shows it: the question with its
// note, the student's answer and the correct answer.
#include <string>

#include "platform/codepage/cp437.h"
#include "quiz/legend.h"
#include "quiz/question_screen.h"
#include "quiz/section_runner.h"
#include "state/program.h"
#include "ui/windows.h"

namespace velmar::quiz {

namespace {

void draw_review_answers(platform::Console& con, ColourDisplay colour_display, const QuestionView& view,
                         const PositionAnswer& answer) {
  if (view.half == QuestionHalf::question_only) return;
  if (!view.typed) {
    if (answer.chosen != 0) mark_label(con, colour_display, view, answer.chosen, LabelMark::chosen);
    mark_label(con, colour_display, view, correct_answer_number(view), LabelMark::correct);
    return;
  }
  const int top = view.placement.box_row;
  set_question_colours(con, colour_display);
  con.print_at(top + 1, 13, "Your answer");
  ui::draw_double_box(con, {.row = top, .col = 28, .width = 22, .height = 3});
  con.print_at(top + 1, 29, answer.typed.substr(0, kFieldWidth));
  draw_correct_typed_answer(con, colour_display, view, 13);
}

// In black and white the note row is also the line above the bottom
// panels, drawn with the question screen's junctions (columns 11 and 70).
// The review's right panel begins at column 66: its junction goes there.
void draw_review_junctions(platform::Console& con, ColourDisplay colour_display) {
  if (is_colour(colour_display)) return;
  set_question_colours(con, colour_display);
  con.print_at(21, 70, "═"_cp);
  con.print_at(21, 66, "╦"_cp);
}

void draw_review(Program& program, QuizRun& run, ReviewQuestion& shown, QuestionView& view) {
  platform::Console& con = program.con();
  const ColourDisplay colour = program.shell.colour_display;
  view.half = shown.long_question
                  ? (shown.showing_answers ? QuestionHalf::answers_only : QuestionHalf::question_only)
                  : QuestionHalf::whole;
  clear_note_row(con, colour);
  draw_review_junctions(con, colour);
  draw_question(con, colour, view);
  draw_review_answers(con, colour, view, answer_at(run.attempt, Section::graded, shown.position));
  draw_note(con, colour, view);
  con.show_cursor(false);
}

// The question as the review needs it: read and formatted again in the
// order the student saw.
Result<QuestionView> review_view(Program& program, QuizRun& run, int position) {
  auto prepared = prepare_question(program, run, Section::graded, position);
  if (!prepared) return prepared.error();
  if (prepared->improper) {
    return platform::Error{platform::ErrorCode::bad_record, "improper correct answer code"};
  }
  return std::move(prepared->view);
}

}  // namespace

Result<ReviewQuestion> show_question_for_review(Program& program, QuizRun& run, int position) {
  auto view = review_view(program, run, position);
  if (!view) return view.error();
  ReviewQuestion shown;
  shown.position = position;
  shown.formatted = view->formatted;
  shown.long_question = view->long_question;
  draw_review(program, run, shown, *view);
  return shown;
}

void toggle_review_half(Program& program, QuizRun& run, ReviewQuestion& shown) {
  if (!shown.long_question) return;
  auto view = review_view(program, run, shown.position);
  if (!view) return;
  shown.showing_answers = !shown.showing_answers;
  draw_review(program, run, shown, *view);
}

}  // namespace velmar::quiz
