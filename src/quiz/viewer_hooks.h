// The in-quiz viewers of a real attempt, set into its run's hooks.
#pragma once

#include "quiz/quiz_run.h"

namespace velmar::quiz {

// Sets the hooks whose viewers exist: the calculator on [F5] and the
// graphics ([F3], and the graphic links of a document page).
void install_viewer_hooks(QuizRun& run);

}  // namespace velmar::quiz
