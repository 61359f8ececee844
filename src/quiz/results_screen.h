// The results screen after the graded section, and the line that tells the
// student when the score could not be recorded.
#pragma once

#include "platform/console.h"
#include "platform/keyboard.h"
#include "quiz/attempt.h"

namespace velmar::quiz {

// "You have correctly answered 7 out of 10 questions." and, with graded
// positions, "Your grade is  70%" (halves rounded upward); then up to 16
// keys typed ahead are dropped. Waits for nothing.
void show_results_screen(platform::Console& con, platform::Keyboard& keys,
                         platform::ColourDisplay colour_display, const Attempt& attempt);

// One line at row 22 saying that the score was not recorded, with a beep.
void show_score_not_recorded(platform::Console& con, platform::ColourDisplay colour_display);

}  // namespace velmar::quiz
