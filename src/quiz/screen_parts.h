// Pieces the quiz screens share: colours for colour and monochrome
// displays, the cleared screen in the usual colours, numbers as the screens print them, the page-layout box
// in the top right corner, and reading away keys typed ahead.
#pragma once

#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "quiz/quiz_run.h"

namespace velmar::quiz {

// Selects fg/bg on a colour display, mono_fg/mono_bg on a monochrome one.
inline void set_colours(platform::Console& con, int colour_display, int fg, int bg, int mono_fg, int mono_bg) {
  if (colour_display != 0) {
    con.set_colour(fg, bg);
  } else {
    con.set_colour(mono_fg, mono_bg);
  }
}

// Clears the screen in fg/bg on a colour display, white on black on a
// monochrome one; the colours stay selected.
void clear_screen_in(platform::Console& con, int colour_display, int fg, int bg);
// The most common form: black on white (white on black).
inline void clear_plain_screen(platform::Console& con, int colour_display) {
  clear_screen_in(con, colour_display, 0, 7);
}

// A number the way the screens print it inside a sentence: one blank before
// and one after (" 7 ", " -3 ").
std::string spaced_number(int value);
// A number right-justified in three columns ("###"); wider numbers in full.
std::string number3(int value);

// Whether the page-layout box is shown on the options, name and instructions
// screens: the quiz fixes the page layout and a score slip is printed or may
// be chosen (option 2 YES or changeable).
bool page_layout_box_shown(const QuizRun& run);
// The box itself: a blue window at row 2, column 66 holding the top margin,
// printed lines and bottom margin, "printer" and "setup.".
void draw_page_layout_box(platform::Console& con, int colour_display, int page_layout);

// Reads and drops up to `limit` keys that are already waiting (never waits).
void discard_pending_keys(platform::Keyboard& keys, int limit);

}  // namespace velmar::quiz
