// The start-up half of the course selection: the title screen (with the
// offer of the Windows '95 screen), the printer settings, and the welcome
// screen with its instructions, drive letter and display switch.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "shell/instruction_text.h"
#include "state/program.h"

namespace velmar::shell {

// The line on row 25 of the title screen.
inline constexpr const char* kTitleFooter =
    "Velmar Quiz 5.11 - quizzes for students, made with the Velmar Test program";

void show_title_screen(platform::Console& con, ColourDisplay colour_display, int fill_in_limit,
                       bool pages_unavailable);

// The instructions the welcome screen shows: from the "T:" file of the
// command line, or built in. cannot_find: a file was named but could not be
// read, so the screen says so.
struct WelcomeSource {
  WelcomeText text;
  bool cannot_find = false;
  std::string file_name;
};
WelcomeSource load_welcome_text(Program& program);

// Draws the whole welcome screen, showing page current_page.
void draw_welcome_screen(platform::Console& con, ColourDisplay colour_display, bool win95_mode,
                         const WelcomeSource& source, const std::string& data_drive, int current_page);

// What the student did on the welcome screen: [ENTER] starts, [ESC] quits.
enum class WelcomeChoice { start, quit };

// The welcome screen until [ENTER] or [ESC]. A letter changes data_drive,
// [TAB] toggles colour_display, the arrow and page keys page.
WelcomeChoice show_welcome_screen(Program& program, ColourDisplay& colour_display, std::string& data_drive);

// Where a course selection begins: at the title screen (at program entry),
// or at the welcome screen again once the student has left a course,
// without the title screen and without reading PRINTER.DAT again.
enum class SelectionStart { title_screen, welcome_screen };

// Steps 1 to 7 of the course selection: display detection, title screen,
// PRINTER.DAT, the Windows '95 screen on [F1] (these from the title screen
// only), the welcome screen. course_name is empty from here on until a
// course is chosen. Returns when the student pressed [ENTER]; [ESC] ends the
// program with the goodbye.
void start_course_selection(Program& program, SelectionStart start);

}  // namespace velmar::shell
