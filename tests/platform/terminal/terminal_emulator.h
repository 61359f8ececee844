// A small terminal emulator for tests of the screen writer: it plays the
// control sequences of the terminals in known_terminals.h on a grid of
// cells, so that a test can compare what a terminal would show with the
// page the writer was given.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/codepage/cp437.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_style.h"

namespace velmar::platform::testing {

// What a terminal cell shows.
struct Shown {
  char32_t ch = U' ';
  int fg = -1, bg = -1;  // -1: the terminal's own colour
  bool bold = false, blink = false, reverse = false;
  bool line_drawing = false;  // ch was written in the line-drawing set (ESC ( 0)
  bool operator==(const Shown&) const = default;
};

// An ANSI terminal. With `pending_wrap` (xenl) a character in the last
// column leaves the cursor there until the next character; without it the
// cursor wraps at once and the bottom row of the scroll region scrolls the
// region up. Erased cells, and the rows a scroll brings in, take the
// background set only with `erases_in_colour` (bce). Line feeds add no
// carriage return (the program turns ONLCR off).
class Emulator {
 public:
  Emulator(int width, int height, bool pending_wrap, bool erases_in_colour)
      : width_(width),
        height_(height),
        pending_wrap_(pending_wrap),
        bce_(erases_in_colour),
        grid_(static_cast<std::size_t>(height), std::vector<Shown>(static_cast<std::size_t>(width))) {}

