// The options screen, where the student may change the quiz options the
// instructor left open, and the page-layout dialog before the name screen.
#pragma once

#include "quiz/quiz_run.h"
#include "quiz/setup_screens.h"

namespace velmar {
struct Program;
}

namespace velmar::quiz {

// The labels of the twelve options, option k at [k - 1].
extern const std::array<const char*, 12> kOptionLabels;

// The screen is shown when at least one option may be changed ("-").
bool options_screen_needed(const QuizRun& run);

// Options 1-9 toggle between "YES" and " NO" with [TAB], options 10-12 are
// three-digit numbers; only options marked "-" change. [UP] and [DOWN] (or
// [ENTER]) move between them and wrap; [F1] begins the quiz with the
// options as they stand (for this attempt only), [ESC] quits.
SetupStep run_options_screen(Program& program, platform::ColourDisplay colour_display, QuizRun& run);

// The page-layout dialog on a cleared screen, on the attempt's copy of the
// page layout (nothing is written back to the quiz file).
void run_page_layout_dialog(Program& program, platform::ColourDisplay colour_display, QuizRun& run);

}  // namespace velmar::quiz
