// The text field editor: one field of one or more screen rows, edited in
// steps. Each step waits for keys until one the caller has to act on, then
// returns; the field's state lives in the caller's FieldParams.
#include "text/field_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/codepage/closest_letter.h"

namespace velmar::text {

namespace {

namespace scan = platform::scan;

constexpr int kNoKey = 999;  // matches no key: switches a key role off

// Inside keys: arrows move inside the field, Page Up / Page Down leave it.
constexpr KeyAssignment kInsideKeys{scan::left,    scan::right,     scan::up,        scan::down,
                                    scan::page_up, scan::page_down, scan::shift_f11, scan::shift_f12};
// Bar keys: all four arrows leave the field with a result (the chooser's bar).
constexpr KeyAssignment kBarKeys{scan::shift_f11, scan::shift_f12, scan::f11,  scan::f12,
                                 scan::up,        scan::down,      scan::left, scan::right};
// Form keys: a one-row form field; Up and Down go to the neighbouring field.
constexpr KeyAssignment kFormKeys{scan::left, scan::right, kNoKey, kNoKey,
                                  scan::up,   scan::down,  kNoKey, kNoKey};

// Colours from an attribute nibble pair; a set blink bit (bit 7, the top of
// the background nibble) comes back as the blinking foreground.
void select_colours(platform::Console& con, int foreground, int background) {
  con.set_colour(foreground + (background & 8 ? 16 : 0), background & 7);
}

void draw_field(platform::Console& con, platform::Point place, const std::string& text, FieldParams& p) {
  const int width = std::max(p.row_width, 1);
  for (int i = 0; i < p.rows; ++i) {
    const auto from = static_cast<std::size_t>(i) * static_cast<std::size_t>(width);
    if (from >= text.size()) break;
    con.print_at(place.row + i, place.col, text.substr(from, static_cast<std::size_t>(width)));
  }
}

void place_cursor(platform::Point place, FieldParams& p) {
  const int width = std::max(p.row_width, 1);
  p.cursor_position = std::clamp(p.cursor_position, 1, std::max(p.capacity, 1));
  p.cursor = {.row = place.row + (p.cursor_position - 1) / width,
              .col = place.col + (p.cursor_position - 1) % width};
}

void set_insert(platform::Console& con, bool& insert, bool on) {
  insert = on;
  if (on) {
    con.set_cursor_shape(0, 7);
  } else {
    con.set_cursor_shape(7, 7);
  }
}

// Waits for one key. With a tick the wait is cut into short steps and the
// tick runs between them; whatever it draws, the field's colours and cursor
// are put back before waiting on.
std::string wait_for_key(platform::Console& con, platform::Keyboard& keys,
                         const std::function<void()>& tick) {
  if (!tick) return keys.wait_key(-1.0);
  for (;;) {
    std::string key = keys.wait_key(0.25);
    if (!key.empty()) return key;
    const int fg = con.foreground(), bg = con.background();
    const int row = con.cursor_row(), col = con.cursor_col();
    const bool visible = con.cursor_visible();
    const int start = con.cursor_start(), stop = con.cursor_stop();
    tick();
    con.set_colour(fg, bg);
    con.locate(row, col);
    con.show_cursor(visible);
    con.set_cursor_shape(start, stop);
  }
}

bool is_blank(char c) { return c == ' '; }

bool numeric_character(char c) {
  return c == ' ' || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

void activate(platform::Console& con, platform::Point place, platform::ColourDisplay colour_display,
              std::string& text, FieldParams& p) {
  const auto capacity = static_cast<std::size_t>(std::max(p.capacity, 0));
  // A text longer than the field is cut to it: the field never holds more
  // than it can show and edit.
  text.resize(capacity, ' ');
  if (!is_colour(colour_display)) {
    p.edit_foreground = 0;
    p.edit_background = 7;
  }
  if (p.keys.up == 0) p.keys = kInsideKeys;
  const std::uint8_t under = con.cell_attr(place.row, place.col);
  p.saved_background = under >> 4;
  p.saved_foreground = under & 15;
  p.active = true;
  select_colours(con, p.edit_foreground, p.edit_background);
  draw_field(con, place, text, p);
  p.cursor_position = 1;
  place_cursor(place, p);
}

// Ctrl+Right: past the rest of this word and the blanks after it; moves only
// when that lands before the last place.
int word_right(const std::string& text, int position, int capacity) {
  int i = position + 1;
  while (i < capacity && !is_blank(text[static_cast<std::size_t>(i - 1)])) ++i;
  while (i < capacity && is_blank(text[static_cast<std::size_t>(i - 1)])) ++i;
  return i < capacity ? i : position;
}

// Ctrl+Left: back over blanks, then to the start of the word before them.
int word_left(const std::string& text, int position) {
  if (position <= 1) return position;
  auto at = [&](int i) { return text[static_cast<std::size_t>(i - 1)]; };
  int i = position - 1;
  while (i > 1 && is_blank(at(i))) --i;
  while (i > 1 && !is_blank(at(i))) --i;
  if (is_blank(at(i))) ++i;
  return i;
}

// One edit step. Returns, with the text of the key that ended it, when a key
// ends the step.
std::string edit_step(platform::Console& con, platform::Keyboard& keys, const FieldOptions& options,
                      std::string& text, FieldParams& p) {
  const platform::Point place = options.place;
  if (!p.active) activate(con, place, options.colour_display, text, p);
  select_colours(con, p.edit_foreground, p.edit_background);
  p.vertical_result = 0;
  p.horizontal_result = 0;
  bool insert = false;
  set_insert(con, insert, false);

  const bool editable = p.editable;
  const bool numeric = !options.number_format.empty();
  const int capacity = std::max(p.capacity, 1);
  // The text stays exactly capacity long while the field is active, even if
  // the caller replaced it between two steps.
  text.resize(static_cast<std::size_t>(capacity), ' ');

  std::string key;
  for (;;) {
    con.locate(p.cursor.row, p.cursor.col);
    con.show_cursor(editable);
    key = wait_for_key(con, keys, options.tick);
    p.cursor_position = std::clamp(p.cursor_position, 1, capacity);
    con.show_cursor(false);
    if (key.empty()) continue;

    int& pos = p.cursor_position;
    const int before = pos;
    bool changed = false;
    bool ends = false;

    if (key[0] != '\0') {
      auto c = static_cast<unsigned char>(key[0]);
      p.key_code = c;
      const bool refused = editable && numeric && !numeric_character(static_cast<char>(c));
      if (!refused && editable && c >= 32) {
        if (numeric && pos == 1) std::fill(text.begin(), text.end(), ' ');
        if (p.upper_case)
          c = static_cast<unsigned char>(platform::cp437::name_upper_case(static_cast<char>(c)));
        const auto at = static_cast<std::size_t>(pos - 1);
        if (insert) {
          text.insert(at, 1, static_cast<char>(c));
          text.resize(static_cast<std::size_t>(capacity));
        } else {
          text[at] = static_cast<char>(c);
        }
        ++pos;
        changed = true;
      } else if (c == 8 && pos > 1 && editable) {
        text.erase(static_cast<std::size_t>(pos - 2), 1);
        text.push_back(' ');
        --pos;
        changed = true;
      } else if (c == 13) {
        p.vertical_result = 1;
        ends = true;
      } else if (c < 32) {
        ends = true;  // Tab, Esc, Backspace at the start and other control keys
      }
      if (!changed && !ends && numeric) con.beep();
    } else {
      const int sc = key.size() > 1 ? static_cast<unsigned char>(key[1]) : 0;
      p.key_code = kExtendedBase + sc;
      if (sc == scan::insert && editable) {
        set_insert(con, insert, !insert);
      } else if (sc == scan::del && editable) {
        set_insert(con, insert, false);
        text.erase(static_cast<std::size_t>(pos - 1), 1);
        text.push_back(' ');
        changed = true;
      } else if (sc == p.keys.left || sc == p.keys.right || sc == p.keys.up || sc == p.keys.down) {
        int target = pos;
        if (sc == p.keys.left && pos > 1) target = pos - 1;
        if (sc == p.keys.right && pos < capacity) target = pos + 1;
        if (sc == p.keys.up && pos > p.row_width) target = pos - p.row_width;
        if (sc == p.keys.down && pos <= capacity - p.row_width) target = pos + p.row_width;
        if (target != pos) {
          pos = target;
          set_insert(con, insert, false);
        }
      } else if (sc == p.keys.previous) {
        p.vertical_result = -1;
        ends = true;
      } else if (sc == p.keys.next) {
        p.vertical_result = 1;
        ends = true;
      } else if (sc == p.keys.back) {
        p.horizontal_result = -1;
        ends = true;
      } else if (sc == p.keys.forward) {
        p.horizontal_result = 1;
        ends = true;
      } else if (sc == scan::home) {
        pos = 1;
      } else if (sc == scan::end) {
        const auto last = text.find_last_not_of(' ');
        pos = last == std::string::npos ? 1 : static_cast<int>(last) + 2;
      } else if (sc == scan::ctrl_right) {
        pos = word_right(text, pos, capacity);
      } else if (sc == scan::ctrl_left) {
        pos = word_left(text, pos);
      } else {
        ends = true;  // function keys and the rest go back to the caller
      }
    }

    if (ends) break;
    if (changed || pos != before) {
      place_cursor(place, p);
      draw_field(con, place, text, p);
    }
  }
  con.show_cursor(false);
  return key;
}

void leave_field(platform::Console& con, platform::Point place, std::string& text,
                 std::string_view number_format, FieldParams& p) {
  p.upper_case = false;
  select_colours(con, p.saved_foreground, p.saved_background);
  p.active = false;
  if (number_format.empty()) {
    draw_field(con, place, text, p);
    return;
  }
  const std::string shown = format_picture(numeric_value(text), number_format);
  con.print_at(place.row, place.col, shown);
  // The field text becomes exactly what the screen shows.
  const int width = std::max(p.row_width, static_cast<int>(shown.size()));
  text.clear();
  for (int c = 0; c < width; ++c) text += static_cast<char>(con.cell_char(place.row, place.col + c));
}

}  // namespace

double numeric_value(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ') s += c;
  std::size_t i = 0;
  double sign = 1;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') sign = -1;
    ++i;
  }
  double value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) value = value * 10 + (s[i] - '0');
  if (i < s.size() && s[i] == '.') {
    double scale = 0.1;
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10) value += (s[i] - '0') * scale;
  }
  return sign * value;
}

std::string format_picture(double value, std::string_view picture) {
  const auto places = static_cast<std::size_t>(std::count(picture.begin(), picture.end(), '#'));
  long long whole = std::llround(value);
  std::string digits = std::to_string(whole);
  if (digits.size() >= places) return digits;
  return std::string(places - digits.size(), ' ') + digits;
}

std::string edit_field(platform::Console& con, platform::Keyboard& keys, FieldAction action,
                       const FieldOptions& options, std::string& text, FieldParams& params) {
  switch (action) {
    case FieldAction::edit: return edit_step(con, keys, options, text, params);
    case FieldAction::inside_keys: params.keys = kInsideKeys; break;
    case FieldAction::bar_keys: params.keys = kBarKeys; break;
    case FieldAction::form_keys: params.keys = kFormKeys; break;
    case FieldAction::end: leave_field(con, options.place, text, options.number_format, params); break;
  }
  return {};
}

}  // namespace velmar::text
