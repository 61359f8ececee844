// The section loop: positions, keys, the quit prompt.
#include "quiz/section_runner.h"

#include "shell/program.h"

namespace velmar::quiz {

SectionResult run_section(Program& /*program*/, QuizRun& /*run*/, Section /*section*/) { return {}; }

void draw_section_frame(Program& /*program*/, QuizRun& /*run*/, Section /*section*/, int /*position*/) {}

Result<ReviewQuestion> show_question_for_review(Program& /*program*/, QuizRun& /*run*/, int position) {
  ReviewQuestion shown;
  shown.position = position;
  return shown;
}

void toggle_review_half(Program& /*program*/, QuizRun& /*run*/, ReviewQuestion& /*shown*/) {}

}  // namespace velmar::quiz
