// The signal handling of the terminal backend. Signals that ask the program
// to stop, quit or redraw are only noted (one byte each on a pipe that the
// wait loop polls), so they act between two screen operations, never in the
// middle of writing a file. Crash signals put the terminal back as it was
// at once and then let the signal take its normal course.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace velmar::platform::signals {

// Installs the handlers. SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT
// and every other signal that ends the program by default and comes from
// outside (SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
// SIGIO, SIGPWR, the real-time signals) write their number as one byte to
// notify_fd (non-blocking); the program then ends with end_as(). The faults
// SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS and SIGTRAP write `reset`
// to tty_fd, put back the `saved` terminal modes and re-raise the signal
// with the handler that was there before (normally the default action). One
// set at a time. SIGPIPE and SIGXFSZ are left to ignore_write_signals().
bool install(int notify_fd, int tty_fd, const termios& saved, std::string_view reset, std::string* error);

// Replaces the bytes a crash writes to the terminal (known only once the
// terminal's description has been loaded).
void set_reset(std::string_view reset);

// Marks the terminal as restored: a later crash writes nothing to it.
void disarm();

// Puts back the handlers that were installed before install(); disarms.
void uninstall();

// Ignores SIGPIPE and SIGXFSZ for the whole process, so that a write to a
// pipe or socket whose reader is gone fails with EPIPE and a write past the
// file-size limit with EFBIG, errors the callers report, instead of ending
// the program with the terminal still set up.
void ignore_write_signals();

// Ends the process as `sig` with its default action would (the caller has
// restored the terminal first); returns only if that action does not end it.
void end_as(int sig);

// Stops the process as SIGTSTP would have (the caller has restored the
// terminal first) and returns once it is continued.
void stop_process();

}  // namespace velmar::platform::signals
