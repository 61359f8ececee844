// Drawing and input primitives used by nearly every screen: the double-line
// box, the shadowed window, the masked (password) entry. The colours of a
// screen are in ui/screen_colours.h.
#pragma once

#include <string>

#include "platform/box.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace velmar::ui {

// The double-line frame on the edge of box; the cells inside are left alone.
void draw_double_box(platform::Console& con, platform::Box box);

// box filled in window_bg, with a dark grey shadow one column to its right
// and half a row under it on under_bg, the colour around the window. The
// cursor is left on the box's corner, the foreground at dark grey.
void draw_shadow_window(platform::Console& con, platform::Box box, int window_bg, int under_bg = 7);

// The framed window most screens use: on colour, a shadow window in window_bg
// with bright white text after it; in both modes a double box one column in
// and two columns narrower.
void draw_framed_window(platform::Console& con, platform::ColourDisplay colour_display, platform::Box box,
                        int window_bg, int under_bg = 7);

// Up to 8 characters, echoed as '*', upper case, in the 8 cells from field;
// returns on Enter only.
std::string read_masked_entry(platform::Console& con, platform::Keyboard& keys,
                              platform::ColourDisplay colour_display, platform::Point field, int field_bg);

// Numeric value of a key text as a single digit key: '0'..'9' -> 0..9,
// anything else -> -1.
int digit_value(const std::string& key);

}  // namespace velmar::ui
