// Places and rectangles on the screen, rows and columns counted from 1 and
// always in that order: the row first, as the console's locate takes them.
// Windows, dialogs and entry fields take a Box; written with its member
// names (Box{.row = 5, .col = 20, .width = 40, .height = 9}) a call says
// which number is which, and a swap of the two orders does not compile.
#pragma once

namespace velmar::platform {

// One cell's place.
struct Point {
  int row = 1;
  int col = 1;
  bool operator==(const Point&) const = default;
};

// A rectangle of cells: its top-left cell and its size.
struct Box {
  int row = 1;
  int col = 1;
  int width = 0;
  int height = 0;

  constexpr Point corner() const { return {row, col}; }
  constexpr int bottom() const { return row + height - 1; }  // its last row
  constexpr int right() const { return col + width - 1; }    // its last column
  // The box one cell smaller on every side.
  constexpr Box inside() const { return {row + 1, col + 1, width - 2, height - 2}; }
  bool operator==(const Box&) const = default;
};

}  // namespace velmar::platform
