// The velmar-quizfile command line: build, show, check, scores, access and
// master-password, each with --help.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace velmar::tools {

// Where a command reads and writes. The program passes the real streams;
// tests pass string streams.
struct CommandIo {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // True when the standard input is a terminal: the master password is then
  // read without echo, twice.
  bool interactive = false;
  // Shows the prompt and reads one line without echo; nothing at the end of
  // the input. Used only when interactive.
  std::function<std::optional<std::string>(const std::string& prompt)> read_secret;
};

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the work failed, or check found problems
inline constexpr int kExitUsage = 2;    // the command line was wrong

// args without the program name, e.g. {"build", "q.toml", "-o", "Q.QIZ"}.
int run_quizfile(const std::vector<std::string>& args, CommandIo& io);

}  // namespace velmar::tools
