// What follows a quiz: the menu that hands the quiz to another student or
// loads another quiz or course, and the goodbye window at the end.
#pragma once

#include "platform/console.h"
#include "platform/keyboard.h"
#include "state/program.h"

namespace velmar::shell {

// The menu after a quiz: 1 = the same quiz for another student, 2 = another
// quiz of this course, 3 = another course, 4 = quit; other keys are ignored.
NextQuiz next_quiz_menu(platform::Console& con, platform::Keyboard& keys, ColourDisplay colour_display);

// The goodbye window, a pause of two seconds, then the end of the program.
[[noreturn]] void say_goodbye(Program& program);

}  // namespace velmar::shell
