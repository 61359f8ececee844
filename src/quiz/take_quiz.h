// One quiz run: from the quiz list of a course to the after-quiz menu.
#pragma once

#include "state/program.h"

namespace velmar::quiz {

// How a quiz run ended, which tells the main loop where to go on.
enum class QuizEnd {
  // The student left the quiz list with [ESC].
  left_quiz_list,
  // The course has no quiz, its folder cannot be listed, or its only quiz
  // cannot be used.
  no_usable_quiz,
  // An attempt ended: the quiz was finished, or left on a set-up screen.
  attempt_ended,
  // As attempt_ended, and the student asked to take the same quiz again at
  // once ("2. Take this quiz again." in the after-quiz menu).
  take_again,
};

// The quiz run of program.shell: its course (data_drive, data_dir,
// course_name), colour_display, fill_in_limit, and entry_mode for the way
// in. quiz_name in/out: "" asks for the quiz list; on return it names the
// quiz of the attempt (trimmed), and is "" when no attempt ended
// (left_quiz_list, no_usable_quiz).
QuizEnd take_quiz(Program& program);

}  // namespace velmar::quiz
