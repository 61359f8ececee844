#include "platform/signals.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace velmar::platform::signals {

namespace {

// Every signal whose default action ends the program is either noted (it
// ends the program at the next wait, after the terminal is put back: the
// signals sent from outside) or handled at once (the faults of the program
// itself). The real-time signals, which end the program by default, are
// noted as well: see for_each_deferred.
constexpr int kDeferred[] = {
    SIGINT,    SIGTERM, SIGHUP,    SIGWINCH, SIGTSTP, SIGCONT, SIGQUIT, SIGUSR1,
    SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF,  SIGXCPU, SIGIO,   SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr int kCrash[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

template <typename F>
bool for_each_deferred(F f) {
  for (int sig : kDeferred) {
    if (!f(sig)) return false;
  }
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
    if (!f(sig)) return false;
  }
  return true;
}

// Everything the handlers touch is prepared before they are installed.
volatile sig_atomic_t g_installed = 0;
volatile sig_atomic_t g_armed = 0;
int g_notify_fd = -1;
int g_tty_fd = -1;
termios g_saved{};
char g_reset[512];
std::size_t g_reset_length = 0;
struct sigaction g_previous[NSIG];

void on_deferred(int sig) {
  const int saved_errno = errno;
  const auto byte = static_cast<unsigned char>(sig);
  // The pipe is non-blocking: if it is full the wait loop has plenty to
  // read already, so a lost byte is no loss.
  [[maybe_unused]] ssize_t n = write(g_notify_fd, &byte, 1);
  errno = saved_errno;
}

// Only async-signal-safe calls here: write, tcsetattr, sigaction, raise.
void on_crash(int sig) {
  if (g_armed) {
    g_armed = 0;
    std::size_t done = 0;
    while (done < g_reset_length) {
      const ssize_t n = write(g_tty_fd, g_reset + done, g_reset_length - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    tcsetattr(g_tty_fd, TCSANOW, &g_saved);
  }
  sigaction(sig, &g_previous[sig], nullptr);
  raise(sig);
}

bool set_handler(int sig, void (*handler)(int), int flags, std::string* error) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  if (sigaction(sig, &action, &g_previous[sig]) != 0) {
    // A real-time signal the runtime keeps for itself (valgrind does) is
    // not one that others send to end the program.
    if (errno == EINVAL && sig >= SIGRTMIN && sig <= SIGRTMAX) return true;
    if (error) *error = std::string("cannot install a signal handler: ") + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

bool install(int notify_fd, int tty_fd, const termios& saved, std::string_view reset, std::string* error) {
  if (g_installed) {
    if (error) *error = "the terminal's signal handlers are already installed";
    return false;
  }
  g_notify_fd = notify_fd;
  g_tty_fd = tty_fd;
  g_saved = saved;
  g_reset_length = std::min(reset.size(), sizeof g_reset);
  if (g_reset_length > 0) std::memcpy(g_reset, reset.data(), g_reset_length);
  g_armed = 1;
  g_installed = 1;
  // SA_RESTART keeps ordinary blocking calls (file reads and writes) from
  // failing with EINTR; poll() in the wait loop still wakes up.
  if (!for_each_deferred([&](int sig) { return set_handler(sig, on_deferred, SA_RESTART, error); })) {
    return uninstall(), false;
  }
  // SA_NODEFER: the re-raise inside the handler is delivered at once.
  for (int sig : kCrash) {
    if (!set_handler(sig, on_crash, SA_NODEFER, error)) return uninstall(), false;
  }
  return true;
}

void set_reset(std::string_view reset) {
  const sig_atomic_t armed = g_armed;
  g_armed = 0;
  g_reset_length = std::min(reset.size(), sizeof g_reset);
  if (g_reset_length > 0) std::memcpy(g_reset, reset.data(), g_reset_length);
  g_armed = armed;
}

void disarm() { g_armed = 0; }

void uninstall() {
  if (!g_installed) return;
  g_armed = 0;
  for_each_deferred([](int sig) { return sigaction(sig, &g_previous[sig], nullptr), true; });
  for (int sig : kCrash) sigaction(sig, &g_previous[sig], nullptr);
  g_installed = 0;
}

void ignore_write_signals() {
  // No child processes are started, so nothing inherits the SIG_IGN.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void end_as(int sig) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(sig, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
}

void stop_process() {
  struct sigaction ours {};
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  raise(SIGTSTP);  // stops here until SIGCONT
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace velmar::platform::signals
