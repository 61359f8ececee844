// Turns changes of the shown page into terminal control strings. It keeps
// track of where the terminal's cursor is and which colours and attributes
// are set, from one update to the next, so that a cell that changes costs
// little more than its character: a cursor move only where the cursor is not
// already in place (or a short step right or left, or a carriage return and
// line feed to a row below), a colour change only where the colours differ
// from the last cell written; a short stretch in other colours between two
// in the same ones is written after them where that is shorter. Blank
// stretches are erased rather than written where the terminal erases in the
// colours set and that is shorter. Rows that moved up or down (a reading
// scrolled) are moved by the terminal's scroll region where allowed and
// shorter.
//
// The control strings come from the terminal's description (TerminalControls);
// the writer itself is pure and tested without a terminal.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/control_length.h"
#include "platform/terminal/screen_diff.h"
#include "platform/terminal/screen_scroll.h"
#include "platform/terminal/terminal_style.h"

namespace velmar::platform {

// The terminfo strings the writer uses; "" where the terminal has none.
// Parameterised strings are in terminfo form (expanded with tiparm).
struct TerminalControls {
  std::string cursor_address;          // cup: row, column from 0
  std::string column_address;          // hpa: column from 0
  std::string row_address;             // vpa: row from 0
  std::string right;                   // cuf: cells
  std::string left;                    // cub: cells
  std::string left1;                   // cub1
  std::string up;                      // cuu: rows
  std::string down;                    // cud: rows
  std::string carriage_return;         // cr
  std::string down1;                   // cud1 (often a line feed)
  std::string clear_to_end_of_line;    // el
  std::string clear_to_end_of_screen;  // ed
  std::string erase_characters;        // ech: cells, the cursor stays
  bool erases_in_colour = false;       // bce: erased cells take the background set
  std::string attributes_off;          // sgr0
  std::string bold, blink, reverse;
  std::string foreground, background;   // setaf / setab, or setf / setb
  bool pc_colour_order = false;         // setf / setb: PC colour numbers
  bool auto_margins = false;            // am: writing the last column wraps
  std::string margins_off, margins_on;  // rmam / smam
  std::string insert_on, insert_off;    // smir / rmir
  std::string insert_characters;        // ich: count
  std::string insert_character;         // ich1
  std::string acs_chars;                // acsc
  std::string acs_on, acs_off;          // smacs / rmacs
  std::string scroll_region;            // csr: top row, bottom row from 0
  std::string scroll_forward;           // ind: at the region's bottom, up a row
  std::string scroll_forward_lines;     // indn: rows
  std::string scroll_reverse;           // ri: at the region's top, down a row
  std::string scroll_reverse_lines;     // rin: rows
};

// Whether an update may move rows with the terminal's scroll region: not
// while something the writer does not draw (a picture) is over the text.
enum class Scrolling : std::uint8_t { off, allowed };

// A string of the terminal whose description is loaded (after setupterm),
// "" when it has none. Padding marks ("$<5>") are removed: the bytes are
// written directly.
std::string terminal_string(const char* name);

// The controls of the terminal whose description is loaded.
TerminalControls terminal_controls();

class ScreenWriter {
 public:
  ScreenWriter(TerminalControls controls, ColourModel model);

  // The terminal's size, at least 80 x 25; the page is shown in its
  // top-left 25 x 80 cells.
  void set_size(int width, int height);

  // The characters the terminal takes (UTF-8 until set). Line drawing
  // without smacs / rmacs is drawn in ASCII.
  void set_charset(Charset charset);
  Charset charset() const { return charset_; }

  // Something else wrote to the terminal: cursor place and attributes are
  // unknown until the writer sets them again.
  void forget();

  // The bytes that turn the terminal's `shown` page into `page`; with
  // `shown` null every cell is sent (the screen was just cleared). With
  // scrolling allowed, rows that moved up or down are moved by the
  // terminal's scroll region (screen_scroll.h) where that costs fewer bytes
  // than writing them again.
  std::string update(const Page* shown, const Page& page, Scrolling scrolling = Scrolling::off);

  // The bytes that write the cells of `changed` (stretches in row order)
  // as `page` has them; the terminal shows every other cell as `page` does.
  std::string update(const std::vector<CellRun>& changed, const Page& page);

  // The bytes that put the cursor at row, col (from 1), "" when it is
  // there. `page` is what the terminal shows (a step right may rewrite cells).
  std::string move_cursor(int row, int col, const Page& page);

  // The bytes that turn every attribute and colour off, "" when they are off:
  // for clearing the screen or handing the terminal back to the shell.
  std::string attributes_off();

  // Where the cursor is (from 0; -1 while unknown) and the colours and
  // attributes set (none while unknown; colours the terminal's own after
  // sgr0 are kTerminalColour in the .cpp).
  struct State {
    int row = -1, col = -1;
    std::optional<CellStyle> style;
    std::optional<bool> line_drawing;  // the line-drawing set is switched on
    bool operator==(const State&) const = default;
  };

  // What the terminal was left in by the bytes written last. Bytes worked
  // out once and written again later (a blink phase) leave the terminal in
  // the state they left it in then: set_state tells the writer so.
  const State& state() const { return state_; }
  void set_state(const State& state) { state_ = state; }

 private:
  using RowRuns = std::array<std::vector<CellRun>, kRows>;
  std::string write_rows(const std::vector<CellRun>& changed, const Page& page);
  bool can_scroll(int lines) const;
  std::string scroll(const Scroll& scroll, const Page& page);
  void write_row(std::string& out, const std::vector<CellRun>& runs, const Page& page, int r);
  void write_cells(std::string& out, const std::vector<CellRun>& runs, const Page& page, int r, int from,
                   int to);
  bool erase_to_end_of_screen(std::string& out, const RowRuns& runs, const Page& page, int r);
  void put_cell(std::string& out, int r, int c, const Page& page);
  void put_bottom_right(std::string& out, const Page& page);
  void put_glyph(std::string& out, const Cell& cell, State& state) const;
  void after_attributes_off(State& state) const;
  void move_to(std::string& out, int r, int c, const Page& page);
  void set_style(std::string& out, const CellStyle& style);
  const std::string& colour_string(bool foreground, int colour);
  const std::string& address_string(int r, int c);
  bool can_rewrite(int r, int from, int to, const Page& page) const;
  bool can_erase(const Cell& cell, const Cell& like) const;
  int blank_tail(const Page& page, int r) const;

  TerminalControls controls_;
  ColourModel model_;
  Charset charset_ = Charset::utf8;
  // Worked out once: the colour strings (expanded on first use) and the
  // lengths of the cursor moves, so a move is chosen by arithmetic and
  // only the chosen one is expanded.
  std::array<std::string, 16> foreground_strings_, background_strings_;
  std::array<CellStyle, 256> styles_{};  // the look of each attribute byte
  // The last few cursor addresses: a blinking cell and the cursor's place
  // take the same two moves again and again.
  struct Address {
    int row = -1, col = -1;
    std::string bytes;
  };
  std::array<Address, 4> addresses_;
  std::size_t next_address_ = 0;
  ControlLength cursor_address_length_, column_address_length_, row_address_length_, right_length_,
      left_length_, up_length_, down_length_;
  LineDrawingMap line_drawing_{};
  int width_ = kCols, height_ = kRows;
  State state_;
};

}  // namespace velmar::platform
