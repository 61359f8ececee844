// The text field editor behind every entry field and the chooser's bar.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/box.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace velmar::text {

// The scan codes that move the cursor inside a field or leave it with a
// result; 0 in up means none assigned yet (the field then takes the inside
// keys when it opens).
struct KeyAssignment {
  int left = 0, right = 0, up = 0, down = 0;
  int previous = 0, next = 0;  // leave with vertical_result -1 / 1
  int back = 0, forward = 0;   // leave with horizontal_result -1 / 1
};

// How a caller configures one field and follows it from one edit step to the
// next. The caller sets the shape, colours and options before the field
// opens; the editor keeps the rest.
struct FieldParams {
  bool editable = false;  // false: a read-only highlight bar without a cursor
  int rows = 0;
  int capacity = 0;   // characters the text holds
  int row_width = 0;  // characters per screen row
  int edit_foreground = 0;
  int edit_background = 0;
  bool upper_case = false;  // letters typed in capitals (as names: é as É, á as A); cleared when left
  KeyAssignment keys{};
  // How the last edit step ended: -1 previous / up, 1 next / down (Enter
  // too), 0 neither; horizontal_result likewise for back and forward;
  // key_code the key that ended it (see kExtendedBase).
  int vertical_result = 0;
  int horizontal_result = 0;
  int key_code = 0;
  // Kept by the editor while the field is open.
  bool active = false;
  int saved_foreground = 0;  // the colours under the field when it opened
  int saved_background = 0;
  platform::Point cursor{};  // on the screen
  int cursor_position = 0;   // in the text, from 1
};

// An editable field of one row of `width` characters, edited in the given
// colours; the caller sets anything else it needs (upper case, read-only).
inline FieldParams one_row_field(int width, int edit_foreground, int edit_background) {
  FieldParams p;
  p.editable = true;
  p.rows = 1;
  p.capacity = width;
  p.row_width = width;
  p.edit_foreground = edit_foreground;
  p.edit_background = edit_background;
  return p;
}

// Key codes edit_field reports in FieldParams::key_code: the character
// code, or 255 + scan code.
inline constexpr int kExtendedBase = 255;
inline constexpr int kKeyF1 = 314, kKeyF2 = 315, kKeyPageUp = 328, kKeyPageDown = 336;

// What one call of edit_field does.
enum class FieldAction {
  // One edit step: waits for keys until one the caller has to act on.
  edit,
  // Key assignments only; nothing is drawn and no key is read.
  inside_keys,  // arrows move inside the field, Page Up / Page Down leave it
  bar_keys,     // all four arrows leave the field with a result (the chooser's bar)
  form_keys,    // a one-row form field: Up and Down go to the neighbouring field
  // Leaves the field: the colours under it come back, a number is shown
  // right-aligned in its picture.
  end,
};

// Where a field is and how it shows its text.
struct FieldOptions {
  platform::Point place{};  // the field's first cell
  platform::ColourDisplay colour_display =
      platform::ColourDisplay::colour;  // monochrome: edited black on white
  // A "#" picture for a number field; empty for a text field.
  std::string number_format{};
  // When set, the editor waits for keys in steps of at most 0.25 s and calls
  // tick() after each step without a key, so that a caller's clock keeps
  // running while the field is open. The editor's colours and cursor are put
  // back after each tick. Without it the editor waits without limit.
  std::function<void()> tick{};
};

// Runs `action` on the field at options' place. text is the field's text
// (kept exactly capacity long while the field is open); params is the
// field's state between calls, and tells how an edit step ended. Returns the
// text of the key that ended an edit step, empty for the other actions.
std::string edit_field(platform::Console& con, platform::Keyboard& keys, FieldAction action,
                       const FieldOptions& options, std::string& text, FieldParams& params);

// The numeric value of a field text: blanks are ignored, then an optional
// sign, digits and a decimal point are read up to the first other
// character; no digits gives 0.
double numeric_value(std::string_view text);

// value rounded to a whole number and right-aligned in the "#" places of a
// picture ("##" gives " 7" for 7). A number wider than the picture is
// returned in full, wider than the picture, so that no digit is lost.
std::string format_picture(double value, std::string_view picture);

}  // namespace velmar::text
