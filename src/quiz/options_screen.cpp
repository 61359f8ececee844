/*
 * Lets the student walk through the twelve quiz options and change the ones marked "-". One pass
 * of the outer loop in run_options_screen handles one visit to one option: it opens the field,
 * edits until a key moves on, closes the field and stores the value in the QuizRun. A toggled YES
 * or NO takes the same path but stays on its option, so the next pass opens it with the new value.
 * The page-layout dialog stands apart and changes just the attempt's layout.
 */
#include "quiz/options_screen.h"

#include "platform/codepage/cp437.h"
#include "quiz/page_layout_box.h"
#include "state/program.h"
#include "text/field_editor.h"
#include "ui/printer_setup.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::quiz {

const std::array<const char*, 12> kOptionLabels = {
    "- Record score on disk.",
    "- Print out score slip.",
    "- Print questions in random order.",
    "- Print MC answers in random order.",
    "- Print instructions.",
    "- Review your answers.",
    "- Show correct answers.",
    "- Repeat quiz.",
    "- View wrong answers after quiz end",
    "- Time limit/quest.(Sec) 0=No limit",
    "- Time limit/quiz. (Min) 0=No limit",
    "- Use n selected questions. 0 = All",
};

namespace {

constexpr int kTab = 9;
constexpr int kEsc = 27;
constexpr int kValueColumn = 20;
constexpr int kFirstNumeric = 10;  // options 10-12 are numbers, 1-9 YES / NO

// Option 1 stands on row 12 and option 12 on row 23, the last row inside the frame that ends on
// row 24.
int option_row(int k) { return 11 + k; }

void draw_options_screen(platform::Console& con, ColourDisplay colour_display, const QuizRun& run) {
  ui::clear_screen_in(con, colour_display, 15, 7);
  if (page_layout_box_shown(run)) ui::draw_page_layout_box(con, colour_display, run.page_layout);
  ui::draw_framed_window(con, colour_display, {.row = 2, .col = 15, .width = 50, .height = 23}, 1);
  // One joint, 46 bars and one joint make 48 characters, which fill columns 16 to 63 between the
  // frame's sides at 15 and 64.
  con.print_at(11, 16, "╠"_cp + std::string(46, "═"_cp.front()) + "╣"_cp);
  con.print_at(3, 25, "You may change any setting not");
  con.print_at(4, 30, "followed by an '*'.");
  con.print_at(6, 26, "Press [TAB] to toggle between");
  con.print_at(7, 35, "YES and NO.");
  con.print_at(9, 30, "Press [F1] to begin.");
  con.print_at(10, 30, "Press [ESC] to quit.");
  for (int k = 1; k <= 12; ++k) {
    const QuizOption& option = run.options[static_cast<std::size_t>(k - 1)];
    con.print_at(option_row(k), 24, kOptionLabels[static_cast<std::size_t>(k - 1)]);
    // Must come after the label. A three-character value takes columns 20 to 22 and a blank column
    // 23, so the mark lands on column 24 and replaces the label's own leading "-" with "-" or "*".
    con.print_at(option_row(k), kValueColumn, option.value + " " + option.fixed_mark);
  }
}

text::FieldParams option_field(bool editable) {
  text::FieldParams p = text::one_row_field(3, 0, 3);
  p.editable = editable;
  return p;
}

}  // namespace

bool options_screen_needed(const QuizRun& run) {
  for (const QuizOption& option : run.options) {
    if (option.fixed_mark == '-') return true;
  }
  return false;
}

SetupStep run_options_screen(Program& program, ColourDisplay colour_display, QuizRun& run) {
  auto& con = program.con();
  auto& keys = program.keys();
  draw_options_screen(con, colour_display, run);

  int k = 1;
  for (;;) {
    QuizOption& option = run.options[static_cast<std::size_t>(k - 1)];
    const bool changeable = option.fixed_mark == '-';
    const bool numeric = k >= kFirstNumeric;
    const std::string picture = numeric ? "###" : "";
    // YES / NO fields are never editable, even when changeable: their text changes through [TAB]
    // below and not by typing. A fixed number is opened the same way, just to be passed over.
    text::FieldParams params = option_field(numeric && changeable);
    const text::FieldOptions at{.place = {.row = option_row(k), .col = kValueColumn},
                                .colour_display = colour_display,
                                .number_format = picture};
    std::string value = option.value;
    const int& key = params.key_code;  // the key that ended the last step
    text::edit_field(con, keys, text::FieldAction::form_keys, at, value, params);

    int step = 0;
    for (;;) {
      text::edit_field(con, keys, text::FieldAction::edit, at, value, params);
      step = params.vertical_result;
      // A vertical move, [F1] or [ESC] leaves the field; after other keys the edit goes on, apart
      // from the toggle below.
      if (step != 0 || key == text::kKeyF1 || key == kEsc) break;
      if (key == kTab && !numeric && changeable) {
        // The field is redrawn as it is left below; then it opens again.
        value = value == "YES" ? " NO" : "YES";
        break;
      }
    }
    text::edit_field(con, keys, text::FieldAction::end, at, value, params);
    // Stored before the key is looked at, so a number typed just before [F1] counts without
    // leaving its field first.
    option.value = value.substr(0, 3);

    if (key == kEsc) return SetupStep::quit;
    if (key == text::kKeyF1) {
      ui::clear_screen_in(con, colour_display, 15, 7);
      return SetupStep::go_on;
    }
    // After a toggle step is 0 and k stays. Otherwise the ends wrap: up from option 1 goes to 12,
    // down from 12 goes to 1.
    if (step < 0) k = k == 1 ? 12 : k - 1;
    if (step > 0) k = k == 12 ? 1 : k + 1;
  }
}

void run_page_layout_dialog(Program& program, ColourDisplay colour_display, QuizRun& run) {
  auto& con = program.con();
  ui::clear_plain_screen(con, colour_display);
  ui::draw_framed_window(con, colour_display, {.row = 9, .col = 20, .width = 39, .height = 7}, 1);
  PageLayout layout = run.page_layout;
  bool esc_allowed = false;
  ui::printer_page_setup(con, program.keys(), colour_display, {.row = 9, .col = 21}, layout, esc_allowed);
  run.page_layout = layout;
}

}  // namespace velmar::quiz
