// The time limits on screen while the questions run: the time-limit line on
// row 25 and the per-question countdown in the right panel. The
// announcement is in quiz/time_limit_screen.h, the arithmetic in
// quiz/quiz_clock.h.
#pragma once

#include "platform/console.h"
#include "platform/keyboard.h"
#include "quiz/quiz_clock.h"
#include "quiz/quiz_run.h"

namespace velmar::quiz {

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
