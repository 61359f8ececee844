// A PictureFrame in the forms a terminal shows: sixel images (libchafa),
// kitty graphics images (a two-colour PNG) and block and quadrant symbols
// (libchafa) for every other terminal. Pure functions: the bytes are tested
// without a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pictures/pictures.h"

namespace velmar::platform {

// The symbols a terminal's font is trusted to have.
enum class SymbolSet : std::uint8_t {
  halves,     // code page 437's blocks: blank, full, upper, lower, left and right half
  quadrants,  // the halves and the quadrants: every cell can swap its two colours
  blocks,     // Unicode's block elements: the quadrants and the blocks of a
              // quarter to three quarters of the cell from one side
};

// One text cell of the symbol form: a character (Unicode) in PC colours.
struct SymbolCell {
  char32_t glyph = U' ';
  std::uint8_t fg = 7, bg = 0;
  bool operator==(const SymbolCell&) const = default;
};

// The frame as cols x rows symbol cells, row by row, in the nearest PC
// colours of the frame's two. libchafa picks the symbol of `symbols` that
// is nearest to each cell's part of the frame (scaled with its thin lines
// kept, two_colour_scale.h), but a cell whose quarter holds a set pixel
// never shows that quarter blank: where libchafa's symbol would, the
// quadrant symbol of the set quarters is taken. The quarter symbols draw
// the set pixels in the foreground (colours[1]) on colours[0]; the other
// blocks have either colour in front.
std::vector<SymbolCell> render_symbols(const PictureFrame& frame, int cols, int rows, SymbolSet symbols);

// A sixel image of the frame filling cols x rows cells of cell_width x
// cell_height pixels (the height rounded down to whole sixel bands), from
// the cursor's cell.
std::string render_sixel(const PictureFrame& frame, int cols, int rows, int cell_width, int cell_height);

// A kitty graphics image of the frame (transmitted and placed at the
// cursor over cols x rows cells, over the text, as image `id`; a PNG of
// one bit a pixel and a palette of the frame's two colours), and the
// command that deletes it again.
std::string render_kitty(const PictureFrame& frame, int cols, int rows, int cell_width, int cell_height,
                         unsigned id);
std::string delete_kitty(unsigned id);

}  // namespace velmar::platform
