// The name screen: the student's name for the score record and the slip,
// with the printer keys.
#pragma once

#include "quiz/quiz_run.h"
#include "quiz/setup_screens.h"

namespace velmar {
struct Program;
}

namespace velmar::quiz {

// An 18-character field, upper case. [ENTER] takes the name (trimmed) into
// run.student_name; an empty or blank name is refused and the screen comes
// again. [F1] opens the printer ready code screen, [F2] the page-layout
// dialog (with [ESC] allowed); both redraw the screen afterwards and keep
// what was typed. [ESC] quits.
SetupStep ask_student_name(Program& program, platform::ColourDisplay colour_display, QuizRun& run);

}  // namespace velmar::quiz
