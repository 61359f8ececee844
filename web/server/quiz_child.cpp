/*
 * Prepares and starts the quiz program on a pseudo-terminal. start_quiz_child builds the arguments
 * and environment, forks, and returns the process id and the terminal's master side, or an error
 * when the fork fails. A failure after the fork cannot come back that way: the child writes it to
 * the terminal and exits with 127.
 */
#include "quiz_child.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace velmar::web {

std::vector<std::string> quiz_arguments(const WebOptions& options) {
  std::vector<std::string> args;
  if (!options.data.empty()) {
    args.emplace_back("--drive");
    args.push_back("C=" + options.data);
  }
  args.insert(args.end(), options.quiz_args.begin(), options.quiz_args.end());
  return args;
}

// execve gets this list in place of the server's environment, so a variable not named here does
// not reach the program. TZ and HOME are left out when null.
std::vector<std::string> quiz_environment(const char* tz, const char* home) {
  std::vector<std::string> env = {"TERM=xterm-256color", "COLORTERM=truecolor", "LANG=C.UTF-8",
                                  "LC_ALL=C.UTF-8", "PATH=/usr/local/bin:/usr/bin:/bin"};
  if (tz != nullptr) env.push_back(std::string("TZ=") + tz);
  if (home != nullptr) env.push_back(std::string("HOME=") + home);
  return env;
}

ProgramCheck check_quiz_program(const std::string& program) {
  ProgramCheck check;
  std::error_code ec;
  // An absolute path is needed because the child changes to the data folder before execve, where a
  // relative one would point elsewhere.
  const auto path = std::filesystem::absolute(program, ec);
  check.path = path.string();
  struct stat st {};
  if (program.empty() || ec || ::stat(check.path.c_str(), &st) != 0) {
    check.error = "the quiz program " + program + " is not there";
  } else if (!S_ISREG(st.st_mode) || ::access(check.path.c_str(), X_OK) != 0) {
    check.error = "the quiz program " + program + " is not an executable file";
  }
  return check;
}

QuizChild start_quiz_child(const std::string& program, const WebOptions& options) {
  QuizChild child;
  // Everything the child needs is made before the fork: after it, only
  // async-signal-safe calls.
  std::vector<std::string> args = quiz_arguments(options);
  args.insert(args.begin(), program);
  const std::vector<std::string> env = quiz_environment(std::getenv("TZ"), std::getenv("HOME"));
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // The pointers refer to the strings in `args` and `env`, so neither vector may change from here
  // until execve.
  for (auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (const auto& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  const char* folder = options.data.empty() ? nullptr : options.data.c_str();

  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    child.error = std::string("cannot start the quiz program: ") + std::strerror(errno);
    return child;
  }
  if (pid == 0) {
    sigset_t none;
    sigemptyset(&none);
    // A blocked signal stays blocked and an ignored one stays ignored across execve, so both are
    // reset here; otherwise the program might miss the SIGHUP that should end it.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGPIPE, SIGHUP, SIGTERM, SIGINT, SIGCHLD, SIGQUIT}) signal(sig, SIG_DFL);
    ::close_range(3, ~0U, 0);
    if (folder != nullptr && ::chdir(folder) != 0) {
      static const char kMessage[] = "velmar-quiz-web: the data folder cannot be opened\r\n";
      (void)!::write(2, kMessage, sizeof kMessage - 1);
      _exit(127);
    }
    ::execve(argv[0], argv.data(), envp.data());
    static const char kMessage[] = "velmar-quiz-web: the quiz program cannot be started\r\n";
    (void)!::write(2, kMessage, sizeof kMessage - 1);
    // _exit skips exit handlers and the flushing of stdio buffers, which are copies of the
    // server's.
    _exit(127);
  }
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  // From here the caller has to reap the process and close the master side.
  child.pid = pid;
  child.master = master;
  return child;
}

}  // namespace velmar::web
