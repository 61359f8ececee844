// The time limits on screen.
#include "quiz/time_display.h"

#include "shell/program.h"

namespace velmar::quiz {

void show_time_limit_screen(platform::Console& /*con*/, platform::Keyboard& /*keys*/, int /*colour_display*/,
                            int /*minutes*/) {}
void start_quiz_timing(Program& /*program*/, QuizRun& /*run*/) {}
void draw_time_limit_line(platform::Console& /*con*/, int /*colour_display*/, const QuizRun& /*run*/) {}
void draw_time_limit_bar(platform::Console& /*con*/, int /*colour_display*/, const QuizClockUpdate& /*update*/) {}
void draw_question_seconds(platform::Console& /*con*/, int /*colour_display*/, int /*seconds*/) {}
void draw_question_expired(platform::Console& /*con*/, int /*colour_display*/) {}

}  // namespace velmar::quiz
