// The calculator's screens and key loop; the arithmetic is in
// ui/calculator_engine.cpp.
#include "ui/calculator.h"

#include <string>

#include "platform/codepage/cp437.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::ui {

namespace {

constexpr int kFaceColumn = 19;  // a blank, the 41 characters of the face, a blank
constexpr int kFaceTop = 3;
constexpr int kDisplayColumn = 25;
constexpr int kFaceWidth = 43;  // with the blanks either side

// The large form, rows 3 to 22.
const char* const kFace[] = {
    "╔═══════════════════════════════════════╗", "║ ┌───────────────────────────────────┐ ║",
    "║ │                                   │ ║", "║ └───────────────────────────────────┘ ║",
    "║ ┌────┐    ┌────┐ ┌────┐ ┌────┐ ┌────┐ ║", "║ │  C │    │ ON │ │  ÷ │ │  X │ │  - │ ║",
    "║ └────┘    └────┘ └────┘ └────┘ └────┘ ║", "║ ┌────┐    ┌────┐ ┌────┐ ┌────┐ ┌────┐ ║",
    "║ │ CE │    │  7 │ │  8 │ │  9 │ │    │ ║", "║ └────┘    └────┘ └────┘ └────┘ │  + │ ║",
    "║           ┌────┐ ┌────┐ ┌────┐ │    │ ║", "║           │  4 │ │  5 │ │  6 │ │    │ ║",
    "║           └────┘ └────┘ └────┘ └────┘ ║", "║           ┌────┐ ┌────┐ ┌────┐ ┌────┐ ║",
    "║           │  1 │ │  2 │ │  3 │ │    │ ║", "║           └────┘ └────┘ └────┘ │  = │ ║",
    "║ ┌────┐    ┌───────────┐ ┌────┐ │    │ ║", "║ │  √ │    │     0     │ │  . │ │    │ ║",
    "║ └────┘    └───────────┘ └────┘ └────┘ ║", "╚═╡ESC = Quit╞═╡F5 = Small╞═╡F9 = Keys╞═╝",
};

// The bottom line of the small form, from column 19.
const char* const kStripBottom = " ╚════╡ESC = Quit╞═══════╡F5 = Large╞════╝";

// [F9]: the keys that operate the face, written over it from column 23 of
// rows 7 to 11, and at two more places.
const char* const kKeyPicture[] = {
    "PAGE┐    ┌─NUM", " UP │    │LOCK│ │  / │ │  *", "", "PAGE", "DOWN",
};

void face_colours(platform::Console& con, platform::ColourDisplay colour_display) {
  set_colours(con, colour_display, 15, 6, 0, 7);
}

void display_colours(platform::Console& con, platform::ColourDisplay colour_display) {
  set_colours(con, colour_display, 0, 7, 7, 0);
}

void print_display(platform::Console& con, platform::ColourDisplay colour_display, int size,
                   const CalculatorState& state, DisplayShown shown) {
  if (shown == DisplayShown::unchanged) return;
  display_colours(con, colour_display);
  con.print_at(size, kDisplayColumn, state.display);
  if (shown == DisplayShown::accumulator) con.print(" ");
}

void draw_large_form(platform::Console& con, platform::ColourDisplay colour_display, bool win95_mode) {
  if (!win95_mode) {
    con.copy_page(0, 1);
    con.set_pages(1, 0);
  }
  con.reset_print_region();
  face_colours(con, colour_display);
  int row = kFaceTop;
  for (const char* line : kFace)
    con.print_at(row++, kFaceColumn, " " + platform::cp437::from_utf8(line) + " ");
  if (is_colour(colour_display)) {
    // The shadow: two black cells right of rows 4 to 22, and row 23.
    con.set_colour(0, 0);
    for (row = kFaceTop + 1; row <= kFaceTop + 19; ++row) con.print_at(row, kFaceColumn + kFaceWidth, "  ");
    con.print_at(kFaceTop + 20, kFaceColumn + 2, std::string(kFaceWidth, ' '));
    con.show_cursor(false);
  }
}

void draw_small_form(platform::Console& con, platform::ColourDisplay colour_display, bool win95_mode) {
  con.reset_print_region();
  if (!win95_mode) {
    con.set_pages(1, 0);
    con.clear();
    con.copy_page(0, 1);
  }
  face_colours(con, colour_display);
  for (int row = kCalculatorSmall - 1; row <= kCalculatorSmall + 1; ++row)
    con.print_at(row, kFaceColumn, std::string(kFaceWidth, ' '));
  draw_double_box(
      con, {.row = kCalculatorSmall - 1, .col = kFaceColumn + 1, .width = kFaceWidth - 2, .height = 3});
  con.print_at(kCalculatorSmall + 1, kFaceColumn, platform::cp437::from_utf8(kStripBottom));
}

// Draws the form of `size` (also to redraw it after [F5] and [F9]) and
// shows the accumulator.
void open_form(platform::Console& con, platform::ColourDisplay colour_display, bool win95_mode, int size,
               CalculatorState& state) {
  if (size == kCalculatorLarge) {
    draw_large_form(con, colour_display, win95_mode);
  } else {
    draw_small_form(con, colour_display, win95_mode);
  }
  show_accumulator(state);
  print_display(con, colour_display, size, state, DisplayShown::accumulator);
  if (!win95_mode) con.set_pages(1, 1);
}

void show_key_picture(platform::Console& con, platform::ColourDisplay colour_display) {
  face_colours(con, colour_display);
  int row = 7;
  for (const char* text : kKeyPicture) con.print_at(row++, 23, platform::cp437::from_utf8(text));
  con.print_at(20, 24, "->");
  con.print_at(18, 54, "ENTER");
}

}  // namespace

void run_calculator(platform::Console& con, platform::Keyboard& keys, platform::ColourDisplay colour_display,
                    bool win95_mode, int& size, CalculatorState& state) {
  if (size != kCalculatorSmall && size != kCalculatorLarge) {
    state = CalculatorState{};
    size = kCalculatorLarge;
  }
  open_form(con, colour_display, win95_mode, size, state);
  for (;;) {
    // Every key is read and handled in turn, however fast they come: none
    // is dropped while the screen catches up.
    const std::string key = keys.wait_any_key();
    const CalculatorStep step = press_calculator_key(state, key);
    if (step.beep) con.beep();
    print_display(con, colour_display, size, state, step.shown);
    switch (step.action) {
      case CalculatorAction::close:
        con.set_pages(0, 0);
        size = kCalculatorClosed;
        return;
      case CalculatorAction::key_picture:
        if (size != kCalculatorLarge) break;
        show_key_picture(con, colour_display);
        keys.wait_any_key();
        open_form(con, colour_display, win95_mode, size, state);
        break;
      case CalculatorAction::switch_form:
        size = size == kCalculatorSmall ? kCalculatorLarge : kCalculatorSmall;
        if (win95_mode) return;
        open_form(con, colour_display, win95_mode, size, state);
        break;
      case CalculatorAction::none: break;
    }
  }
}

}  // namespace velmar::ui
