/*
 * Fills the control strings from the terminal description, which must be loaded first, and
 * computes the program's modes on a copy, leaving the shell's for restoring.
 */
#include "platform/terminal/screen_controls.h"

#include "platform/terminal/screen_writer.h"

namespace velmar::platform {

ScreenControls screen_controls() {
  ScreenControls s;
  s.enter = terminal_string("smcup");
  s.leave = terminal_string("rmcup");
  s.clear = terminal_string("clear");
  if (s.clear.empty()) {
    const std::string home = terminal_string("home"), end = terminal_string("ed");
    // Erasing with ed starts at the cursor, so home must come first; lacking either, clear stays
    // empty.
    if (!home.empty() && !end.empty()) s.clear = home + end;
  }
  s.cursor_hidden = terminal_string("civis");
  s.cursor_normal = terminal_string("cnorm");
  s.cursor_very_visible = terminal_string("cvvis");
  if (s.cursor_very_visible.empty()) s.cursor_very_visible = s.cursor_normal;
  s.bell = terminal_string("bel");
  if (s.bell.empty()) s.bell = "\a";
  return s;
}

termios program_modes(const termios& shell) {
  termios t = shell;
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | BRKINT | PARMRK | ISTRIP);
  t.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  // With ICANON off, a read blocks until one byte arrives, with no timer.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

}  // namespace velmar::platform
