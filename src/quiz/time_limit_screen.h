// The screen that announces a quiz time limit, and the start of the quiz
// clock when the student leaves it with [F6].
#pragma once

#include "platform/console.h"
#include "platform/keyboard.h"
#include "quiz/quiz_run.h"

namespace velmar {
struct Program;
}

namespace velmar::quiz {

// The STOP screen announcing a quiz of `minutes` minutes; returns when [F6]
// is pressed (every other key is ignored).
void show_time_limit_screen(platform::Console& con, platform::Keyboard& keys,
                            platform::ColourDisplay colour_display, int minutes);

// The announcement (when option 11 is above 0) followed by the start of the
// quiz clock at the time of day the student leaves it. Does nothing for a
// quiz without a time limit.
void start_quiz_timing(Program& program, QuizRun& run);

}  // namespace velmar::quiz
