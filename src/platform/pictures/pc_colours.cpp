/*
 * Converts between colours and PC colour numbers through one fixed table. The position in the
 * table is the colour number, so its order must not change. One function searches the table for
 * the smallest weighted squared distance, the other indexes it directly.
 */
#include "platform/pictures/pc_colours.h"

#include <algorithm>
#include <array>

namespace velmar::platform {

namespace {

// The 16 colours of the PC's text mode, by PC colour number.
constexpr std::array<Rgb, 16> kPcColours = {{{0, 0, 0},
                                             {0, 0, 170},
                                             {0, 170, 0},
                                             {0, 170, 170},
                                             {170, 0, 0},
                                             {170, 0, 170},
                                             {170, 85, 0},
                                             {170, 170, 170},
                                             {85, 85, 85},
                                             {85, 85, 255},
                                             {85, 255, 85},
                                             {85, 255, 255},
                                             {255, 85, 85},
                                             {255, 85, 255},
                                             {255, 255, 85},
                                             {255, 255, 255}}};

}  // namespace

int nearest_pc_colour(Rgb colour, std::initializer_list<int> excluded) {
  int best = 0;
  // Negative means no candidate yet, so the first number not excluded is taken whatever its
  // distance.
  long best_distance = -1;
  for (int i = 0; i < 16; ++i) {
    if (std::find(excluded.begin(), excluded.end(), i) != excluded.end()) continue;
    const Rgb& c = kPcColours[static_cast<std::size_t>(i)];
    const long dr = c.r - colour.r, dg = c.g - colour.g, db = c.b - colour.b;
    // Weighted as the eye sees the differences: green most, blue least.
    const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    // Strictly less, so a tie keeps the lower number: (0, 0, 85) is 14450 from both 0 and 1 and
    // gives 0.
    if (best_distance < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

// The mask keeps the index inside the table for negative numbers too: 16 gives 0, -1 gives 15.
Rgb pc_colour_rgb(int n) { return kPcColours[static_cast<std::size_t>(n & 15)]; }

}  // namespace velmar::platform
