// A PictureFrame in the forms a terminal shows, encoded by libchafa: sixel
// and kitty graphics images for terminals that draw pixels, and block and
// quadrant symbols for every other terminal. Pure functions: the bytes are
// tested without a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pictures/pictures.h"

namespace velmar::platform {

// The PC colour number (0-15) nearest to a colour.
int nearest_pc_colour(Rgb colour);

// One text cell of the symbol form: a character (Unicode) in PC colours.
struct SymbolCell {
  char32_t glyph = U' ';
  std::uint8_t fg = 7, bg = 0;
  bool operator==(const SymbolCell&) const = default;
};

// The frame as cols x rows symbol cells, row by row, each in the nearest PC
// colours of the frame's two. quadrants: the quadrant symbols too (Unicode
// terminals); otherwise only the blocks that code page 437 has (full, upper,
// lower, left and right half).
std::vector<SymbolCell> render_symbols(const PictureFrame& frame, int cols, int rows, bool quadrants);

// A sixel image of the frame filling cols x rows cells of cell_width x
// cell_height pixels (the height rounded down to whole sixel bands), from
// the cursor's cell.
std::string render_sixel(const PictureFrame& frame, int cols, int rows, int cell_width, int cell_height);

// A kitty graphics image of the frame (transmitted and placed at the
// cursor over cols x rows cells, under the text, as image `id`; the
// payload zlib-compressed), and the command that deletes it again.
std::string render_kitty(const PictureFrame& frame, int cols, int rows, int cell_width, int cell_height,
                         unsigned id);
std::string delete_kitty(unsigned id);

}  // namespace velmar::platform