  void play(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        i = escape(bytes, i + 1);
      } else if (b == '\b') {
        if (col_ > 0) --col_;
        wrap_next_ = false;
        ++i;
      } else if (b == 0x0f || b == 0x0e) {
        ++i;  // character set shifts
      } else if (b == '\r') {
        col_ = 0;
        wrap_next_ = false;
        ++i;
      } else if (b == '\n') {  // a line feed only: no carriage return is added
        wrap_next_ = false;
        line_feed();
        ++i;
      } else if (b < 0x20) {
        fail("control byte " + std::to_string(b));
        ++i;
      } else {
        std::size_t length = 1;
        const auto ch = cp437::decode_utf8(bytes, i, length);
        if (ch)
          put(*ch);
        else
          fail("a byte that is not UTF-8");
        i += length;
      }
    }
  }

  const Shown& at(int r, int c) const { return grid_[r][c]; }
  // What the emulator met that none of its terminals does; empty when the
  // bytes were all understood.
  const std::vector<std::string>& problems() const { return problems_; }
  int row() const { return row_; }
  int col() const { return col_; }
  // The scroll region is the whole screen.
  bool whole_region() const { return top_ == 0 && bottom_ == height_ - 1; }

 private:
  std::size_t escape(const std::string& s, std::size_t i) {
    if (i < s.size() && s[i] == '(') {  // designate G0: 0 line drawing, B ASCII
      line_drawing_ = i + 1 < s.size() && s[i + 1] == '0';
      return i + 2;
    }
    if (i < s.size() && s[i] == 'M') {  // reverse index
      wrap_next_ = false;
      if (row_ == top_)
        scroll_down(1);
      else if (row_ > 0)
        --row_;
      return i + 1;
    }
    if (i >= s.size() || s[i] != '[') {
      fail("an escape that is not a control sequence");
      return i;
    }
    ++i;
    const bool private_mode = i < s.size() && s[i] == '?';
    if (private_mode) ++i;
    std::vector<int> params{0};
    for (; i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == ';'); ++i) {
      if (s[i] == ';')
        params.push_back(0);
      else
        params.back() = std::min(params.back() * 10 + (s[i] - '0'), 99999);
    }
    if (i >= s.size()) {
      fail("a control sequence cut short");
      return i;
    }
    const char final = s[i];
    const int n = std::max(1, params[0]);
    if (final != 'm' && final != 'h' && final != 'l') wrap_next_ = false;
    switch (final) {
      case 'H':
        row_ = std::max(1, params[0]) - 1;
        col_ = params.size() > 1 ? std::max(1, params[1]) - 1 : 0;
        break;
      case 'G': col_ = n - 1; break;
      case 'd': row_ = n - 1; break;
      case 'A': row_ = std::max(0, row_ - n); break;
      case 'B': row_ = std::min(height_ - 1, row_ + n); break;
      case 'C': col_ = std::min(width_ - 1, col_ + n); break;
      case 'D': col_ = std::max(0, col_ - n); break;
      case '@': {
        auto& line = grid_[row_];
        for (int k = 0; k < n; ++k) {
          line.insert(line.begin() + col_, Shown{U' ', pen_.fg, pen_.bg});
          line.pop_back();
        }
        break;
      }
      case 'h':
      case 'l':
        if (private_mode && params[0] == 7)
          autowrap_ = final == 'h';
        else if (!private_mode && params[0] == 4)
          insert_ = final == 'h';
        else
          fail("mode " + std::to_string(params[0]));
        break;
      case 'm': sgr(params); break;
      case 'r': {  // the scroll region; the cursor goes home
        const int top = std::max(1, params[0]) - 1;
        const int bottom = params.size() > 1 && params[1] > 0 ? params[1] - 1 : height_ - 1;
        if (top < bottom && bottom < height_) {
          top_ = top;
          bottom_ = bottom;
        } else {
          fail("a scroll region that is none");
        }
        row_ = col_ = 0;
        break;
      }
      case 'S': scroll_up(n); break;
      case 'T': scroll_down(n); break;
      case 'K': erase(row_, col_, width_); break;
      case 'X': erase(row_, col_, std::min(width_, col_ + n)); break;
      case 'J':
        erase(row_, col_, width_);
        for (int r = row_ + 1; r < height_; ++r) erase(r, 0, width_);
        break;
      default: fail(std::string("a sequence ending in ") + final);
    }
    if (row_ >= height_ || col_ >= width_) {
      fail("the cursor sent off the screen");
      row_ = std::min(row_, height_ - 1);
      col_ = std::min(col_, width_ - 1);
    }
    return i + 1;
  }

  void sgr(const std::vector<int>& p) {
    for (std::size_t k = 0; k < p.size(); ++k) {
      const int c = p[k];
      if (c == 0)
        pen_ = Shown{};
      else if (c == 1)
        pen_.bold = true;
      else if (c == 5)
        pen_.blink = true;
      else if (c == 7)
        pen_.reverse = true;
      else if (c >= 30 && c <= 37)
        pen_.fg = c - 30;
      else if (c >= 90 && c <= 97)
        pen_.fg = c - 90 + 8;
      else if (c >= 40 && c <= 47)
        pen_.bg = c - 40;
      else if (c >= 100 && c <= 107)
        pen_.bg = c - 100 + 8;
      else if ((c == 38 || c == 48) && k + 2 < p.size() && p[k + 1] == 5) {
        (c == 38 ? pen_.fg : pen_.bg) = p[k + 2];
        k += 2;
      } else
        fail("SGR " + std::to_string(c));
    }
  }

  void put(char32_t ch) {
    if (wrap_next_) {
      wrap_next_ = false;
      col_ = 0;
      line_feed();
    }
    Shown cell = pen_;
    cell.ch = ch;
    cell.line_drawing = line_drawing_;
    if (insert_) {
      grid_[row_].insert(grid_[row_].begin() + col_, cell);
      grid_[row_].pop_back();
    } else {
      grid_[row_][col_] = cell;
    }
    if (col_ < width_ - 1) {
      ++col_;
    } else if (autowrap_) {
      if (pending_wrap_) {
        wrap_next_ = true;
      } else {
        col_ = 0;
        line_feed();
      }
    }
  }

  // Down a row; at the scroll region's bottom the region scrolls up. Below
  // the region the cursor stops at the screen's last row.
  void line_feed() {
    if (row_ == bottom_) {
      scroll_up(1);
    } else if (row_ < height_ - 1) {
      ++row_;
    }
  }

  // The rows of the scroll region moved up (down) n rows; the rows that come
  // in are erased.
  void scroll_up(int n) {
    for (int k = 0; k < n; ++k) {
      grid_.erase(grid_.begin() + top_);
      grid_.insert(grid_.begin() + bottom_, blank_row());
    }
  }
  void scroll_down(int n) {
    for (int k = 0; k < n; ++k) {
      grid_.erase(grid_.begin() + bottom_);
      grid_.insert(grid_.begin() + top_, blank_row());
    }
  }
  std::vector<Shown> blank_row() const {
    return std::vector<Shown>(static_cast<std::size_t>(width_), Shown{U' ', -1, bce_ ? pen_.bg : -1});
  }

  void erase(int r, int from, int to) {
    for (int c = from; c < to; ++c) grid_[r][c] = Shown{U' ', -1, bce_ ? pen_.bg : -1};
  }

  void fail(std::string what) { problems_.push_back(std::move(what)); }

  int width_, height_;
  bool pending_wrap_, bce_;
  std::vector<std::vector<Shown>> grid_;
  int row_ = 0, col_ = 0;
  int top_ = 0, bottom_ = height_ - 1;  // the scroll region
  bool wrap_next_ = false, autowrap_ = true, insert_ = false, line_drawing_ = false;
  Shown pen_;
  std::vector<std::string> problems_;
};

// What the terminal must show for a cell; of a blank only the background
// and inverse can be seen.
inline Shown expected(const Cell& cell, ColourModel model) {
  const CellStyle s = cell_style(cell.attr, model);
  return Shown{cp437::to_unicode(cell.ch), s.fg, s.bg, s.bold, s.blink, s.reverse};
}

// The same for a terminal that takes `charset`, whose line-drawing set holds
// what `lines` maps (line_drawing_map of its acsc).
inline Shown expected(const Cell& cell, ColourModel model, Charset charset, const LineDrawingMap& lines) {
  Shown want = expected(cell, model);
  if (charset == Charset::utf8) return want;
  const char letter = charset == Charset::acs ? line_drawing_letter(cell.ch) : '\0';
  const char drawn = letter ? lines[static_cast<unsigned char>(letter)] : '\0';
  want.line_drawing = drawn != '\0';
  want.ch = static_cast<unsigned char>(drawn ? drawn : ascii_stand_in(cell.ch));
  return want;
}

inline bool shows(const Shown& cell, const Shown& want) {
  if (want.ch != U' ') return cell == want;
  return cell.ch == U' ' && cell.bg == want.bg && cell.reverse == want.reverse;
}

}  // namespace velmar::platform::testing
