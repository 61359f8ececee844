// Blinking cells, drawn by the program itself. Many terminals (xterm and
// PuTTY by default) never blink text, and in black and white a blinking
// label may be the only mark a screen has. So the terminal backend does not
// send the blink attribute: it shows blinking cells alternately with their
// text and as blanks in their background, at the PC's rate, and sends only
// those cells at each change.
#pragma once

#include "platform/console.h"

namespace velmar::platform::blink {

// Half a period of the PC's blink (about 1.9 Hz): text shown, then hidden,
// this long each.
inline constexpr double kHalfPeriod = 0.267;

// Whether any cell of the page has the blink bit (bit 7 of its attribute).
bool has_blinking(const Page& page);

// Whether blinking cells show their text at `now` (seconds on a steady
// clock): on in the first half of each period, off in the second.
bool text_shown(double now);

// The first time after `now` at which text_shown changes.
double next_change(double now);

// The page as the terminal is to show it in this phase: the blink bits
// cleared, and while the text is hidden each blinking cell a blank.
Page shown_page(const Page& page, bool text_shown);

}  // namespace velmar::platform::blink
