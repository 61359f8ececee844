/*
 * Checks which of the sixteen PC colours is nearest to an RGB value, with some of them excluded in
 * the later cases: dark grey 40,40,40 gives 0, but 8 once 0 is taken.
 */
#include "platform/pictures/pc_colours.h"

#include <gtest/gtest.h>

namespace velmar::platform {
namespace {

TEST(PcColours, NearestAndNearestLeftOver) {
  const struct {
    Rgb rgb;
    std::initializer_list<int> excluded;
    int pc;
  } cases[] = {
      {{0, 0, 0}, {}, 0},
      {{255, 255, 255}, {}, 15},
      {{0, 0, 255}, {}, 1},
      {{90, 90, 255}, {}, 9},
      {{170, 170, 170}, {}, 7},
      {{160, 170, 40}, {}, 6},
      {{40, 40, 40}, {}, 0},
      {{0, 40, 0}, {}, 0},
      {{200, 200, 200}, {}, 7},
      {{40, 40, 40}, {0}, 8},
      {{40, 40, 40}, {0, 15}, 8},
      {{162, 162, 0}, {6, 7}, 8},
      {{255, 255, 255}, {15, 7}, 14},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nearest_pc_colour(c.rgb, c.excluded), c.pc)
        << int(c.rgb.r) << "," << int(c.rgb.g) << "," << int(c.rgb.b);
  }
  // Holds only while no two of the sixteen colours share an RGB value.
  for (int n = 0; n < 16; ++n) EXPECT_EQ(nearest_pc_colour(pc_colour_rgb(n)), n);
}

}  // namespace
}  // namespace velmar::platform
