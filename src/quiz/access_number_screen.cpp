// The access-number screen: the number typed, looked up and locked out.
#include "quiz/setup_screens.h"

#include "platform/codepage/ascii.h"
#include "quiz/lock_wait.h"
#include "state/program.h"
#include "text/field_editor.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::quiz {

namespace {

constexpr int kEsc = 27;
constexpr int kEnter = 13;

void draw_access_screen(platform::Console& con, ColourDisplay colour_display, LockOut lock_out) {
  ui::clear_plain_screen(con, colour_display);
  ui::draw_framed_window(con, colour_display, {.row = 10, .col = 12, .width = 56, .height = 7}, 1);
  con.print_at(11, 24, "Enter access number. No commas (,)");
  ui::draw_double_box(con, {.row = 12, .col = 35, .width = 11, .height = 3});
  // The field's cells in the window's colours, which the number is shown in
  // once it has been entered.
  con.print_at(13, 36, std::string(9, ' '));
  if (lock_out == LockOut::leave) {
    con.set_colour(0, 7);
    con.print_at(23, 2, "NOTE: When using VELMAR TEST access numbers will not be locked out when");
    con.print_at(24, 2, "used. Access numbers will be locked out after use by VELMAR QUIZ.");
    con.print_at(25, 2, "Restore numbers by using 'Quiz management'.");
  }
}

text::FieldParams access_field() { return text::one_row_field(9, 0, 3); }

}  // namespace

Result<SetupStep> ask_access_number(Program& program, ColourDisplay colour_display, QuizRun& run,
                                    LockOut lock_out) {
  auto& con = program.con();
  auto& keys = program.keys();
  const std::string picture = "#########";
  draw_access_screen(con, colour_display, lock_out);
  for (;;) {
    text::FieldParams params = access_field();
    const text::FieldOptions at{
        .place = {.row = 13, .col = 36}, .colour_display = colour_display, .number_format = picture};
    std::string number;
    const int& key = params.key_code;  // the key that ended the last step
    for (;;) {
      text::edit_field(con, keys, text::FieldAction::edit, at, number, params);
      if (key == kEsc || key == kEnter) break;
    }
    const std::string typed = platform::trim_blanks(number);
    text::edit_field(con, keys, text::FieldAction::end, at, number, params);
    if (key == kEsc) return SetupStep::quit;

    // The tool may hold the quiz file's lock for an edit: the student is told
    // and may give up with ESC, as on the screen itself.
    Result<bool> accepted = false;
    {
      LockWaiter waiter(program, "The quiz file is busy. Waiting... [ESC] = give up", true);
      // In the file at the quiz's name, as it is now: the number is used up
      // where the next student looks for it.
      accepted = use_access_number(program.io.files, run.quiz_path, typed, lock_out, waiter.callback());
      if (waiter.gave_up()) return SetupStep::quit;
    }
    if (!accepted) return accepted.error();
    if (*accepted) {
      run.access_number = typed;
      return SetupStep::go_on;
    }
    ui::set_colours(con, colour_display, 15, 1, 7, 0);
    con.print_at(15, 16, "Invalid number. Try again or press [ESC] to quit.");
    con.beep();
  }
}

}  // namespace velmar::quiz
