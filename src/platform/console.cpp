#include "platform/console.h"

#include <algorithm>

namespace velmar::platform {

namespace {
bool valid_page(int page) { return page >= 0 && page < kPages; }
bool inside(int row, int col) { return row >= 1 && row <= kRows && col >= 1 && col <= kCols; }
}  // namespace

Console::Console(bool single_page) : single_page_(single_page) {}

void Console::set_colour(int fg, int bg) {
  fg_ = fg & 31;
  bg_ = bg & 7;
}

void Console::set_foreground(int fg) { fg_ = fg & 31; }
void Console::set_background(int bg) { bg_ = bg & 7; }
// The border is not part of the cells; it is kept for completeness only.
void Console::set_border(int border) { border_ = border; }

void Console::locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
  pending_wrap_ = false;
  ++generation_;
}

void Console::show_cursor(bool visible) {
  cursor_visible_ = visible;
  ++generation_;
}

void Console::set_cursor_shape(int start, int stop) {
  shape_start_ = start;
  shape_stop_ = stop;
  ++generation_;
}

// After a character in column 80 the cursor stays there with a wrap pending;
// the next character (or line feed) goes to column 1 of the next row. So a
// full 80-column line followed by a line feed advances one row, not two, and
// a character in the bottom-right cell does not scroll the screen.
void Console::put_char(std::uint8_t ch) {
  switch (ch) {
    case 28:  // cursor right
      pending_wrap_ = false;
      col_ = std::min(col_ + 1, kCols);
      return;
    case 29:  // cursor left
      pending_wrap_ = false;
      col_ = std::max(col_ - 1, 1);
      return;
    case 30:  // cursor up
      pending_wrap_ = false;
      row_ = std::max(row_ - 1, 1);
      return;
    case 31:  // cursor down
      pending_wrap_ = false;
      row_ = std::min(row_ + 1, kRows);
      return;
    default: break;
  }
  if (pending_wrap_) {
    pending_wrap_ = false;
    col_ = 1;
    line_feed();
  }
  active()[row_ - 1][col_ - 1] = Cell{ch, attr()};
  if (col_ == kCols) {
    pending_wrap_ = true;
  } else {
    ++col_;
  }
}

// Down one row; at the bottom of the print region the region scrolls. Below
// the region (the cursor was put there) the cursor just moves down, and on
// the last screen row it stays.
void Console::line_feed() {
  if (row_ == bottom_) {
    scroll_region();
  } else if (row_ < kRows) {
    ++row_;
  }
}

void Console::scroll_region() {
  Page& p = active();
  for (int r = top_; r < bottom_; ++r) p[r - 1] = p[r];
  p[bottom_ - 1].fill(Cell{' ', attr()});
}

void Console::print(std::string_view cp437) {
  for (char c : cp437) put_char(static_cast<std::uint8_t>(c));
  ++generation_;
}

void Console::print_line(std::string_view cp437) {
  print(cp437);
  pending_wrap_ = false;
  col_ = 1;
  line_feed();
}

void Console::print_at(int row, int col, std::string_view cp437) {
  locate(row, col);
  print(cp437);
}

void Console::set_print_region(int top, int bottom) {
  top = std::clamp(top, 1, kRows);
  bottom = std::clamp(bottom, 1, kRows);
  if (top > bottom) std::swap(top, bottom);
  top_ = top;
  bottom_ = bottom;
}

void Console::reset_print_region() {
  top_ = 1;
  bottom_ = kRows;
}

void Console::clear() {
  Page& p = active();
  for (int r = top_; r <= bottom_; ++r) p[r - 1].fill(Cell{' ', attr()});
  row_ = top_;
  col_ = 1;
  pending_wrap_ = false;
  ++generation_;
}

bool Console::set_pages(int active, int visible) {
  if (!valid_page(active) || !valid_page(visible)) return false;
  if (single_page_ && (active != 0 || visible != 0)) return false;
  active_ = active;
  visible_ = visible;
  ++generation_;
  return true;
}

bool Console::copy_page(int from, int to) {
  if (!valid_page(from) || !valid_page(to)) return false;
  if (single_page_ && (from != 0 || to != 0)) return false;
  pages_[to] = pages_[from];
  ++generation_;
  return true;
}

std::uint8_t Console::cell_char(int row, int col) const {
  return inside(row, col) ? pages_[active_][row - 1][col - 1].ch : 0;
}

std::uint8_t Console::cell_attr(int row, int col) const {
  return inside(row, col) ? pages_[active_][row - 1][col - 1].attr : 0;
}

void Console::put_cell(int row, int col, std::uint8_t ch, std::uint8_t attr) {
  if (!inside(row, col)) return;
  active()[row - 1][col - 1] = Cell{ch, attr};
  ++generation_;
}

}  // namespace velmar::platform
