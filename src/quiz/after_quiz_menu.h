// The menu at the end of an attempt: review the wrong answers, take the
// quiz again, or quit.
#pragma once

#include <array>
#include <functional>

#include "platform/console.h"
#include "quiz/quiz_run.h"

namespace velmar {
struct Program;
}

namespace velmar::quiz {

enum class AfterQuiz { repeat, quit };

// Entry 1 needs graded questions, at least one wrong answer and option 9;
// entry 2 needs option 8; entry 3 is always there. [0] .. [2].
std::array<bool, 3> after_quiz_entries(const QuizRun& run);

// The magenta menu over the screen as it stands (the results screen). "1"
// runs the review when enabled, after which `show_results` draws the
// results again and the menu returns; "2" (when enabled) asks for a repeat,
// "3" quits. A disabled entry beeps; other keys are ignored.
AfterQuiz run_after_quiz_menu(Program& program, platform::ColourDisplay colour_display, QuizRun& run,
                              const std::function<void()>& show_results);

}  // namespace velmar::quiz
