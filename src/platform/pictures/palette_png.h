// A two-colour picture as a PNG file of one bit a pixel with a palette of
// its two colours: what the kitty graphics form sends. An 800 x 440 picture
// is 44,000 bytes before zlib and a few kilobytes after, where the same
// picture as RGBA is 1.4 MB to compress.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pictures/pictures.h"

namespace velmar::platform {

// bits: width x height bytes (0 or 1), row by row; pixel value n is drawn
// in colours[n]. zlib_level: 1 (fastest) to 9 (smallest).
std::string palette_png(const std::vector<std::uint8_t>& bits, int width, int height, const Rgb (&colours)[2],
                        int zlib_level);

}  // namespace velmar::platform
