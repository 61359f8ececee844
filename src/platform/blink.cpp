/*
 * Derives the blink phase from the given time alone and keeps no state between calls. Time is cut
 * into half periods, and an even count means the text is shown.
 */
#include "platform/blink.h"

#include <cmath>

namespace velmar::platform::blink {

namespace {
constexpr std::uint8_t kBlinkBit = 0x80;
}

bool has_blinking(const Page& page) {
  for (const auto& row : page) {
    for (const Cell& cell : row) {
      if (cell.attr & kBlinkBit) return true;
    }
  }
  return false;
}

bool text_shown(double now) { return std::fmod(std::floor(now / kHalfPeriod), 2.0) == 0.0; }

double next_change(double now) {
  // At 0.3 the floor is 1, a hidden phase, and the next change comes at 2 * 0.267 = 0.534.
  const double next = (std::floor(now / kHalfPeriod) + 1.0) * kHalfPeriod;
  // Rounding may put `next` on `now` itself; the change is then one step on.
  return next > now ? next : next + kHalfPeriod;
}

Page shown_page(const Page& page, bool text_shown) {
  Page out = page;
  for (auto& row : out) {
    for (Cell& cell : row) {
      if (!(cell.attr & kBlinkBit)) continue;
      cell.attr = static_cast<std::uint8_t>(cell.attr & ~kBlinkBit);
      if (!text_shown) cell.ch = ' ';
    }
  }
  return out;
}

}  // namespace velmar::platform::blink
