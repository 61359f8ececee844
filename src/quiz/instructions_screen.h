// The instructions before each section, the boxes shown while a section is
// prepared, and the "Press any key to begin." window.
#pragma once

#include <string>

#include "platform/console.h"
#include "quiz/attempt.h"
#include "quiz/quiz_run.h"

namespace velmar {
struct Program;
}

namespace velmar::quiz {

// The instructions of a section: the survey's from the header in the large
// record format, otherwise the built-in survey text (one for a survey
// followed by graded questions, one for a survey-only quiz); the graded
// section's from the header.
std::string section_instructions(const QuizRun& run, Section section);

// When option 5 is YES and the section's instructions are not blank, the
// instructions screen (at most six formatted lines) with, for the survey,
// "Press any key to begin." and a beep, for the graded section " Formatting
// quiz, please wait."; otherwise a cleared screen with the "Formating quiz."
// box. Returns whether the instructions were shown. Waits for nothing.
bool show_section_instructions(Program& program, platform::ColourDisplay colour_display, QuizRun& run,
                               Section section);

// The magenta "Press any key to begin." window at row 20, with a beep.
void show_press_any_key(platform::Console& con, platform::ColourDisplay colour_display);

}  // namespace velmar::quiz
