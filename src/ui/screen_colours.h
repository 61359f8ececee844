// The colours of a screen on a colour or a monochrome display, and the
// screen cleared in them.
#pragma once

#include "platform/console.h"

namespace velmar::ui {

// The colours of a screen: fg/bg on a colour display, and on monochrome the
// one text pair it has, 7/0.
void set_screen_colours(platform::Console& con, platform::ColourDisplay colour_display, int fg, int bg);

// Selects fg/bg on a colour display, mono_fg/mono_bg on a monochrome one.
inline void set_colours(platform::Console& con, platform::ColourDisplay colour_display, int fg, int bg,
                        int mono_fg, int mono_bg) {
  if (is_colour(colour_display)) {
    con.set_colour(fg, bg);
  } else {
    con.set_colour(mono_fg, mono_bg);
  }
}

// Clears the screen in fg/bg on a colour display, white on black on a
// monochrome one; the colours stay selected.
void clear_screen_in(platform::Console& con, platform::ColourDisplay colour_display, int fg, int bg);
// The most common form: black on white (white on black).
inline void clear_plain_screen(platform::Console& con, platform::ColourDisplay colour_display) {
  clear_screen_in(con, colour_display, 0, 7);
}

}  // namespace velmar::ui
