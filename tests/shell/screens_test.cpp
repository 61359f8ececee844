// The start-up screens, the after-quiz menu and the goodbye window.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "shell/next_quiz_menu.h"
#include "shell/start_screens.h"
#include "state/error_recovery.h"
#include "state/shell_world.h"
#include "ui/quiz_lists.h"

namespace velmar::shell {
namespace {

using platform::attr_at;
using platform::make_attr;
using platform::text_at;
using test::page_attr;
using test::page_text;
using test::ShellWorld;

TEST(TitleScreen, ShowsTheBlockLettersWindowsAndFooter) {
  ShellWorld world;
  auto& con = world.console;
  show_title_screen(con, ColourDisplay::colour, 20, false);
  EXPECT_EQ(text_at(con, 1, 2, 22), "Windows 95? Press [F1]");
  EXPECT_EQ(attr_at(con, 1, 2), make_attr(8, 7));
  EXPECT_EQ(text_at(con, 4, 15, 52), "█     █  █▀▀▀▀▀▀  █        █▄   ▄█  ▄▀▀▀▀▀▄  █▀▀▀▀▀▄");
  EXPECT_EQ(text_at(con, 8, 15, 52), "   ▀     ▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀  ▀     ▀  ▀     ▀  ▀     ▀");
  EXPECT_EQ(text_at(con, 10, 24, 32), "▄▀▀▀▀▀▄  █     █  ▀▀█▀▀  ▀▀▀▀▀▀█");
  EXPECT_EQ(text_at(con, 14, 24, 32), " ▀▀▀▀ ▀  ▀▀▀▀▀▀▀  ▀▀▀▀▀  ▀▀▀▀▀▀▀");
  EXPECT_EQ(attr_at(con, 4, 15), make_attr(15, 4));
  EXPECT_EQ(text_at(con, 3, 6, 1), "╔");
  EXPECT_EQ(text_at(con, 17, 72, 1), "╝");
  EXPECT_EQ(text_at(con, 21, 16, 47), "If not there, insert system disk in boot drive.");
  EXPECT_EQ(text_at(con, 22, 34, 14), "Press any key.");
  EXPECT_EQ(attr_at(con, 22, 34), make_attr(15, 4));
  EXPECT_EQ(text_at(con, 25, 1, 16), "Velmar Quiz 5.11");
  EXPECT_EQ(attr_at(con, 25, 1), make_attr(4, 7));
  EXPECT_FALSE(con.cursor_visible());
  EXPECT_EQ(con.cursor_row(), 1);
  EXPECT_EQ(con.cursor_col(), 1);
  EXPECT_EQ(con.attr(), make_attr(7, 7));
}

TEST(TitleScreen, MonochromeAndNoSparePages) {
  ShellWorld world;
  auto& con = world.console;
  show_title_screen(con, ColourDisplay::monochrome, 20, true);
  EXPECT_EQ(text_at(con, 1, 1, 30), std::string(30, ' '));  // no [F1] offer
  EXPECT_EQ(attr_at(con, 4, 15), make_attr(7, 0));
  EXPECT_EQ(attr_at(con, 25, 1), make_attr(7, 0));
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const auto attr = attr_at(con, row, col);
      ASSERT_TRUE(attr == make_attr(7, 0) || attr == make_attr(0, 7)) << row << "," << col;
    }
  }
  EXPECT_EQ(con.attr(), make_attr(0, 0));
}

// Runs the welcome screen with a key script ending in [ENTER]; returns the
// world for looking at what it showed.
struct Welcome {
  explicit Welcome(std::string command_line = {}, ColourDisplay colour = ColourDisplay::colour)
      : world(false, std::move(command_line)) {
    world.program.shell.colour_display = colour;
    world.program.shell.data_drive = "C:";
  }
  WelcomeChoice run() {
    return show_welcome_screen(world.program, world.program.shell.colour_display,
                               world.program.shell.data_drive);
  }
  const platform::Page& first_screen() const { return world.keys.seen.front(); }
  ShellWorld world;
};

