// A two-colour picture scaled to another size so that its thin lines stay.
//
// Sampling the nearest pixel drops every line that falls between two
// samples: shrinking the picture screen's canvas to an xterm's 480 pixels
// lost the right and bottom lines of its nested border. Here an axis that
// shrinks ORs the pixels it folds together (a pixel is drawn when any
// pixel under it is drawn); an axis that grows repeats the nearest pixel.
// Drawn is 1: the picture's lines, the border.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pictures/pictures.h"

namespace velmar::platform {

// The frame's bits as width x height bytes (0 or 1), row by row.
std::vector<std::uint8_t> two_colour_scale(const PictureFrame& frame, int width, int height);

}  // namespace velmar::platform
