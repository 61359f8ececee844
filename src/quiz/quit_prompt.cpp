// [ESC] on a question: the quit prompt in the legend's place, then Y to quit
// (the section is graded, or the survey goes on to the graded questions) or
// N to go on.
#include "quiz/section_run.h"

namespace velmar::quiz {

bool SectionRun::quit_prompt(bool& time_up) {
  std::string_view prompt = kQuitGraded;
  if (!graded()) {
    prompt =
        run_.attempt.question_count > run_.attempt.survey_count ? kQuitSurveyThenGraded : kQuitSurveyOnly;
  }
  draw_quit_prompt(con_, colour_, prompt);
  con_.show_cursor(false);
  for (;;) {
    const std::string key = wait_section_key(program_, run_, clocks_, time_up);
    if (time_up) return true;
    if (key == "Y" || key == "y") return true;
    if (key == "N" || key == "n" || key == "\x1b") {
      draw_legend(con_, colour_, frame_content());
      redraw_long_question();
      return false;
    }
  }
}

}  // namespace velmar::quiz