TEST(WelcomeScreen, ColourLayoutWithTheBuiltInText) {
  Welcome w;
  w.world.script.key("\r");
  EXPECT_EQ(w.run(), WelcomeChoice::start);
  const auto& s = w.first_screen();
  EXPECT_EQ(page_text(s, 1, 3, 21), "[TAB] = B & W display");
  EXPECT_EQ(page_text(s, 1, 61, 12), "[ESC] = Quit");
  EXPECT_EQ(page_text(s, 1, 55, 1), "▄");
  EXPECT_EQ(page_text(s, 2, 26, 28), "╣ Welcome to 'Velmar Quiz' ╠");
  EXPECT_EQ(page_attr(s, 2, 26), make_attr(15, 1));
  EXPECT_EQ(page_text(s, 20, 60, 14), "╡Version 5.11╞");
  EXPECT_EQ(page_text(s, 5, 5, 49), "                     YOU ARE ABOUT TO TAKE A QUIZ");
  EXPECT_EQ(page_attr(s, 5, 5), make_attr(11, 1));
  EXPECT_EQ(page_text(s, 3, 11, 9), std::string(9, ' '));    // no [PAGE UP]
  EXPECT_EQ(page_text(s, 3, 61, 11), std::string(11, ' '));  // no [PAGE DOWN]
  EXPECT_EQ(page_text(s, 22, 4, 46), "   If you wish to switch from the program disk");
  EXPECT_EQ(page_text(s, 23, 4, 46), "to a data disk do so now. Do not switch later!");
  EXPECT_EQ(page_text(s, 22, 54, 20), "    Current drive C:");
  EXPECT_EQ(page_text(s, 23, 54, 22), " Press ENTER to start.");
  EXPECT_EQ(page_attr(s, 22, 72), make_attr(15, 2));
  EXPECT_EQ(page_text(s, 21, 79, 1), "█");
  EXPECT_EQ(page_attr(s, 21, 79) & 0x0f, 8);
  EXPECT_EQ(page_attr(s, 22, 4), make_attr(15, 4));
  EXPECT_EQ(page_attr(s, 22, 54), make_attr(15, 5));
  EXPECT_EQ(w.world.console.visible_page(), 1);  // drawn on page 1, then shown
  EXPECT_EQ(w.world.console.beep_count(), 0u);
}

TEST(WelcomeScreen, MonochromeTabDriveLettersAndEscape) {
  Welcome w({}, ColourDisplay::monochrome);
  // Digits and punctuation are ignored; "d" sets D: at once; [TAB] changes
  // the display; [ESC] quits.
  w.world.script.type("5-d").key("\t").key("\x1b");
  EXPECT_EQ(w.run(), WelcomeChoice::quit);
  const auto& seen = w.world.keys.seen;
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(page_text(seen[0], 1, 3, 21), "[TAB] = Color display");
  EXPECT_EQ(page_text(seen[0], 22, 53, 18), "    Current drive ");
  EXPECT_EQ(page_attr(seen[0], 22, 72), make_attr(0, 7));
  EXPECT_EQ(page_attr(seen[0], 5, 5), make_attr(7, 0));
  EXPECT_EQ(page_text(seen[2], 22, 72, 2), "C:");  // after "5" and "-"
  EXPECT_EQ(page_text(seen[3], 22, 72, 2), "D:");
  EXPECT_EQ(page_text(seen[4], 1, 3, 21), "[TAB] = B & W display");
  EXPECT_EQ(page_text(seen[4], 22, 72, 2), "D:");
  EXPECT_EQ(w.world.program.shell.colour_display, ColourDisplay::colour);
  EXPECT_EQ(w.world.program.shell.data_drive, "D:");
}

TEST(WelcomeScreen, PagesThroughAnInstructionFile) {
  Welcome w("T:INFO.TXT/F:BIO");
  std::string file = "[START]\r\n";
  for (int i = 1; i <= 17; ++i) file += "Line " + std::to_string(i) + "\r\n";
  w.world.write("INFO.TXT", file + "[END]\r\n");
  using platform::scan::down;
  using platform::scan::page_down;
  using platform::scan::page_up;
  w.world.script.ext(page_down).ext(down).ext(page_up).ext(page_up).key("\r");
  EXPECT_EQ(w.run(), WelcomeChoice::start);
  const auto& seen = w.world.keys.seen;
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(page_text(seen[0], 4, 5, 6), "Line 1");
  EXPECT_EQ(page_text(seen[0], 19, 5, 7), "Line 16");
  EXPECT_EQ(page_text(seen[0], 3, 61, 11), "[PAGE DOWN]");
  EXPECT_EQ(page_attr(seen[0], 3, 61), make_attr(9, 1));
  EXPECT_EQ(page_text(seen[0], 20, 5, 16), "╡ Page 1 of 2 ╞═");
  EXPECT_EQ(page_text(seen[1], 11, 5, 7), "Line 17");
  EXPECT_EQ(page_text(seen[1], 4, 5, 10), std::string(10, ' '));
  EXPECT_EQ(page_text(seen[1], 3, 11, 9), "[PAGE UP]");
  EXPECT_EQ(page_text(seen[1], 3, 61, 11), std::string(11, ' '));
  EXPECT_EQ(page_text(seen[1], 20, 5, 16), "╡ Page 2 of 2 ╞═");
  EXPECT_EQ(page_text(seen[2], 11, 5, 7), "Line 17");  // no page 3
  EXPECT_EQ(page_text(seen[3], 4, 5, 6), "Line 1");
  EXPECT_EQ(page_text(seen[4], 4, 5, 6), "Line 1");  // no page 0
}

