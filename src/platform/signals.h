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

// Installs the handlers. SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP and
// SIGCONT write their number as one byte to notify_fd (non-blocking).
// SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT write `reset` to tty_fd, put
// back the `saved` terminal modes and re-raise the signal with the handler
// that was there before (normally the default action). One set at a time.
bool install(int notify_fd, int tty_fd, const termios& saved, std::string_view reset, std::string* error);

// Replaces the bytes a crash writes to the terminal (known only once the
// terminal's description has been loaded).
void set_reset(std::string_view reset);

// Marks the terminal as restored: a later crash writes nothing to it.
void disarm();

// Puts back the handlers that were installed before install(); disarms.
void uninstall();

// Stops the process as SIGTSTP would have (the caller has restored the
// terminal first) and returns once it is continued.
void stop_process();

}  // namespace velmar::platform::signals
