// The time limits on screen: the announcement of a quiz time limit, the
// time-limit line on row 25 and the per-question countdown in the right
// panel. The arithmetic is in quiz/quiz_clock.h.
#pragma once

#include "platform/console.h"
#include "platform/keyboard.h"
#include "quiz/quiz_clock.h"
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

// Row 25 as the frame draws it: the line with the full number of minutes
// (bright white on red; black on white in monochrome), or blank.
void draw_time_limit_line(platform::Console& con, platform::ColourDisplay colour_display, const QuizRun& run);

// Row 25 blank (white on black), as outside a timed graded section.
void clear_status_line(platform::Console& con);

// Row 25 after an update: the first bar_length characters bright white on
// black, the rest bright white on white (monochrome: white on black, then
// black on white).
void draw_time_limit_bar(platform::Console& con, platform::ColourDisplay colour_display,
                         const QuizClockUpdate& update);

// The per-question countdown: "  ###  " at row 23, column 72 and "seconds"
// at row 24, column 73 (black on cyan; white on black).
void draw_question_seconds(platform::Console& con, platform::ColourDisplay colour_display, int seconds);
// "has run" / " out!  " in place of the countdown.
void draw_question_expired(platform::Console& con, platform::ColourDisplay colour_display);

}  // namespace velmar::quiz
