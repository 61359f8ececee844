// The Windows '95 mode screen: explains single-page operation and lets the
// user switch it on and off with [TAB].
#include "ui/windows95_screen.h"

#include "platform/codepage/cp437.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::ui {

namespace {

// One string is one screen row. The 16 lines fill rows 4 to 19, exactly the inside of the 18-row
// window drawn from row 3, so another line would overwrite its bottom border.
const char* const kExplanation[] = {
    "RUNNING WITH WINDOWS '95",
    "   This is a DOS based program and will work fine under DOS",
    "or Windows 3.1. It will run less successfully under Windows",
    "'95.",
    "   If your computer runs WIN '95 it will run fine if you",
    "drop down to MS-DOS. To do this while in WIN '95 click on",
    "START then PROGRAMS then MS-DOS PROMPT.",
    "   If DOS is not displayed full screen (it is in a window)",
    "hold down [ALT] and press [ENTER] until it is. This is",
    "important, the program will not display properly if MS-DOS",
    "is being run from a window in Win'95.",
    "   If you absolutly must run this program from either",
    "Windows '95, or MS-DOS within a window, then press [TAB]",
    "to toggle between Win '95 mode or DOS/Win 3.1 mode.",
    "Win '95 mode will also give you shortened error messages.",
    "                    Press [ESC] to return.",
};

// Sets no colours: it prints in those the last framed window left selected.
void show_mode(platform::Console& con, bool win95_mode) {
  // Both labels are 18 characters, so the new one covers the old.
  con.print_at(23, 32, win95_mode ? "    Windows '95   " : " DOS / Windows 3.1");
}

}  // namespace

void windows95_screen(platform::Console& con, platform::Keyboard& keys,
                      platform::ColourDisplay colour_display, bool& win95_mode) {
  set_screen_colours(con, colour_display, 15, 7);
  con.clear();
  draw_framed_window(con, colour_display, {.row = 3, .col = 7, .width = 67, .height = 18}, 1);
  draw_framed_window(con, colour_display, {.row = 22, .col = 30, .width = 23, .height = 3}, 1);

  int row = 4;
  for (const char* line : kExplanation) {
    con.locate(row++, 11);
    con.print_line(line);
  }
  // Goes on row 22, the top border of the small box, so it has to be printed after that box is
  // drawn.
  con.print_at(22, 32, "╡Mode╞"_cp);
  show_mode(con, win95_mode);

  for (;;) {
    const std::string key = keys.wait_key(-1.0);
    if (key == "\x1b") return;
    if (key == "\t") {
      // This is the caller's own variable, so each [TAB] takes effect at once and [ESC] keeps the
      // last state without undoing it. Other keys just go round the loop again.
      win95_mode = !win95_mode;
      show_mode(con, win95_mode);
    }
  }
}

}  // namespace velmar::ui
