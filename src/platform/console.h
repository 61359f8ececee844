// The text console: four pages of 25 x 80 cells, each a code page 437
// character and an attribute byte (background * 16 + foreground, bit 7 =
// blink), a cursor, a print region and the active and visible page.
//
// Console is the screen model itself; it knows nothing of terminals. The
// keyboard shows the visible page when it is about to wait, and when asked
// to before a step that may block (Keyboard::present): a Terminal sends it
// to the real terminal, while the test keyboards (ScriptedKeyboard,
// WatchingKeyboard) show nothing or only note it. So every screen routine
// draws into this model only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pictures/pictures.h"

namespace velmar::platform {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr int kPages = 4;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

using Page = std::array<std::array<Cell, kCols>, kRows>;

// Attribute byte from colour numbers: foreground 0-31 (16-31 blink), background 0-7.
constexpr std::uint8_t make_attr(int fg, int bg) {
  return static_cast<std::uint8_t>(((fg & 16) << 3) | ((bg & 7) << 4) | (fg & 15));
}

// Whether the screen shows colours or only black and white. Every screen
// picks its colours from it and draws no shadows in black and white.
enum class ColourDisplay : std::uint8_t { monochrome, colour };

constexpr bool is_colour(ColourDisplay display) { return display == ColourDisplay::colour; }

class Console {
 public:
  // single_page: the display has no spare pages, so set_pages to any page
  // other than 0 fails (the start-up probe then selects single-page mode).
  explicit Console(bool single_page = false);

  // Colours. fg 0-31 (16-31 blinking), bg 0-7 (higher values use bg & 7).
  void set_colour(int fg, int bg);
  void set_foreground(int fg);
  void set_background(int bg);
  void set_border(int border);
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  std::uint8_t attr() const { return make_attr(fg_, bg_); }

  // Cursor; rows and columns from 1. Out-of-range values are clamped.
  void locate(int row, int col);
  void show_cursor(bool visible);
  void set_cursor_shape(int start, int stop);
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_start() const { return shape_start_; }
  int cursor_stop() const { return shape_stop_; }

  // Printing on the active page, code page 437 bytes. Bytes 28-31 move the
  // cursor right, left, up and down without writing. Printing past column 80
  // wraps to the next row; a new row below the print region scrolls it.
  void print(std::string_view cp437);
  // print, then go to column 1 of the next row (scrolling at the bottom).
  void print_line(std::string_view cp437 = {});
  // Convenience: locate then print.
  void print_at(int row, int col, std::string_view cp437);

  // Print region (rows top..bottom); clear and the line feed use it.
  void set_print_region(int top, int bottom);
  void reset_print_region();
  int region_top() const { return top_; }
  int region_bottom() const { return bottom_; }

  // Fill the print region of the active page with blanks in the current
  // colours; cursor to its top-left cell.
  void clear();

  // Pages. set_pages fails (returns false, nothing changes) when a page other
  // than 0 is asked for on a single-page console.
  bool set_pages(int active, int visible);
  int active_page() const { return active_; }
  int visible_page() const { return visible_; }
  bool copy_page(int from, int to);

  // Read back a cell of the active page.
  std::uint8_t cell_char(int row, int col) const;
  std::uint8_t cell_attr(int row, int col) const;
  // Write one cell of the active page without moving the cursor.
  void put_cell(int row, int col, std::uint8_t ch, std::uint8_t attr);

  const Page& page(int n) const { return pages_[n]; }
  const Page& visible() const { return pages_[visible_]; }

  // Beeps are counted; a Terminal sounds them when it presents the page.
  void beep() { ++beeps_; }
  unsigned long beep_count() const { return beeps_; }

  // 3 = colour text mode, 7 = monochrome; set by the program from its options.
  int video_mode() const { return video_mode_; }
  void set_video_mode(int mode) { video_mode_ = mode; }

  // Incremented whenever anything visible may have changed; a Terminal uses
  // it to send nothing when nothing did.
  unsigned long generation() const { return generation_; }

  // The picture shown over the text, and what the display can show.
  PictureLayer& pictures() { return pictures_; }
  const PictureLayer& pictures() const { return pictures_; }

 private:
  void put_char(std::uint8_t ch);
  void line_feed();
  void scroll_region();
  Page& active() { return pages_[active_]; }

  std::array<Page, kPages> pages_{};
  bool single_page_;
  int fg_ = 7, bg_ = 0, border_ = 0;
  int row_ = 1, col_ = 1;
  bool pending_wrap_ = false;
  bool cursor_visible_ = true;
  int shape_start_ = 7, shape_stop_ = 7;
  int top_ = 1, bottom_ = kRows;
  int active_ = 0, visible_ = 0;
  int video_mode_ = 3;
  unsigned long beeps_ = 0;
  unsigned long generation_ = 0;
  PictureLayer pictures_;
};

}  // namespace velmar::platform
