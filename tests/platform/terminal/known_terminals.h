// The terminfo strings of a few real terminals, for tests and benchmarks
// of the screen writer.
#pragma once

#include "platform/terminal/screen_writer.h"

namespace velmar::platform::testing {

inline TerminalControls xterm_256color() {
  TerminalControls t;
  t.cursor_address = "\x1b[%i%p1%d;%p2%dH";
  t.column_address = "\x1b[%i%p1%dG";
  t.row_address = "\x1b[%i%p1%dd";
  t.right = "\x1b[%p1%dC";
  t.left = "\x1b[%p1%dD";
  t.left1 = "\b";
  t.up = "\x1b[%p1%dA";
  t.down = "\x1b[%p1%dB";
  t.carriage_return = "\r";
  t.down1 = "\n";
  t.clear_to_end_of_line = "\x1b[K";
  t.clear_to_end_of_screen = "\x1b[J";
  t.erase_characters = "\x1b[%p1%dX";
  t.erases_in_colour = true;
  t.attributes_off = "\x1b(B\x1b[m";
  t.bold = "\x1b[1m";
  t.blink = "\x1b[5m";
  t.reverse = "\x1b[7m";
  t.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  t.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  t.auto_margins = true;
  t.margins_off = "\x1b[?7l";
  t.margins_on = "\x1b[?7h";
  t.insert_on = "\x1b[4h";
  t.insert_off = "\x1b[4l";
  t.insert_characters = "\x1b[%p1%d@";
  t.scroll_region = "\x1b[%i%p1%d;%p2%dr";
  t.scroll_forward = "\n";
  t.scroll_forward_lines = "\x1b[%p1%dS";
  t.scroll_reverse = "\x1bM";
  t.scroll_reverse_lines = "\x1b[%p1%dT";
  return t;
}

// xterm with its line-drawing set, as its terminfo describes it.
inline TerminalControls xterm_with_line_drawing() {
  TerminalControls t = xterm_256color();
  t.acs_chars = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  t.acs_on = "\x1b(0";
  t.acs_off = "\x1b(B";
  return t;
}

// screen and tmux: no way to turn the wrap off, erased cells in the
// terminal's own colours.
inline TerminalControls screen_256color() {
  TerminalControls t = xterm_256color();
  t.attributes_off = "\x1b[m\x0f";
  t.margins_off = t.margins_on = "";
  t.erase_characters = "";
  t.erases_in_colour = false;
  return t;
}

// Only the one-character insert.
inline TerminalControls ich1_only() {
  TerminalControls t = screen_256color();
  t.insert_on = t.insert_off = t.insert_characters = "";
  t.insert_character = "\x1b[@";
  return t;
}

inline TerminalControls linux_console() {
  TerminalControls t = xterm_256color();
  t.attributes_off = "\x1b[m\x0f";
  t.foreground = "\x1b[3%p1%dm";
  t.background = "\x1b[4%p1%dm";
  t.insert_character = "\x1b[@";
  t.scroll_forward_lines = t.scroll_reverse_lines = "";
  return t;
}

// No colours, no column or row addressing, no erasing or inserting of
// characters; padding already removed.
inline TerminalControls vt100() {
  TerminalControls t = xterm_256color();
  t.column_address = t.row_address = t.erase_characters = "";
  t.erases_in_colour = false;
  t.attributes_off = "\x1b[m\x0f";
  t.foreground = t.background = "";
  t.insert_on = t.insert_off = t.insert_characters = "";
  t.scroll_forward_lines = t.scroll_reverse_lines = "";
  return t;
}

// No scroll region: rows that move are written again.
inline TerminalControls no_scroll_region() {
  TerminalControls t = screen_256color();
  t.scroll_region = "";
  return t;
}

}  // namespace velmar::platform::testing
