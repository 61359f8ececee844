// The password screen: the quiz password read masked, and the window under
// a wrong one.
#include "quiz/setup_screens.h"

#include "state/program.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::quiz {

namespace {

void draw_password_screen(platform::Console& con, ColourDisplay colour_display) {
  ui::clear_plain_screen(con, colour_display);
  ui::draw_framed_window(con, colour_display, {.row = 10, .col = 25, .width = 30, .height = 6}, 5);
  con.print_at(11, 33, "Enter password");
  con.print_at(13, 36, std::string(9, ' '));
  ui::draw_double_box(con, {.row = 12, .col = 35, .width = 10, .height = 3});
}

// The red window under a wrong password; true when the student pressed [ESC].
bool password_refused(Program& program, ColourDisplay colour_display) {
  auto& con = program.con();
  ui::draw_framed_window(con, colour_display, {.row = 18, .col = 12, .width = 56, .height = 4}, 4);
  con.print_at(19, 28, "Your password is invalid.");
  con.print_at(20, 15, "Press [ESC] to quit or any other key to try again.");
  con.show_cursor(false);
  return program.keys().wait_any_key() == "\x1b";
}

}  // namespace

SetupStep ask_password(Program& program, ColourDisplay colour_display, const QuizRun& run,
                       const MasterPasswordCheck& master) {
  auto& con = program.con();
  const std::string& field = run.quiz->header().password_field;
  for (;;) {
    draw_password_screen(con, colour_display);
    const std::string typed =
        ui::read_masked_entry(con, program.keys(), colour_display, {.row = 13, .col = 36}, 5);
    if (password_accepted(field, typed, master)) return SetupStep::go_on;
    if (password_refused(program, colour_display)) return SetupStep::quit;
  }
}

}  // namespace velmar::quiz
