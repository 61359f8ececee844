// The order of the graded section for one attempt: question order or drawn
// at random (option 3), cut to the selected number of questions (option
// 12), questions sharing a reading document brought together, and the
// matching bonus of the questions kept.
#pragma once

#include "platform/result.h"
#include "quiz/quiz_run.h"

namespace velmar::quiz {

// Sets run.attempt's graded order and matching bonus. Draws from `random`.
// An Error when a question record cannot be read.
platform::Status prepare_graded_order(QuizRun& run, platform::Random& random);

}  // namespace velmar::quiz
