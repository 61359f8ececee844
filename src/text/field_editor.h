// The text field editor behind every entry field and the chooser's bar.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/keyboard.h"

namespace velmar::text {

// The 31-integer block through which a caller configures and follows one field.
struct field_params {
  std::array<int, 31> v{};
  int& editable() { return v[4]; }
  int& rows() { return v[5]; }
  int& capacity() { return v[6]; }
  int& row_width() { return v[7]; }
  int& vertical_result() { return v[8]; }
  int& horizontal_result() { return v[9]; }
  int& edit_background() { return v[11]; }
  int& edit_foreground() { return v[12]; }
  int& saved_background() { return v[13]; }
  int& saved_foreground() { return v[14]; }
  int& key_left() { return v[15]; }
  int& key_right() { return v[16]; }
  int& key_up() { return v[17]; }
  int& key_down() { return v[18]; }
  int& key_previous() { return v[19]; }
  int& key_next() { return v[20]; }
  int& key_back() { return v[21]; }
  int& key_forward() { return v[22]; }
  int& active() { return v[23]; }
  int& cursor_row() { return v[24]; }
  int& cursor_column() { return v[25]; }
  int& upper_case() { return v[26]; }
  int& cursor_position() { return v[27]; }
};

// An editable field of one row of `width` characters, edited in the given
// colours; the caller sets anything else it needs (upper case, read-only).
inline field_params one_row_field(int width, int edit_foreground, int edit_background) {
  field_params p;
  p.editable() = 1;
  p.rows() = 1;
  p.capacity() = width;
  p.row_width() = width;
  p.edit_foreground() = edit_foreground;
  p.edit_background() = edit_background;
  return p;
}

// Key codes reported by edit_field: the character code, or 255 + scan code.
inline constexpr int kExtendedBase = 255;
inline constexpr int key_f1 = 314, key_f2 = 315, key_page_up = 328, key_page_down = 336;

// mode: "I", "J", "JU" set the key assignment; "END" leaves the field; any
// other text ("" or "S") runs one edit step and returns the last key text in
// mode.
//
// tick: when set, the editor waits for keys in steps of at most 0.25 s and
// calls tick() after each step without a key, so that a caller's clock keeps
// running while the field is open. The editor's colours and cursor are put
// back after each tick. Without it the editor waits without limit.
void edit_field(platform::Console& con, platform::Keyboard& keys, std::string& mode, int& key_code,
                int column, int row, int colour_display, std::string& text,
                const std::string& number_format, field_params& params,
                const std::function<void()>& tick = {});

// The numeric value of a field text: blanks are ignored, then an optional
// sign, digits and a decimal point are read up to the first other
// character; no digits gives 0.
double numeric_value(std::string_view text);

// value rounded to a whole number and right-aligned in the "#" places of a
// picture ("##" gives " 7" for 7). A number wider than the picture is
// returned in full, wider than the picture, so that no digit is lost.
std::string format_picture(double value, std::string_view picture);

}  // namespace velmar::text
