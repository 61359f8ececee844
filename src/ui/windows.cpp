// The double-line box, the shadowed window, the framed window built from
// both, and the masked entry field.
#include "ui/windows.h"

#include "platform/codepage/cp437.h"

namespace velmar::ui {

namespace {

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace

void draw_double_box(platform::Console& con, platform::Box box) {
  con.reset_print_region();
  const std::string across = repeat("═"_cp, box.width - 2);
  con.print_at(box.row, box.col, "╔"_cp + across + "╗"_cp);
  for (int r = box.row + 1; r < box.bottom(); ++r) con.print_at(r, box.col, "║"_cp);
  con.print_at(box.bottom(), box.col, "╚"_cp + across + "╝"_cp);
  for (int r = box.row + 1; r < box.bottom(); ++r) con.print_at(r, box.right(), "║"_cp);
}

void draw_shadow_window(platform::Console& con, platform::Box box, int window_bg, int under_bg) {
  con.reset_print_region();
  const std::string blanks(static_cast<std::size_t>(box.width), ' ');

  // Top row: the shadow starts half a row down, so its first cell is a
  // lower half block on the surrounding colour.
  con.set_background(window_bg);
  con.print_at(box.row, box.col, blanks);
  con.set_colour(8, under_bg);
  con.print("▄"_cp);

  for (int r = box.row + 1; r <= box.bottom(); ++r) {
    con.set_background(window_bg);
    con.print_at(r, box.col, blanks);
    con.set_foreground(8);
    con.print("█"_cp);
  }

  // Bottom shadow, one column to the right: upper half dark grey.
  con.set_colour(8, under_bg);
  con.print_at(box.bottom() + 1, box.col + 1, repeat("▀"_cp, box.width));

  // Callers set their own foreground next; it is deliberately left at 8.
  con.set_background(window_bg);
  con.locate(box.row, box.col);
}

void draw_framed_window(platform::Console& con, platform::ColourDisplay colour_display, platform::Box box,
                        int window_bg, int under_bg) {
  if (is_colour(colour_display)) {
    draw_shadow_window(con, box, window_bg, under_bg);
    con.set_foreground(15);
  }
  draw_double_box(con, {.row = box.row, .col = box.col + 1, .width = box.width - 2, .height = box.height});
}

std::string read_masked_entry(platform::Console& con, platform::Keyboard& keys,
                              platform::ColourDisplay colour_display, platform::Point field, int field_bg) {
  constexpr int kMaxLength = 8;
  const auto [row, col] = field;
  if (is_colour(colour_display)) {
    con.set_colour(15, field_bg);
  } else {
    con.set_colour(0, 7);
  }
  con.locate(row, col);
  con.show_cursor(true);
  con.print_line(std::string(kMaxLength, ' '));
  con.locate(row, col);

  std::string text;
  for (;;) {
    const int n = static_cast<int>(text.size());
    con.show_cursor(n < kMaxLength);
    std::string key = keys.wait_key(-1.0);
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 32);

    const bool printable = key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32;
    if (printable && n < kMaxLength) {
      text += key;
      con.print_at(row, col + n, "*");
    } else if (key == "\r") {
      return text;
    } else if ((key == "\b" || key == platform::extended_key(platform::scan::left)) && n > 0) {
      con.print_at(row, col + n - 1, " ");
      con.locate(row, col + n - 1);
      text.pop_back();
    }
  }
}

int digit_value(const std::string& key) {
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return key[0] - '0';
  return -1;
}

}  // namespace velmar::ui
