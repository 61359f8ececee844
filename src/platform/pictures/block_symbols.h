// The block symbols the symbol form draws with, by their shape.
//
// Quarters: bit 0 top left, 1 top right, 2 bottom left, 3 bottom right.
// Every set of quarters has its symbol: the blank, the full block, the four
// halves, the two diagonals and the eight single and three-quarter
// quadrants. The halves, the blank and the full block are in code page 437.
//
// The other block elements (a quarter to seven eighths of the cell from one
// side) are drawn on libchafa's grid of 8 x 8 pixels a cell: ink(glyph)
// gives the pixels each covers, one byte a row, the leftmost pixel in bit 7.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace velmar::platform {

inline constexpr std::array<char32_t, 16> kQuarterBlocks = {
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};

// The symbol that covers the quarters `mask` (0-15).
constexpr char32_t quarter_block(int mask) { return kQuarterBlocks[static_cast<std::size_t>(mask & 15)]; }

// The quarters a quarter symbol covers; nothing for another character.
constexpr std::optional<int> quarters_of(char32_t glyph) {
  for (int mask = 0; mask < 16; ++mask) {
    if (kQuarterBlocks[static_cast<std::size_t>(mask)] == glyph) return mask;
  }
  return std::nullopt;
}

using CellInk = std::array<std::uint8_t, 8>;

// The pixels a block element (U+2580-U+259F) or the blank covers.
constexpr std::optional<CellInk> ink(char32_t glyph) {
  CellInk rows{};
  if (const auto q = quarters_of(glyph)) {
    for (int y = 0; y < 8; ++y) {
      const int half = y < 4 ? *q & 3 : *q >> 2;
      rows[static_cast<std::size_t>(y)] =
          static_cast<std::uint8_t>(((half & 1) ? 0xF0 : 0) | ((half & 2) ? 0x0F : 0));
    }
    return rows;
  }
  if (glyph >= U'\u2581' && glyph <= U'\u2587') {  // the lower n eighths
    const int n = static_cast<int>(glyph - U'\u2580');
    for (int y = 8 - n; y < 8; ++y) rows[static_cast<std::size_t>(y)] = 0xFF;
    return rows;
  }
  if (glyph >= U'\u2589' && glyph <= U'\u258F') {  // the left n eighths
    const int n = static_cast<int>(U'\u2590' - glyph);
    rows.fill(static_cast<std::uint8_t>(0xFF00 >> n));
    return rows;
  }
  if (glyph == U'\u2594') {  // the upper eighth
    rows[0] = 0xFF;
    return rows;
  }
  if (glyph == U'\u2595') {  // the right eighth
    rows.fill(0x01);
    return rows;
  }
  return std::nullopt;
}

// The quarters in which `rows` has any pixel set.
constexpr int quarters_touched(const CellInk& rows) {
  int mask = 0;
  for (int y = 0; y < 8; ++y) {
    const int base = y < 4 ? 0 : 2;
    if (rows[static_cast<std::size_t>(y)] & 0xF0) mask |= 1 << base;
    if (rows[static_cast<std::size_t>(y)] & 0x0F) mask |= 2 << base;
  }
  return mask;
}

constexpr CellInk inverse(CellInk rows) {
  for (auto& row : rows) row = static_cast<std::uint8_t>(~row);
  return rows;
}

}  // namespace velmar::platform
