// The block symbols of the symbol form by the quarters of the cell they
// cover in their foreground: bit 0 top left, 1 top right, 2 bottom left,
// 3 bottom right. Every set of quarters has one: the blank, the full block,
// the four halves, the two diagonals and the eight single and three-quarter
// quadrants. The halves, the blank and the full block are in code page 437.
#pragma once

#include <array>
#include <optional>

namespace velmar::platform {

inline constexpr std::array<char32_t, 16> kQuarterBlocks = {
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};

// The symbol that covers the quarters `mask` (0-15).
constexpr char32_t quarter_block(int mask) { return kQuarterBlocks[static_cast<std::size_t>(mask & 15)]; }

// The quarters a block symbol covers; nothing for another character.
constexpr std::optional<int> quarters_of(char32_t glyph) {
  for (int mask = 0; mask < 16; ++mask) {
    if (kQuarterBlocks[static_cast<std::size_t>(mask)] == glyph) return mask;
  }
  return std::nullopt;
}

}  // namespace velmar::platform
