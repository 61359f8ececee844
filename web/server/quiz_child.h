// Starting one quiz program on a new pseudo-terminal of 80 x 25, in its own
// session and process group, with a fixed command line and environment.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "web_options.h"

namespace velmar::web {

struct QuizChild {
  pid_t pid = -1;     // also its process group
  int master = -1;    // the pseudo-terminal's master side, non-blocking
  std::string error;  // "" when started
};

// The quiz program's arguments (after its name) and environment for the
// server's options: never anything a browser sent.
std::vector<std::string> quiz_arguments(const WebOptions& options);
std::vector<std::string> quiz_environment(const char* tz, const char* home);

// Forks the quiz program on a new pseudo-terminal. The child gets an empty
// signal mask, default signal actions and no file descriptors but the
// terminal's.
QuizChild start_quiz_child(const std::string& program, const WebOptions& options);

// The quiz program's path made absolute and checked: a regular, executable
// file. "" in `error` when it is one.
struct ProgramCheck {
  std::string path;
  std::string error;
};
ProgramCheck check_quiz_program(const std::string& program);

}  // namespace velmar::web
