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

void show_title_screen(platform::Console& con, ColourDisplay colour_display, bool win95_mode,
                       int fill_in_limit, bool pages_unavailable);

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

// The welcome screen: returns 13 ([ENTER]) or 27 ([ESC]). A letter changes
// data_drive, [TAB] toggles colour_display, the arrow and page keys page.
int show_welcome_screen(Program& program, ColourDisplay& colour_display, std::string& data_drive);

// Steps 1 to 7 of the course selection: display detection, title screen,
// PRINTER.DAT, the Windows '95 screen on [F1], the welcome screen. Returns
// when the student pressed [ENTER]; [ESC] ends the program with the goodbye.
void start_course_selection(Program& program);

}  // namespace velmar::shell