TEST(WelcomeScreen, MissingInstructionFileIsNamedWithABeep) {
  Welcome w("t:nofile.txt");
  w.world.script.key("\t").key("\r");
  EXPECT_EQ(w.run(), WelcomeChoice::start);
  const auto& s = w.first_screen();
  EXPECT_EQ(page_text(s, 20, 6, 24), "Cannot find C:NOFILE.TXT");
  EXPECT_EQ(page_text(s, 5, 5, 49), "                     YOU ARE ABOUT TO TAKE A QUIZ");
  EXPECT_GE(w.world.console.beep_count(), 1u);
  EXPECT_EQ(w.world.program.errors.installed, Handler::none);
}

TEST(WelcomeScreen, Win95ModeDrawsOnTheShownPage) {
  Welcome w;
  w.world.program.shell.win95_mode = true;
  w.world.script.key("\r");
  w.run();
  EXPECT_EQ(w.world.console.visible_page(), 0);
  EXPECT_EQ(page_text(w.first_screen(), 2, 26, 28), "╣ Welcome to 'Velmar Quiz' ╠");
}

TEST(AfterQuizMenu, IgnoresEverythingButOneToFour) {
  ShellWorld world;
  world.script.type("05a").ext(platform::scan::f1).key("\r").type("3");
  EXPECT_EQ(next_quiz_menu(world.console, world.keys, ColourDisplay::colour), 3);
  EXPECT_EQ(world.keys.seen.size(), 6u);
  auto& con = world.console;
  EXPECT_EQ(text_at(con, 10, 29, 16), "    Choose......");
  EXPECT_EQ(text_at(con, 12, 16, 47), "1. This quiz is to be taken by another student.");
  EXPECT_EQ(text_at(con, 13, 16, 36), "2. Load a new quiz from this course.");
  EXPECT_EQ(text_at(con, 14, 16, 43), "3. Load a new quiz from a different course.");
  EXPECT_EQ(text_at(con, 15, 16, 8), "4. Quit.");
  EXPECT_EQ(attr_at(con, 12, 16), make_attr(15, 4));
  EXPECT_EQ(text_at(con, 9, 13, 1), "╔");
  EXPECT_EQ(text_at(con, 16, 66, 1), "╝");

  ShellWorld mono;
  mono.script.type("4");
  EXPECT_EQ(next_quiz_menu(mono.console, mono.keys, ColourDisplay::monochrome), 4);
  EXPECT_EQ(attr_at(mono.console, 12, 16), make_attr(7, 0));
}

TEST(Goodbye, ShowsTheWindowPausesTwoSecondsAndEnds) {
  ShellWorld world;
  world.program.shell.colour_display = ColourDisplay::colour;
  try {
    say_goodbye(world.program);
    FAIL();
  } catch (const EndProgram& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_DOUBLE_EQ(world.keys.paused, 2.0);
  ASSERT_EQ(world.keys.seen.size(), 1u);
  EXPECT_EQ(page_text(world.keys.seen[0], 12, 29, 22), "       Goodbye.       ");
  EXPECT_EQ(page_attr(world.keys.seen[0], 12, 36), make_attr(15, 4));
  EXPECT_EQ(page_text(world.keys.seen[0], 10, 21, 1), "╔");
  EXPECT_FALSE(world.console.cursor_visible());
  EXPECT_EQ(world.console.cursor_row(), 22);
  EXPECT_EQ(world.console.cursor_col(), 1);
}

TEST(PleaseWait, DrawsTheBoxWithTheCursorHidden) {
  ShellWorld world;
  ui::show_please_wait(world.console, ColourDisplay::colour);
  auto& con = world.console;
  EXPECT_EQ(text_at(con, 11, 20, 41), "Please wait while I read some file names.");
  EXPECT_EQ(attr_at(con, 11, 20), make_attr(15, 1));
  EXPECT_EQ(text_at(con, 10, 18, 1), "╔");
  EXPECT_EQ(text_at(con, 12, 62, 1), "╝");
  EXPECT_EQ(attr_at(con, 1, 1), make_attr(15, 7));
  EXPECT_FALSE(con.cursor_visible());
  EXPECT_EQ(con.cursor_row(), 12);
}

}  // namespace
}  // namespace velmar::shell
