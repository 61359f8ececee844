// The screens that prove the right to take a quiz: the quiz password
// (password_screen.cpp) and the access number (access_number_screen.cpp).
#pragma once

#include "platform/console.h"
#include "quiz/quiz_run.h"
#include "quiz_files/scramble.h"

namespace velmar {
struct Program;
}

namespace velmar::quiz {

// How a set-up screen ended: go on with the attempt, or the student left
// with [ESC] (all files are then closed and the quiz name restored).
enum class SetupStep { go_on, quit };

// The password screen: up to 8 characters read masked, accepted when they
// match the quiz password (upper case, trimmed) or the master password. A
// wrong entry shows "Your password is invalid."; [ESC] there quits, any
// other key asks again.
SetupStep ask_password(Program& program, platform::ColourDisplay colour_display, const QuizRun& run,
                       const MasterPasswordCheck& master);

// The access-number screen: a 9-digit field; [ENTER] looks the number up
// in the quiz file at run.quiz_path as it is now and, with LockOut::lock,
// locks it out there, under the file's lock; an unknown or used
// number shows "Invalid number. ..." with a beep and asks again; [ESC]
// quits. With LockOut::leave a note at the bottom says that numbers are not
// locked out. The number as typed goes to run.access_number. An Error when
// the quiz file cannot be read or written.
Result<SetupStep> ask_access_number(Program& program, platform::ColourDisplay colour_display, QuizRun& run,
                                    LockOut lock_out);

}  // namespace velmar::quiz
