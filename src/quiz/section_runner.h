// Running one section of an attempt (the survey or the graded questions):
// the question screen, the answers, moving between questions, the quit
// prompt and the clocks. Also the pieces the review of wrong answers reuses:
// the frame and the question display with the student's and the correct
// answer.
#pragma once

#include <string>

#include "quiz/attempt.h"
#include "quiz/quiz_run.h"
#include "text/format_question.h"

namespace velmar {
struct Program;
}

namespace velmar::quiz {

enum class SectionEnd {
  quit,           // the student confirmed the quit prompt with "Y"
  time_up,        // the quiz time ran out (graded section)
  improper_code,  // a question's answer code is below "A": the attempt ends
  file_error,     // a question record could not be read: the attempt ends
};

struct SectionResult {
  SectionEnd end = SectionEnd::quit;
  // improper_code: the question number and its raw text, for the message
  // take_quiz shows ("This question has an improper correct answer code!").
  int question = 0;
  std::string question_text;
  std::string message;  // file_error: what failed
};

// Runs positions 1..P of `section` from position 1 (P from the attempt's
// order of that section) and returns when it ends. Every answer is
// evaluated as it is given; the graded section starts with the running
// score at 0. For a timed graded section the quiz clock must have been
// started (start_quiz_timing) beforehand.
SectionResult run_section(Program& program, QuizRun& run, Section section);

// The frame of the section's question screen (header bar, key legend,
// panels; row 25 blank) with `position` shown in the header, as drawn
// outside a running section. The review draws it and then replaces the
// bottom rows.
void draw_section_frame(Program& program, QuizRun& run, Section section, int position);

// A question as the review shows it; kept between keys so that [TAB] can
// switch halves of a long question.
struct ReviewQuestion {
  int position = 0;
  text::FormattedQuestion formatted;
  bool long_question = false;    // question and answers shown one at a time
  bool showing_answers = false;  // long_question: the answers half is shown
};

// Shows graded position `position` for the review: the question area is
// cleared and the question shown with its note, then for a choice question
// the chosen label marked red and the correct one cyan, for a typed question
// the "Your answer" and "Correct answer" boxes. Long questions open on the
// question half with "Press TAB to answer question.". An improper answer
// code gives an Error (nothing is shown).
Result<ReviewQuestion> show_question_for_review(Program& program, QuizRun& run, int position);

// [TAB] in the review of a long question: shows the other half. Does
// nothing for a question that fits the screen.
void toggle_review_half(Program& program, QuizRun& run, ReviewQuestion& shown);

}  // namespace velmar::quiz
