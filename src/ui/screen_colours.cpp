/*
 * Selects a screen's colours, falling back to 7/0 on monochrome.
 */
#include "ui/screen_colours.h"

namespace velmar::ui {

void set_screen_colours(platform::Console& con, platform::ColourDisplay colour_display, int fg, int bg) {
  if (is_colour(colour_display)) {
    con.set_colour(fg, bg);
  } else {
    con.set_colour(7, 0);
  }
}

void clear_screen_in(platform::Console& con, platform::ColourDisplay colour_display, int fg, int bg) {
  // Colours are selected before clearing, so the blanks take them.
  set_colours(con, colour_display, fg, bg, 7, 0);
  con.reset_print_region();
  con.clear();
}

}  // namespace velmar::ui
