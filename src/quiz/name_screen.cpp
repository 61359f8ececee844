/*
 * Asks for the student's name in a loop that ends with an accepted name or [ESC]. Each pass draws
 * the whole screen, opens the field on the text typed so far and closes it before acting on the
 * key that ended it. The two printer keys run their dialogs and fall through to the next pass,
 * which paints over what the dialogs left. The name and page layout go into the attempt's QuizRun,
 * which later screens and the printout read.
 */
#include "quiz/name_screen.h"

#include "platform/box.h"
#include "platform/codepage/ascii.h"
#include "platform/codepage/closest_letter.h"
#include "quiz/page_layout_box.h"
#include "state/program.h"
#include "text/field_editor.h"
#include "ui/printer_setup.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::quiz {

namespace {

constexpr int kEsc = 27;
constexpr int kEnter = 13;
constexpr platform::Point kNameField{.row = 8, .col = 39};
constexpr int kNameLength = 18;

void draw_name_screen(platform::Console& con, ColourDisplay colour_display, const QuizRun& run) {
  ui::clear_plain_screen(con, colour_display);
  ui::draw_framed_window(con, colour_display, {.row = 2, .col = 2, .width = 11, .height = 5}, 1);
  con.print_at(3, 4, "Press");
  con.print_at(4, 4, "[ESC]");
  con.print_at(5, 3, "to quit");
  ui::draw_framed_window(con, colour_display, {.row = 18, .col = 20, .width = 40, .height = 4}, 1);
  con.print_at(19, 26, "While taking the quiz you may");
  con.print_at(20, 23, "re-enter your name by pressing [F1]");
  if (page_layout_box_shown(run)) ui::draw_page_layout_box(con, colour_display, run.page_layout);
  ui::draw_framed_window(con, colour_display, {.row = 7, .col = 19, .width = 42, .height = 4}, 1);
  con.print_at(8, 21, " Enter your name");
  con.print_at(9, 39, "Lastname, Firstname");
}

text::FieldParams name_field() {
  text::FieldParams p = text::one_row_field(kNameLength, 0, 3);
  p.upper_case = true;
  return p;
}

// The colours the printer dialogs draw in: bright white on blue.
void select_dialog_colours(platform::Console& con, ColourDisplay colour_display) {
  ui::set_colours(con, colour_display, 15, 1, 7, 0);
}

}  // namespace

SetupStep ask_student_name(Program& program, ColourDisplay colour_display, QuizRun& run) {
  auto& con = program.con();
  auto& keys = program.keys();
  // Declared outside the loop, so what was typed survives the redraw after a printer dialog.
  std::string name;
  for (;;) {
    draw_name_screen(con, colour_display, run);
    text::FieldParams params = name_field();
    const text::FieldOptions at{.place = kNameField, .colour_display = colour_display};
    const int& key = params.key_code;  // the key that ended the last step
    for (;;) {
      text::edit_field(con, keys, text::FieldAction::edit, at, name, params);
      // Another key that ends an edit step opens the field again with the same text and params,
      // without a redraw.
      if (key == kEsc || key == kEnter || key == text::kKeyF1 || key == text::kKeyF2) break;
    }
    text::edit_field(con, keys, text::FieldAction::end, at, name, params);

    if (key == kEsc) return SetupStep::quit;
    if (key == text::kKeyF1) {
      select_dialog_colours(con, colour_display);
      ui::printer_ready_setup(program);
    } else if (key == text::kKeyF2) {
      ui::set_colours(con, colour_display, 0, 7, 7, 0);
      // Blanks rows 16 to 24, the note about [F1] included, to make room for the dialog at row 17.
      for (int row = 16; row <= 24; ++row) con.print_at(row, 1, std::string(80, ' '));
      PageLayout layout = run.page_layout;
      bool esc_allowed = true;
      select_dialog_colours(con, colour_display);
      ui::printer_page_setup(con, keys, colour_display, {.row = 17, .col = 22}, layout, esc_allowed);
      run.page_layout = layout;
    } else {
      std::string taken = platform::cp437::name_upper_case(platform::trim_blanks_view(name));
      // A field of blanks trims to an empty string. It is cleared below, so the next pass starts
      // with an empty field instead of the blanks.
      if (!taken.empty()) {
        run.student_name = taken;
        return SetupStep::go_on;
      }
      name.clear();
    }
  }
}

}  // namespace velmar::quiz
