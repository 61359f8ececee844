// velmar-quizfile: the instructors' tool.
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "quizfile/commands.h"

namespace {

// Global because restore_echo, a signal handler, receives nothing but the signal number; it reads
// these settings only while echo_is_off is set.
termios saved_terminal;
volatile sig_atomic_t echo_is_off = 0;

// Puts the echo back when the user interrupts a password prompt.
void restore_echo(int sig) {
  if (echo_is_off) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

std::optional<std::string> read_secret(const std::string& prompt) {
  std::cerr << prompt << std::flush;
  termios quiet{};
  bool changed = false;
  // Fails when standard input is no terminal; a piped secret is then read with no settings
  // changed.
  if (::tcgetattr(STDIN_FILENO, &saved_terminal) == 0) {
    quiet = saved_terminal;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    // Still echoes the line end, so the cursor moves to a new line though the typed characters
    // stay hidden.
    quiet.c_lflag |= ECHONL;
    ::signal(SIGINT, restore_echo);
    ::signal(SIGTERM, restore_echo);
    changed = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    echo_is_off = changed;
  }
  std::string line;
  bool got = static_cast<bool>(std::getline(std::cin, line));
  if (changed) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal);
    echo_is_off = 0;
  }
  if (!got) return std::nullopt;
  // Input with CR LF line ends leaves the CR here, where it would count as part of the secret.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  velmar::tools::CommandIo io{std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1, read_secret};
  return velmar::tools::run_quizfile(args, io);
}
