// The top of the program: program entry with its page probe, the main loop
// (course selection, quiz run, reset between quizzes, after-quiz menu), the
// restart and the goodbye window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "quiz/take_quiz.h"
#include "state/program.h"

namespace velmar::shell {

// The quiz run as the main loop calls it (quiz::take_quiz in the program,
// a stand-in in tests): it runs the quiz of program.shell and tells how it
// ended.
using TakeQuizFn = std::function<quiz::QuizEnd(Program&)>;

struct ProgramEnd {
  int status = 0;
  std::string message;  // for standard error when status is nonzero
};

// Runs the program from entry until it ends; a restart begins again at
// program entry with all program state (and the drives' current
// directories) as at the first start.
ProgramEnd run_program(Program& program, const TakeQuizFn& take_quiz);

// Program entry: all program-wide state zeroed, the display probed for a
// second text page (win95_mode set and a message when it has none),
// pages_unavailable set from the result.
void start_program(Program& program);
void probe_video_pages(Program& program);

// Discards all program state but the eight kept values (colour_display,
// data_drive, course_name, quiz_name, data_dir, entry_mode,
// printer_ready_code, win95_mode; texts are kept whole and trimmed),
// releases the printer and leaves the screen cleared to black.
void reset_between_quizzes(Program& program);

}  // namespace velmar::shell
