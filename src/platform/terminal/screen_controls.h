// What the terminal backend needs besides the screen writer's controls:
// the strings that enter and leave the full-screen mode, clear the screen,
// hide and show the cursor and ring the bell, and the terminal modes the
// program reads keys in. Loaded from the terminal's description alone
// (setupterm): the program draws every cell itself, so the screen
// library's windows would only take memory.
#pragma once

#include <termios.h>

#include <string>

namespace velmar::platform {

struct ScreenControls {
  std::string enter, leave;                                       // smcup / rmcup: the alternate screen
  std::string clear;                                              // clear, else home and ed
  std::string cursor_hidden, cursor_normal, cursor_very_visible;  // civis / cnorm / cvvis
  std::string bell;                                               // bel, else BEL
};

// Loads the description of terminal type `term` for the terminal on fd
// (setupterm); false when there is none. unload_description frees it.
bool load_description(const char* term, int fd);
void unload_description();

// From the loaded description.
ScreenControls screen_controls();

// The shell's modes turned into the program's: keys one by one without
// echo, line editing, signal keys, flow control or CR / NL translation;
// eight-bit characters.
termios program_modes(const termios& shell);

}  // namespace velmar::platform
