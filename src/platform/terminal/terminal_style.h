// How the PC's screen attributes and cursor shapes look on a terminal:
// colour numbers, bold, blink and reverse, and the cursor.
// Pure functions, so the mapping is tested without a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmar::platform {

// What the terminal can show.
enum class ColourModel {
  none,     // no colours: bold, reverse and blink only
  eight,    // 8 colours: bright foregrounds are drawn bold
  sixteen,  // 16 or more colours and enough pairs for every combination
};

ColourModel colour_model(bool has_colours, int colours, int pairs);

// The ANSI colour number (0 black, 1 red, 2 green, 3 yellow, 4 blue...) of a
// PC colour number 0-15: the PC has blue in bit 0 and red in bit 2.
int ansi_colour(int pc_colour);

// How a cell is drawn: terminal colour numbers (ANSI order, -1 when the
// terminal shows no colours) and the attributes.
struct CellStyle {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

// The look of a cell with this attribute byte (background * 16 + foreground,
// bit 7 blink).
CellStyle cell_style(std::uint8_t attr, ColourModel model);

enum class CursorLook { hidden, underline, block };

// The PC cursor's scan lines (0 top to 7 bottom): a start past line 7 or
// after the stop hides it, a shape of four or more lines is a block, anything
// thinner an underline.
CursorLook cursor_look(bool visible, int start, int stop);

// The notice shown while the terminal is smaller than 80 x 25, centred on a
// width x height terminal, as rows (from 0) with their starting column.
struct NoticeLine {
  int row;
  int col;
  std::string text;
  bool operator==(const NoticeLine&) const = default;
};
std::vector<NoticeLine> small_window_notice(int width, int height);

}  // namespace velmar::platform
