// The Windows '95 mode screen.
#pragma once

#include <cstdint>

#include "platform/console.h"
#include "platform/keyboard.h"

namespace velmar::ui {

// Explains single-page mode; [TAB] toggles win95_mode, [ESC] returns.
void windows95_screen(platform::Console& con, platform::Keyboard& keys,
                      platform::ColourDisplay colour_display, bool& win95_mode);

}  // namespace velmar::ui
