#include "platform/terminal/screen_writer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/codepage/cp437.h"
#include "platform/terminal/screen_diff.h"

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace velmar::platform {

namespace {

// Colour value of the style after sgr0: the terminal's own colours, which
// differ from every colour the writer sets.
constexpr int kTerminalColour = -2;

// Changed stretches in other colours up to this long may be written after
// the stretches around them.
constexpr int kDeferAtMost = 4;

// Changed blank stretches at least this long are erased (ech) rather than
// written: the erase and the step over the stretch afterwards cost about as
// much.
constexpr int kEraseAtLeast = 10;

// Padding marks ("$<5>") removed: the bytes are written directly.
std::string without_padding(const char* value) {
  std::string out;
  if (value == nullptr) return out;
  for (const char* p = value; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string expand(const std::string& control, int a) {
  if (control.empty()) return {};
  return without_padding(tiparm(control.c_str(), a));
}

std::string expand(const std::string& control, int a, int b) {
  if (control.empty()) return {};
  return without_padding(tiparm(control.c_str(), a, b));
}

std::string repeat(const std::string& control, int times) {
  std::string out;
  if (control.empty()) return out;
  for (int i = 0; i < times; ++i) out += control;
  return out;
}

}  // namespace

std::string terminal_string(const char* name) {
  const char* value = tigetstr(name);
  // (char*)-1 is how the screen library says "not a string capability".
  if (value == reinterpret_cast<const char*>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
  return without_padding(value);
}

TerminalControls terminal_controls() {
  TerminalControls t;
  t.cursor_address = terminal_string("cup");
  t.column_address = terminal_string("hpa");
  t.row_address = terminal_string("vpa");
  t.right = terminal_string("cuf");
  t.left = terminal_string("cub");
  t.left1 = terminal_string("cub1");
  t.up = terminal_string("cuu");
  t.down = terminal_string("cud");
  t.carriage_return = terminal_string("cr");
  t.down1 = terminal_string("cud1");
  t.clear_to_end_of_line = terminal_string("el");
  t.clear_to_end_of_screen = terminal_string("ed");
  t.erase_characters = terminal_string("ech");
  t.erases_in_colour = tigetflag("bce") > 0;
  t.attributes_off = terminal_string("sgr0");
  t.bold = terminal_string("bold");
  t.blink = terminal_string("blink");
  t.reverse = terminal_string("rev");
  t.foreground = terminal_string("setaf");
  t.background = terminal_string("setab");
  if (t.foreground.empty() || t.background.empty()) {
    t.foreground = terminal_string("setf");
    t.background = terminal_string("setb");
    t.pc_colour_order = true;
  }
  t.auto_margins = tigetflag("am") > 0;
  t.margins_off = terminal_string("rmam");
  t.margins_on = terminal_string("smam");
  t.insert_on = terminal_string("smir");
  t.insert_off = terminal_string("rmir");
  t.insert_characters = terminal_string("ich");
  t.insert_character = terminal_string("ich1");
  t.acs_chars = terminal_string("acsc");
  t.acs_on = terminal_string("smacs");
  t.acs_off = terminal_string("rmacs");
  t.scroll_region = terminal_string("csr");
  t.scroll_forward = terminal_string("ind");
  t.scroll_forward_lines = terminal_string("indn");
  t.scroll_reverse = terminal_string("ri");
  t.scroll_reverse_lines = terminal_string("rin");
  return t;
}

ScreenWriter::ScreenWriter(TerminalControls controls, ColourModel model)
    : controls_(std::move(controls)),
      model_(model),
      cursor_address_length_(controls_.cursor_address, 2),
      column_address_length_(controls_.column_address, 1),
      row_address_length_(controls_.row_address, 1),
      right_length_(controls_.right, 1),
      left_length_(controls_.left, 1),
      up_length_(controls_.up, 1),
      down_length_(controls_.down, 1) {
  // Attributes that could not be turned off again are not used.
  if (controls_.attributes_off.empty()) controls_.bold = controls_.blink = controls_.reverse = {};
  if (controls_.foreground.empty() || controls_.background.empty()) model_ = ColourModel::none;
  for (std::size_t attr = 0; attr < styles_.size(); ++attr) {
    styles_[attr] = cell_style(static_cast<std::uint8_t>(attr), model_);
  }
}

const std::string& ScreenWriter::address_string(int r, int c) {
  for (const Address& a : addresses_) {
    if (a.row == r && a.col == c) return a.bytes;
  }
  Address& a = addresses_[next_address_];
  next_address_ = (next_address_ + 1) % addresses_.size();
  a = Address{r, c, expand(controls_.cursor_address, r, c)};
  return a.bytes;
}

const std::string& ScreenWriter::colour_string(bool foreground, int colour) {
  auto& strings = foreground ? foreground_strings_ : background_strings_;
  std::string& s = strings[static_cast<std::size_t>(colour & 15)];
  if (s.empty()) {
    s = expand(foreground ? controls_.foreground : controls_.background,
               controls_.pc_colour_order ? ansi_colour(colour) : colour);
  }
  return s;
}

void ScreenWriter::set_size(int width, int height) {
  width_ = width;
  height_ = height;
  forget();
}

void ScreenWriter::set_charset(Charset charset) {
  if (charset == Charset::acs && (controls_.acs_on.empty() || controls_.acs_off.empty())) {
    charset = Charset::ascii;
  }
  charset_ = charset;
  line_drawing_ = line_drawing_map(controls_.acs_chars);
  forget();
}

void ScreenWriter::forget() { state_ = State{}; }

// sgr0 often switches the line-drawing set off too (xterm's holds rmacs).
void ScreenWriter::after_attributes_off(State& state) const {
  if (!controls_.acs_off.empty() && controls_.attributes_off.find(controls_.acs_off) != std::string::npos) {
    state.line_drawing = false;
  }
}

namespace {

// The style as this terminal can show it: attributes it lacks are dropped.
CellStyle shown_style(CellStyle style, const TerminalControls& t) {
  style.bold = style.bold && !t.bold.empty();
  style.blink = style.blink && !t.blink.empty();
  style.reverse = style.reverse && !t.reverse.empty();
  return style;
}

// A cell in `want` looks the same when written with `now` set (colours
// the terminal does not show do not count).
bool looks_the_same(const CellStyle& now, const CellStyle& want) {
  return now.bold == want.bold && now.blink == want.blink && now.reverse == want.reverse &&
         (want.fg < 0 || now.fg == want.fg) && (want.bg < 0 || now.bg == want.bg);
}

}  // namespace

void ScreenWriter::set_style(std::string& out, const CellStyle& style) {
  const CellStyle want = shown_style(style, controls_);
  if (state_.style && looks_the_same(*state_.style, want)) return;
  CellStyle now = state_.style.value_or(CellStyle{});
  const bool turn_off = !state_.style || (now.bold && !want.bold) || (now.blink && !want.blink) ||
                        (now.reverse && !want.reverse);
  if (turn_off) {
    out += controls_.attributes_off;
    after_attributes_off(state_);
    now = CellStyle{kTerminalColour, kTerminalColour, false, false, false};
  }
  if (want.bold && !now.bold) out += controls_.bold;
  if (want.blink && !now.blink) out += controls_.blink;
  if (want.reverse && !now.reverse) out += controls_.reverse;
  auto colour = [&](bool foreground, int wanted, int& current) {
    if (wanted < 0 || wanted == current) return;
    out += colour_string(foreground, wanted);
    current = wanted;
  };
  colour(true, want.fg, now.fg);
  colour(false, want.bg, now.bg);
  now.bold = want.bold;
  now.blink = want.blink;
  now.reverse = want.reverse;
  state_.style = now;
}

void ScreenWriter::put_glyph(std::string& out, const Cell& cell, State& state) const {
  switch (charset_) {
    case Charset::utf8: cp437::append_utf8(out, cp437::to_unicode(cell.ch)); return;
    case Charset::ascii: out += ascii_stand_in(cell.ch); return;
    case Charset::acs: break;
  }
  const char letter = line_drawing_letter(cell.ch);
  const char drawn = letter ? line_drawing_[static_cast<unsigned char>(letter)] : '\0';
  if (drawn) {
    if (state.line_drawing != true) out += controls_.acs_on;
    state.line_drawing = true;
    out += drawn;
  } else {
    if (state.line_drawing != false) out += controls_.acs_off;
    state.line_drawing = false;
    out += ascii_stand_in(cell.ch);
  }
}

// Cells from..to-1 of row r can be written again instead of moving over
// them: they are in the colours and attributes set now.
bool ScreenWriter::can_rewrite(int r, int from, int to, const Page& page) const {
  if (!state_.style) return false;
  for (int c = from; c < to; ++c) {
    if (!looks_the_same(*state_.style, shown_style(styles_[page[r][c].attr], controls_))) return false;
  }
  return true;
}

namespace {

// The length of a control for a value: by arithmetic where its shape is
// known, else by expanding it; 0 when the terminal lacks it.
int cost(const std::string& control, const ControlLength& length, int a) {
  if (control.empty()) return 0;
  const int n = length.length(a);
  return n >= 0 ? n : static_cast<int>(expand(control, a).size());
}

}  // namespace

// NOLINTNEXTLINE(misc-no-recursion): once, from the start of the target row, which cannot recurse again
void ScreenWriter::move_to(std::string& out, int r, int c, const Page& page) {
  if (r == state_.row && c == state_.col) return;
  enum class Way : std::uint8_t { address, rewrite, right, left, left1, column, down, up, row, new_line };
  const TerminalControls& t = controls_;
  int best_length = cursor_address_length_.length(r, c);
  if (best_length < 0) best_length = static_cast<int>(expand(t.cursor_address, r, c).size());
  Way best = Way::address;
  auto consider = [&](Way way, int length) {
    if (length > 0 && length < best_length) {
      best = way;
      best_length = length;
    }
  };
  std::string cells;  // the cells written again, for Way::rewrite
  State after_cells;
  if (state_.row == r) {
    const int steps = c - state_.col;
    if (steps > 0) {
      // Each cell takes at least a byte: only a short stretch can win.
      if (steps < best_length && can_rewrite(r, state_.col, c, page)) {
        after_cells = state_;
        for (int i = state_.col; i < c; ++i) put_glyph(cells, page[r][i], after_cells);
        // Only where the character set stays as it is after them.
        if (after_cells.line_drawing == state_.line_drawing)
          consider(Way::rewrite, static_cast<int>(cells.size()));
      }
      consider(Way::right, cost(t.right, right_length_, steps));
    } else {
      consider(Way::left, cost(t.left, left_length_, -steps));
      consider(Way::left1, static_cast<int>(t.left1.size()) * -steps);
    }
    consider(Way::column, cost(t.column_address, column_address_length_, c));
  } else if (state_.row >= 0 && state_.col == c) {
    if (r > state_.row) {
      consider(Way::down, cost(t.down, down_length_, r - state_.row));
    } else {
      consider(Way::up, cost(t.up, up_length_, state_.row - r));
    }
    consider(Way::row, cost(t.row_address, row_address_length_, r));
  }
  // To the start of a row below, then along it. The line feeds are given
  // above the page's last row with the scroll region the whole screen, so
  // they never scroll; the carriage return first makes them land in the
  // first column whether or not the terminal adds a carriage return.
  std::string along;  // the way from the first column, for Way::new_line
  State after_along;
  if (state_.row >= 0 && r > state_.row && !t.carriage_return.empty() && !t.down1.empty()) {
    const int to_row_start = static_cast<int>(t.carriage_return.size() + t.down1.size() * (r - state_.row));
    if (to_row_start < best_length) {
      const State before = state_;
      state_.row = r;
      state_.col = 0;
      move_to(along, r, c, page);
      after_along = state_;
      state_ = before;
      consider(Way::new_line, to_row_start + static_cast<int>(along.size()));
    }
  }
  switch (best) {
    case Way::address: out += address_string(r, c); break;
    case Way::rewrite: out += cells; break;
    case Way::right: out += expand(t.right, c - state_.col); break;
    case Way::left: out += expand(t.left, state_.col - c); break;
    case Way::left1: out += repeat(t.left1, state_.col - c); break;
    case Way::column: out += expand(t.column_address, c); break;
    case Way::down: out += expand(t.down, r - state_.row); break;
    case Way::up: out += expand(t.up, state_.row - r); break;
    case Way::row: out += expand(t.row_address, r); break;
    case Way::new_line:
      out += t.carriage_return + repeat(t.down1, r - state_.row) + along;
      state_ = after_along;
      return;
  }
  state_.row = r;
  state_.col = c;
}

void ScreenWriter::put_cell(std::string& out, int r, int c, const Page& page) {
  if (r == height_ - 1 && c == width_ - 1 && controls_.auto_margins) {
    put_bottom_right(out, page);
    return;
  }
  move_to(out, r, c, page);
  set_style(out, styles_[page[r][c].attr]);
  put_glyph(out, page[r][c], state_);
  ++state_.col;
  // In the last column the cursor waits to wrap: its place is not certain.
  if (state_.col >= width_) state_.row = state_.col = -1;
}

// The terminal's bottom-right cell, on a terminal that would scroll when it
// is written: with the wrap turned off for it, or written one cell to the
// left and pushed into place by inserting the cell before it. A terminal
// that can do neither keeps what it shows there.
void ScreenWriter::put_bottom_right(std::string& out, const Page& page) {
  const int r = height_ - 1, c = width_ - 1;
  const Cell& corner = page[r][c];
  const TerminalControls& t = controls_;
  if (!t.margins_off.empty() && !t.margins_on.empty()) {
    move_to(out, r, c, page);
    set_style(out, styles_[corner.attr]);
    out += t.margins_off;
    put_glyph(out, corner, state_);
    out += t.margins_on;
  } else if ((!t.insert_on.empty() && !t.insert_off.empty()) || !t.insert_characters.empty() ||
             !t.insert_character.empty()) {
    const Cell& before = page[r][c - 1];
    move_to(out, r, c - 1, page);
    set_style(out, styles_[corner.attr]);
    put_glyph(out, corner, state_);
    state_.row = r;
    state_.col = c;
    move_to(out, r, c - 1, page);
    set_style(out, styles_[before.attr]);
    if (!t.insert_on.empty() && !t.insert_off.empty()) {
      out += t.insert_on;
      put_glyph(out, before, state_);
      out += t.insert_off;
    } else {
      out += t.insert_characters.empty() ? t.insert_character : expand(t.insert_characters, 1);
      put_glyph(out, before, state_);
    }
  }
  state_.row = state_.col = -1;
}

// A blank the terminal can erase to look like `like` (a blank too): erased
// cells take the background set and no attributes, which on a blank shows
// only as a difference of background or inverse.
bool ScreenWriter::can_erase(const Cell& cell, const Cell& like) const {
  if ((cell.ch != ' ' && cell.ch != 0) || (like.ch != ' ' && like.ch != 0)) return false;
  const CellStyle a = styles_[cell.attr], b = styles_[like.attr];
  if (a.reverse || b.reverse) return false;
  if (model_ == ColourModel::none) return true;
  return controls_.erases_in_colour && a.bg == b.bg;
}

// The first column of the stretch of erasable blanks that ends row r,
// kCols when the row ends in something else.
int ScreenWriter::blank_tail(const Page& page, int r) const {
  int c = kCols;
  while (c > 0 && can_erase(page[r][c - 1], page[r][kCols - 1])) --c;
  return c;
}

void ScreenWriter::write_cells(std::string& out, const std::vector<CellRun>& runs, const Page& page, int r,
                               int from, int to) {
  for (const CellRun& run : runs) {
    const int run_end = std::min(to, run.col - 1 + run.length);
    for (int c = std::max(from, run.col - 1); c < run_end; ++c) {
      if (!controls_.erase_characters.empty()) {
        int end = c;
        while (end < run_end && can_erase(page[r][end], page[r][c])) ++end;
        if (end - c >= kEraseAtLeast) {
          move_to(out, r, c, page);
          set_style(out, styles_[page[r][c].attr]);
          out += expand(controls_.erase_characters, end - c);  // the cursor stays
          c = end - 1;
          continue;
        }
      }
      put_cell(out, r, c, page);
    }
  }
}

// The changed cells of row r, one by one or, where the row ends in blanks
// and that is shorter, with its end erased.
void ScreenWriter::write_row(std::string& out, const std::vector<CellRun>& runs, const Page& page, int r) {
  const State start = state_;
  std::string cells;
  write_cells(cells, runs, page, r, 0, kCols);
  const int tail = width_ == kCols && !controls_.clear_to_end_of_line.empty() ? blank_tail(page, r) : kCols;
  const bool tail_changed = tail < kCols && runs.back().col - 1 + runs.back().length > tail;
  if (tail_changed) {
    const State after_cells = state_;
    state_ = start;
    std::string erased;
    write_cells(erased, runs, page, r, 0, tail);
    move_to(erased, r, tail, page);
    set_style(erased, styles_[page[r][tail].attr]);
    erased += controls_.clear_to_end_of_line;
    if (erased.size() < cells.size()) {
      out += erased;
      return;
    }
    state_ = after_cells;
  }
  out += cells;
}

// Rows r to the bottom, when all of them from some column of row r on are
// blanks of one background: with the screen's end erased if that is
// shorter. False (nothing written) when they are not.
bool ScreenWriter::erase_to_end_of_screen(std::string& out, const RowRuns& runs, const Page& page, int r) {
  if (width_ != kCols || height_ != kRows || controls_.clear_to_end_of_screen.empty()) return false;
  const int tail = blank_tail(page, r);
  if (tail == kCols) return false;
  const Cell& like = page[r][tail];
  for (int below = r + 1; below < kRows; ++below) {
    for (const Cell& cell : page[below]) {
      if (!can_erase(cell, like)) return false;
    }
  }
  const State start = state_;
  std::string rows;
  for (int row = r; row < kRows; ++row) {
    if (!runs[row].empty()) write_row(rows, runs[row], page, row);
  }
  const State after_rows = state_;
  state_ = start;
  std::string erased;
  write_cells(erased, runs[r], page, r, 0, tail);
  move_to(erased, r, tail, page);
  set_style(erased, styles_[like.attr]);
  erased += controls_.clear_to_end_of_screen;
  if (erased.size() < rows.size()) {
    out += erased;
  } else {
    state_ = after_rows;
    out += rows;
  }
  return true;
}

bool ScreenWriter::can_scroll(int lines) const {
  const TerminalControls& t = controls_;
  if (t.scroll_region.empty() || t.cursor_address.empty()) return false;
  return lines > 0 ? !t.scroll_forward.empty() || !t.scroll_forward_lines.empty()
                   : !t.scroll_reverse.empty() || !t.scroll_reverse_lines.empty();
}

// The region set, the cursor on its bottom row (top row) and the rows
// moved, then the whole screen the region again. Where the terminal is
// wider than the page, the rows that come in must be blank beyond the page
// in the terminal's own colours, as the screen was cleared: the attributes
// go off first. The cursor's place is unknown after a region is set.
std::string ScreenWriter::scroll(const Scroll& scroll, const Page& page) {
  const TerminalControls& t = controls_;
  std::string out;
  if (width_ > kCols) out += attributes_off();
  out += expand(t.scroll_region, scroll.top - 1, scroll.bottom - 1);
  state_.row = state_.col = -1;
  const bool up = scroll.lines > 0;
  const int rows = up ? scroll.lines : -scroll.lines;
  // Any column of the region's edge row will do.
  const int edge = up ? scroll.bottom - 1 : scroll.top - 1;
  if (!t.row_address.empty()) {
    out += expand(t.row_address, edge);
  } else {
    move_to(out, edge, 0, page);
  }
  const std::string& one = up ? t.scroll_forward : t.scroll_reverse;
  const std::string many = expand(up ? t.scroll_forward_lines : t.scroll_reverse_lines, rows);
  if (one.empty() || (!many.empty() && many.size() < one.size() * static_cast<std::size_t>(rows))) {
    out += many;
  } else {
    out += repeat(one, rows);
  }
  out += expand(t.scroll_region, 0, height_ - 1);
  state_.row = state_.col = -1;
  return out;
}

std::string ScreenWriter::update(const Page* shown, const Page& page, Scrolling scrolling) {
  if (!shown) return update(all_runs(), page);
  const std::optional<Scroll> found =
      scrolling == Scrolling::allowed ? find_scroll(*shown, page) : std::nullopt;
  if (!found || !can_scroll(found->lines)) return update(changed_runs(*shown, page), page);
  // Both ways from the same start; the shorter is sent.
  const State start = state_;
  std::string plain = update(changed_runs(*shown, page), page);
  const State after_plain = state_;
  state_ = start;
  std::string moved = scroll(*found, page);
  moved += update(runs_after_scroll(*shown, page, *found), page);
  if (moved.size() < plain.size()) return moved;
  state_ = after_plain;
  return plain;
}

std::string ScreenWriter::write_rows(const std::vector<CellRun>& changed, const Page& page) {
  RowRuns runs;
  for (const CellRun& run : changed) runs[run.row - 1].push_back(run);
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    if (runs[r].empty()) continue;
    if (erase_to_end_of_screen(out, runs, page, r)) break;
    write_row(out, runs[r], page, r);
  }
  return out;
}

// Short stretches in other colours between two stretches in the same ones
// (a scroll bar's cell between the rows of a panel): written in order, each
// costs two colour changes; written after the rest, only a cursor move.
// The order that costs fewer bytes is sent.
std::string ScreenWriter::update(const std::vector<CellRun>& changed, const Page& page) {
  auto look = [&](int row, int col) { return shown_style(styles_[page[row - 1][col - 1].attr], controls_); };
  auto one_look = [&](const CellRun& run) {
    for (int c = run.col + 1; c < run.col + run.length; ++c) {
      if (!looks_the_same(look(run.row, run.col), look(run.row, c))) return false;
    }
    return true;
  };
  std::vector<CellRun> first, later;
  for (std::size_t i = 0; i < changed.size(); ++i) {
    const CellRun& run = changed[i];
    bool defer = false;
    if (i > 0 && i + 1 < changed.size() && run.length <= kDeferAtMost && one_look(run)) {
      const CellRun& before = changed[i - 1];
      const CellStyle around = look(before.row, before.col + before.length - 1);
      const CellRun& after = changed[i + 1];
      defer = looks_the_same(around, look(after.row, after.col)) &&
              !looks_the_same(around, look(run.row, run.col));
    }
    (defer ? later : first).push_back(run);
  }
  if (later.empty()) return write_rows(changed, page);
  const State start = state_;
  std::string in_order = write_rows(changed, page);
  const State after_in_order = state_;
  state_ = start;
  std::string reordered = write_rows(first, page);
  reordered += write_rows(later, page);
  if (reordered.size() < in_order.size()) return reordered;
  state_ = after_in_order;
  return in_order;
}

std::string ScreenWriter::move_cursor(int row, int col, const Page& page) {
  std::string out;
  move_to(out, row - 1, col - 1, page);
  return out;
}

std::string ScreenWriter::attributes_off() {
  const bool off = state_.style && !state_.style->bold && !state_.style->blink && !state_.style->reverse &&
                   state_.style->fg == kTerminalColour && state_.style->bg == kTerminalColour;
  std::string out;
  if (!off) {
    state_.style = CellStyle{kTerminalColour, kTerminalColour, false, false, false};
    out = controls_.attributes_off;
    after_attributes_off(state_);
  }
  if (charset_ == Charset::acs && state_.line_drawing != false) {
    out += controls_.acs_off;
    state_.line_drawing = false;
  }
  return out;
}

}  // namespace velmar::platform
