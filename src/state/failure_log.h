// Notes in the system log what went wrong for a student, for the instructor
// to find after the lesson.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "state/program.h"

namespace velmar {

// "EVENT: user=... tty=... NAME=VALUE ...", when the program has a system
// log. The values are UTF-8 (see file_for_log and text_for_log).
void log_event(Program& program, std::string_view event,
               const std::vector<std::pair<std::string_view, std::string_view>>& fields);

// A failure the student was shown: what it is ("score not recorded"), the
// file or printer it concerns (UTF-8) and the reason (an error's message,
// code page 437 as all texts inside the program).
void log_failure(Program& program, std::string_view event, std::string_view file, std::string_view reason);

// A file as the instructor knows it: the host's path of a DOS path (also of
// one not made yet), or the DOS path when it leads nowhere.
std::string file_for_log(const Program& program, std::string_view dos_path);

// A code page 437 text as UTF-8.
std::string text_for_log(std::string_view cp437);

}  // namespace velmar
