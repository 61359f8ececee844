// Opening a quiz for an attempt, and the messages that end an attempt
// before it starts: a quiz file that cannot be used, a question with an
// improper answer code, and the graphics that a text terminal cannot show.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/result.h"
#include "quiz/quiz_run.h"

namespace velmar {
struct Program;
}

namespace velmar::quiz {

// Opens drive + course + "\" + name + ".QIZ", takes the attempt's copy of
// it (quiz_files/quiz_snapshot.h: the header, the questions, the documents
// and the pictures, read once) and reads from that copy everything an
// attempt needs before its first screen: S (with the blank rule), M, the
// document and graphics directories. A file that is missing, too short or
// damaged anywhere comes back as an Error, before anything is shown or
// written. The run keeps the file's path for the access-number lock-out.
Result<QuizRun> load_quiz_run(Program& program, const std::string& drive, const std::string& course,
                              const std::string& quiz_name, int fill_in_limit);

// A quiz that cannot be used: a red window naming the problem, a beep and a
// key. The first form says the file cannot be read and gives the error's
// message; the second gives a heading of its own. The message is wrapped in
// the window, which grows with it.
inline constexpr std::string_view kQuizUnreadable = "This quiz cannot be taken: its file cannot be read.";
inline constexpr std::string_view kQuizUnwritable = "This quiz cannot be taken: its file is read-only.";
void show_quiz_problem(Program& program, platform::ColourDisplay colour_display,
                       const platform::Error& error);
void show_quiz_problem(Program& program, platform::ColourDisplay colour_display, std::string_view heading,
                       std::string_view message);

// The message for a question whose answer code is below "A": one line each,
// the first 75 characters of the question text under it, then a key.
void show_improper_code(Program& program, const std::string& question_text);

// The graphics probe: the display is asked what it can show (the console's
// picture layer keeps the answer), then modes 11, 3 and 2 are tried in turn
// under the handler that sets main_error_flag: pixels give mode 11,
// character cells mode 2. With none, the "cannot be displayed" window (two
// beeps, a key). Returns whether a mode was found.
bool probe_graphics(Program& program, platform::ColourDisplay colour_display);

}  // namespace velmar::quiz
