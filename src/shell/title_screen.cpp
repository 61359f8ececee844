// The title screen: VELMAR QUIZ in block letters and the line on row 25.
#include "shell/start_screens.h"

#include "platform/codepage/cp437.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::shell {

namespace {

using platform::Console;

// The block letters of VELMAR: five rows high, each letter 7 columns wide.
const char* const kVelmarLetters[6][5] = {
    {"█     █", "█     █", "▀▄   ▄▀", " ▀▄ ▄▀ ", "   ▀   "},
    {"█▀▀▀▀▀▀", "█      ", "█▀▀▀▀  ", "█      ", "▀▀▀▀▀▀▀"},
    {"█      ", "█      ", "█      ", "█      ", "▀▀▀▀▀▀▀"},
    {"█▄   ▄█", "█ ▀▄▀ █", "█     █", "█     █", "▀     ▀"},
    {"▄▀▀▀▀▀▄", "█     █", "█▀▀▀▀▀█", "█     █", "▀     ▀"},
    {"█▀▀▀▀▀▄", "█     █", "█▀▀▀█▀ ", "█    ▀▄", "▀     ▀"},
};
// QUIZ in the same style, row by row.
const char* const kQuizRows[5] = {
    "▄▀▀▀▀▀▄  █     █  ▀▀█▀▀  ▀▀▀▀▀▀█", "█     █  █     █    █        ▄▀ ", "█     █  █     █    █      ▄▀",
    "█   ▀▄▀  █     █    █    ▄▀ ",     " ▀▀▀▀ ▀  ▀▀▀▀▀▀▀  ▀▀▀▀▀  ▀▀▀▀▀▀▀",
};

}  // namespace

// Draws on the console's current page and waits for nothing; start_course_selection reads the key
// afterwards.
void show_title_screen(Console& con, ColourDisplay colour_display, int fill_in_limit,
                       bool pages_unavailable) {
  const bool colour = is_colour(colour_display);
  con.reset_print_region();
  ui::set_screen_colours(con, colour_display, 8, 7);
  con.clear();
  if (!pages_unavailable) {
    // The offer normally stands on row 1. A limit above 20 puts a notice on rows 1 and 2, so the
    // offer moves to row 19, between the large window (rows 3 to 17) and the small one that starts
    // on row 20.
    con.print_at(fill_in_limit > 20 ? 19 : 1, 2, "Windows 95? Press [F1]");
  }
  ui::draw_framed_window(con, colour_display, {.row = 3, .col = 5, .width = 69, .height = 15}, 4);
  for (int row = 0; row < 5; ++row) {
    for (int letter = 0; letter < 6; ++letter) {
      // A step of 9 columns leaves a gap of two between letters 7 wide: the first starts at column
      // 15, the sixth at 15 + 45 = 60 and ends at 66. The letter tables are UTF-8 and must be
      // converted before printing.
      con.print_at(4 + row, 15 + 9 * letter, platform::cp437::from_utf8(kVelmarLetters[letter][row]));
    }
  }
  // VELMAR ends on row 8, so row 9 stays empty between the words.
  for (int i = 0; i < 5; ++i) con.print_at(10 + i, 24, platform::cp437::from_utf8(kQuizRows[i]));
  ui::draw_framed_window(con, colour_display, {.row = 20, .col = 13, .width = 53, .height = 4}, 4);
  con.print_at(21, 16, "If not there, insert system disk in boot drive.");
  con.print_at(22, 34, "Press any key.");
  con.show_cursor(false);
  if (colour) con.set_colour(4, 7);
  con.print_at(25, 1, kTitleFooter);
  con.locate(1, 1);
  if (fill_in_limit > 20) {
    con.print_at(1, 1, " This software has been modified to accept FITB answers of over 20 characters.");
    con.print_at(2, 17, " DO NOT have more than 350 questions per quiz.");
  }
  // Foreground and background are left equal, so text printed next would not show until new
  // colours are set; draw_welcome_screen sets its own before it prints.
  if (colour) {
    con.set_colour(7, 7);
  } else {
    con.set_colour(0, 0);
  }
}

}  // namespace velmar::shell
