// The in-quiz viewers of a real attempt, set into its run's hooks.
#pragma once

#include "quiz/quiz_run.h"

namespace velmar::quiz {

// Sets the hooks whose viewers exist: the document viewer (before a
// question and on [F4]), the graphics ([F3], and the graphic links of a
// document page) and the calculator on [F5]. The section runner calls the
// calculator only when the quiz offers it.
void install_viewer_hooks(QuizRun& run);

}  // namespace velmar::quiz
