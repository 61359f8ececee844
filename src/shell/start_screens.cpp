// The start of the course selection: the title screen with its keys ([F1]
// the Windows '95 screen, any other key goes on), then the welcome screen.
#include "shell/start_screens.h"

#include "platform/keyboard.h"
#include "shell/next_quiz_menu.h"
#include "ui/start_settings.h"
#include "ui/windows95_screen.h"

namespace velmar::shell {

void start_course_selection(Program& program, SelectionStart start) {
  auto& s = program.shell;
  auto& con = program.con();
  // The printer channel has no line width of its own to lift here.
  s.colour_display = con.video_mode() == 7 ? ColourDisplay::monochrome : ColourDisplay::colour;
  s.course_name.clear();
  if (start == SelectionStart::title_screen) {
    for (;;) {
      show_title_screen(con, s.colour_display, s.fill_in_limit, s.pages_unavailable);
      ui::read_start_settings(program, s.data_drive, s.data_dir);
      const std::string key = program.keys().wait_any_key();
      if (key == platform::extended_key(platform::scan::f1) && !s.pages_unavailable) {
        ui::windows95_screen(con, program.keys(), s.colour_display, s.win95_mode);
        continue;
      }
      break;
    }
  }
  if (show_welcome_screen(program, s.colour_display, s.data_drive) == WelcomeChoice::quit)
    say_goodbye(program);
  // The welcome screen is shown from page 1. What follows works on page 0,
  // and the dialogs save and restore page 0, so page 0 takes what the
  // student sees: else a dialog would give back the title screen.
  if (!s.win95_mode) {
    con.copy_page(1, 0);
    con.set_pages(0, 0);
  }
}

}  // namespace velmar::shell
