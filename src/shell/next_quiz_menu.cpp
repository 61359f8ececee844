/*
 * Draws the two windows that can follow a quiz, the choice menu and the farewell, in one shared
 * frame style. The menu only reports the choice; main_loop acts on it by keeping or clearing the
 * quiz name, throwing RestartProgram or calling say_goodbye. The farewell leaves by throwing
 * EndProgram, which run_program catches and turns into the program's result.
 */
#include "shell/next_quiz_menu.h"

#include "platform/box.h"
#include "state/error_recovery.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::shell {

namespace {

// Colours 15/7 (7/0 in monochrome), cleared, and the framed window in red
// that the menu and the goodbye use.
void draw_end_window(platform::Console& con, ColourDisplay colour_display, platform::Box box) {
  ui::set_screen_colours(con, colour_display, 15, 7);
  con.clear();
  ui::draw_framed_window(con, colour_display, box, 4);
}

}  // namespace

NextQuiz next_quiz_menu(platform::Console& con, platform::Keyboard& keys, ColourDisplay colour_display) {
  draw_end_window(con, colour_display, {.row = 9, .col = 12, .width = 56, .height = 8});
  con.print_at(10, 29, "    Choose......");
  con.print_at(12, 16, "1. This quiz is to be taken by another student.");
  con.print_at(13, 16, "2. Load a new quiz from this course.");
  con.print_at(14, 16, "3. Load a new quiz from a different course.");
  con.print_at(15, 16, "4. Quit.");
  for (;;) {
    switch (ui::digit_value(keys.wait_any_key())) {
      case 1: return NextQuiz::another_student;
      case 2: return NextQuiz::another_quiz;
      case 3: return NextQuiz::another_course;
      case 4: return NextQuiz::quit;
      // This break leaves only the switch, so the loop goes back to waiting for a key.
      default: break;
    }
  }
}

void say_goodbye(Program& program) {
  auto& con = program.con();
  draw_end_window(con, program.shell.colour_display, {.row = 10, .col = 20, .width = 40, .height = 5});
  con.show_cursor(false);
  con.print_at(12, 29, "       Goodbye.       ");
  program.keys().pause(2.0);
  con.locate(22, 1);
  // Callers rely on this never returning: start_course_selection would otherwise go on with the
  // course after [ESC].
  throw EndProgram{0, {}};
}

}  // namespace velmar::shell
