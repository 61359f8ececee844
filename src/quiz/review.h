// The review of the questions answered incorrectly, one at a time, with the
// student's answer beside the correct one. It changes nothing.
#pragma once

#include <vector>

#include "platform/console.h"
#include "quiz/quiz_run.h"

namespace velmar {
struct Program;
}

namespace velmar::quiz {

// The graded positions whose correctness is below 1, in position order.
std::vector<int> wrong_positions(const Attempt& attempt);

// Matching answers go back to the letters as the student typed them
// (displayed order) for the review; printing and recording are done.
void restore_displayed_match_letters(Attempt& attempt);

// [PG UP]/[UP] previous, [PG DN]/[DOWN]/space next (a beep past either
// end), [HOME] first, [END] last, [TAB] the other half of a long question,
// [ESC] ends the review; other keys are ignored.
void review_wrong_answers(Program& program, platform::ColourDisplay colour_display, QuizRun& run);

}  // namespace velmar::quiz
