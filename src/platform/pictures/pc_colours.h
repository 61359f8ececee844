// The 16 colours of the PC's text mode as the symbol form of a picture
// draws with them: a colour's nearest PC colour, and a PC colour's RGB.
#pragma once

#include <initializer_list>

#include "platform/pictures/pictures.h"

namespace velmar::platform {

// The PC colour number (0-15) nearest to a colour, leaving out the numbers
// in `excluded` (when all 16 are left out: 0).
int nearest_pc_colour(Rgb colour, std::initializer_list<int> excluded = {});

// The colour of PC colour number n (0-15; others are taken modulo 16).
Rgb pc_colour_rgb(int n);

}  // namespace velmar::platform
