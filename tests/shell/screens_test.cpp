// The start-up screens, the after-quiz menu and the goodbye window.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/screen_golden.h"
#include "shell/next_quiz_menu.h"
#include "shell/start_screens.h"
#include "state/error_recovery.h"
#include "state/shell_world.h"
#include "ui/quiz_lists.h"

namespace velmar::shell {
namespace {

using platform::attr_at;
using platform::make_attr;
using test::page_attr;
using test::page_text;
using test::ShellWorld;

// The screens' colours, by background: lower case white (or cyan, 'c' and
// 'x') on it, upper case dark grey on it, as blanks, frames and shadows are.
// 'w' white, 'b' blue, 'u' light blue on blue, 'r' red, 'm' magenta, 'g'
// green, 'f' the footer, red on white; '.' grey on black, 'i' inverse.
const platform::testing::Legend kColours{{'w', 15, 7}, {'W', 8, 7},  {'b', 15, 1}, {'B', 8, 1}, {'u', 9, 1},
                                         {'c', 11, 1}, {'x', 11, 4}, {'r', 15, 4}, {'R', 8, 4}, {'m', 15, 5},
                                         {'M', 8, 5},  {'g', 15, 2}, {'f', 4, 7},  {'.', 7, 0}, {'i', 0, 7}};

// show_title_screen gets the console but no keyboard, so it draws and returns without waiting for
// a key. The expected text is therefore compared with the console itself and not with a picture
// from keys.seen. The last argument is false here, the case with the [F1] offer and the shadows.
TEST(TitleScreen, ShowsTheBlockLettersWindowsAndFooter) {
  ShellWorld world;
  auto& con = world.console;
  show_title_screen(con, ColourDisplay::colour, 20, false);
  // [F1] offered top left, the block letters in a window with a shadow, the
  // disk note below, the footer.
  EXPECT_SCREEN(con, R"(
 Windows 95? Press [F1]

     ╔═════════════════════════════════════════════════════════════════╗ ▄
     ║        █     █  █▀▀▀▀▀▀  █        █▄   ▄█  ▄▀▀▀▀▀▄  █▀▀▀▀▀▄     ║ █
     ║        █     █  █        █        █ ▀▄▀ █  █     █  █     █     ║ █
     ║        ▀▄   ▄▀  █▀▀▀▀    █        █     █  █▀▀▀▀▀█  █▀▀▀█▀      ║ █
     ║         ▀▄ ▄▀   █        █        █     █  █     █  █    ▀▄     ║ █
     ║           ▀     ▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀  ▀     ▀  ▀     ▀  ▀     ▀     ║ █
     ║                                                                 ║ █
     ║                 ▄▀▀▀▀▀▄  █     █  ▀▀█▀▀  ▀▀▀▀▀▀█                ║ █
     ║                 █     █  █     █    █        ▄▀                 ║ █
     ║                 █     █  █     █    █      ▄▀                   ║ █
     ║                 █   ▀▄▀  █     █    █    ▄▀                     ║ █
     ║                  ▀▀▀▀ ▀  ▀▀▀▀▀▀▀  ▀▀▀▀▀  ▀▀▀▀▀▀▀                ║ █
     ║                                                                 ║ █
     ║                                                                 ║ █
     ╚═════════════════════════════════════════════════════════════════╝ █
     ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀

             ╔═════════════════════════════════════════════════╗ ▄
             ║ If not there, insert system disk in boot drive. ║ █
             ║                   Press any key.                ║ █
             ╚═════════════════════════════════════════════════╝ █
             ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
Velmar Quiz 5.11 - quizzes for students, made with the Velmar Test program)");
  // The grid has one letter for each of the 80 by 25 cells, so it also pins down the colour of
  // blanks, which the text above cannot show. In the last row 'f' covers just the 74 characters of
  // the footer; the six cells after it keep the grey background.
  EXPECT_COLOURS(con, kColours, R"(
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WWWWRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRWWWWWWW
WWWWRrRRRRRRRRrrrrrrrRRrrrrrrrRRrrrrrrrRRrrrrrrrRRrrrrrrrRRrrrrrrrRRRRRrRRWWWWWW
WWWWRrRRRRRRRRrrrrrrrRRrrrrrrrRRrrrrrrrRRrrrrrrrRRrrrrrrrRRrrrrrrrRRRRRrRRWWWWWW
WWWWRrRRRRRRRRrrrrrrrRRrrrrrrrRRrrrrrrrRRrrrrrrrRRrrrrrrrRRrrrrrrrRRRRRrRRWWWWWW
WWWWRrRRRRRRRRrrrrrrrRRrrrrrrrRRrrrrrrrRRrrrrrrrRRrrrrrrrRRrrrrrrrRRRRRrRRWWWWWW
WWWWRrRRRRRRRRrrrrrrrRRrrrrrrrRRrrrrrrrRRrrrrrrrRRrrrrrrrRRrrrrrrrRRRRRrRRWWWWWW
WWWWRrRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRrRRWWWWWW
WWWWRrRRRRRRRRRRRRRRRRRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRRRRRRRRRRrRRWWWWWW
WWWWRrRRRRRRRRRRRRRRRRRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRRRRRRRRRRrRRWWWWWW
WWWWRrRRRRRRRRRRRRRRRRRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRRRRRRRRRRRRRrRRWWWWWW
WWWWRrRRRRRRRRRRRRRRRRRrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRRRRRRRRRRRRRRrRRWWWWWW
WWWWRrRRRRRRRRRRRRRRRRRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRRRRRRRRRRrRRWWWWWW
WWWWRrRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRrRRWWWWWW
WWWWRrRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRrRRWWWWWW
WWWWRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRWWWWWW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WWWWWWWWWWWWrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrWWWWWWWWWWWWWWW
WWWWWWWWWWWWRrRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRrRRWWWWWWWWWWWWWW
WWWWWWWWWWWWRrRRRRRRRRRRRRRRRRRRRrrrrrrrrrrrrrrRRRRRRRRRRRRRRRRrRRWWWWWWWWWWWWWW
WWWWWWWWWWWWRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRWWWWWWWWWWWWWW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffWWWWWW)");
  // The screen must end with the cursor hidden and parked in the top left corner, not behind the
  // footer, the last text in the window order.
  EXPECT_FALSE(con.cursor_visible());
  EXPECT_EQ(con.cursor_row(), 1);
  EXPECT_EQ(con.cursor_col(), 1);
  // Grey on grey: text printed next without setting a colour first would not show. Code that
  // follows the title screen has to choose its own colours.
  EXPECT_EQ(con.attr(), make_attr(7, 7));
}

// Both arguments differ from the test before: monochrome, and true for no spare pages. Row 1 is
// then empty and the two windows lose their shadows, while the block letters, the texts and their
// positions stay as they are in colour.
TEST(TitleScreen, MonochromeAndNoSparePages) {
  ShellWorld world;
  auto& con = world.console;
  show_title_screen(con, ColourDisplay::monochrome, 20, true);
  // No [F1] offer, no shadows, grey on black throughout.
  EXPECT_SCREEN(con, R"(


     ╔═════════════════════════════════════════════════════════════════╗
     ║        █     █  █▀▀▀▀▀▀  █        █▄   ▄█  ▄▀▀▀▀▀▄  █▀▀▀▀▀▄     ║
     ║        █     █  █        █        █ ▀▄▀ █  █     █  █     █     ║
     ║        ▀▄   ▄▀  █▀▀▀▀    █        █     █  █▀▀▀▀▀█  █▀▀▀█▀      ║
     ║         ▀▄ ▄▀   █        █        █     █  █     █  █    ▀▄     ║
     ║           ▀     ▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀  ▀     ▀  ▀     ▀  ▀     ▀     ║
     ║                                                                 ║
     ║                 ▄▀▀▀▀▀▄  █     █  ▀▀█▀▀  ▀▀▀▀▀▀█                ║
     ║                 █     █  █     █    █        ▄▀                 ║
     ║                 █     █  █     █    █      ▄▀                   ║
     ║                 █   ▀▄▀  █     █    █    ▄▀                     ║
     ║                  ▀▀▀▀ ▀  ▀▀▀▀▀▀▀  ▀▀▀▀▀  ▀▀▀▀▀▀▀                ║
     ║                                                                 ║
     ║                                                                 ║
     ╚═════════════════════════════════════════════════════════════════╝


             ╔═════════════════════════════════════════════════╗
             ║ If not there, insert system disk in boot drive. ║
             ║                   Press any key.                ║
             ╚═════════════════════════════════════════════════╝

Velmar Quiz 5.11 - quizzes for students, made with the Velmar Test program)");
  // Each cell of the 25 rows is '.', grey on black, with the blanks and the footer included. A
  // single cell still drawn with a colour attribute makes this fail, even where the cell is blank
  // and the text comparison passes.
  EXPECT_COLOURS(con, kColours, R"(
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................)");
  // Foreground and background are both black, the monochrome form of the grey on grey that the
  // colour screen leaves behind.
  EXPECT_EQ(con.attr(), make_attr(0, 0));
}

// Runs the welcome screen with a key script ending in [ENTER]; returns the
// world for looking at what it showed.
struct Welcome {
  // Holds a world made ready for show_welcome_screen. A test scripts its keys first, then calls
  // run(), then looks at the pictures. The false given to ShellWorld makes a display with spare
  // pages. The command line goes into the world too, because it is where the T: switch for an
  // instruction file comes from.
  explicit Welcome(std::string command_line = {}, ColourDisplay colour = ColourDisplay::colour)
      : world(false, std::move(command_line)) {
    // The tests call the welcome screen directly and not through run_program, so the display and
    // the drive are set by hand before it. The drive is shown in the lower right window, and it
    // also stands before the file name when an instruction file is missing.
    world.program.shell.colour_display = colour;
    world.program.shell.data_drive = "C:";
  }
  // Display and drive are handed over from program.shell, and the tests read the same fields
  // afterwards. So a drive letter or [TAB] pressed on the screen can be checked as a change of
  // state, and not just as text on a picture.
  WelcomeChoice run() {
    return show_welcome_screen(world.program, world.program.shell.colour_display,
                               world.program.shell.data_drive);
  }
  // keys.seen gets one picture of the page for each key the screen waits for, taken before that
  // key is handled. The first one is therefore the screen as it was drawn before any key had an
  // effect. Call run() first: with nothing seen there is no front element to return.
  const platform::Page& first_screen() const { return world.keys.seen.front(); }
  // The reference that first_screen() returns points into this world, so the Welcome object has to
  // live as long as the picture is used.
  ShellWorld world;
};

// Without a command line there is no instruction file, and the screen shows its built-in text,
// which fits on one page. A single [ENTER] leaves the screen, so there is one picture to look at.
TEST(WelcomeScreen, ColourLayoutWithTheBuiltInText) {
  Welcome w;
  w.world.script.key("\r");
  EXPECT_EQ(w.run(), WelcomeChoice::start);
  // The picture is taken while the screen waits for [ENTER]. It can be compared after run() has
  // returned, whatever the console holds by then.
  const auto& s = w.first_screen();
  // No [PAGE UP] or [PAGE DOWN] over the built-in text.
  EXPECT_SCREEN(s, R"(
  [TAB] = B & W display  ╔══════════════════════════╗ ▄     [ESC] = Quit
  ╔══════════════════════╣ Welcome to 'Velmar Quiz' ╠═══════════════════════╗ ▄
  ║                      ╚══════════════════════════╝                       ║ █
  ║                                                                         ║ █
  ║                      YOU ARE ABOUT TO TAKE A QUIZ                       ║ █
  ║                                                                         ║ █
  ║          To take a quiz you may need the following information.         ║ █
  ║                                                                         ║ █
  ║       1. The course name if more than one course is on the disk.        ║ █
  ║                                                                         ║ █
  ║       2. The quiz name if more than one quiz is on the disk.            ║ █
  ║                                                                         ║ █
  ║       3. A password if your instructor entered one.                     ║ █
  ║                                                                         ║ █
  ║       4. An access number if your instructor requested them.            ║ █
  ║                                                                         ║ █
  ║    If you are missing any of these or are unsure that they will be      ║ █
  ║         required, please see your instructor before beginning.          ║ █
  ║                                                                         ║ █
  ╚════════════════════════════════════════════════════════╡Version 5.11╞═══╝ █
  ╔══════════════════════════════════════════════╗  ╔═══════════════════════╗ █
  ║   If you wish to switch from the program disk║  ║    Current drive C:   ║ █
  ║to a data disk do so now. Do not switch later!║  ║ Press ENTER to start. ║ █
  ╚══════════════════════════════════════════════╝  ╚═══════════════════════╝ █
  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // The 'u' runs in row 3 are the places of [PAGE UP] and [PAGE DOWN], which have their colour
  // even when empty. 'gg' in row 22 is the drive in columns 72 and 73, white on green. The two 'x'
  // cells in row 21 are the blanks on either side of the red window: cyan on red here, but white
  // on red when an instruction file is shown.
  EXPECT_COLOURS(s, kColours, R"(
WWWWWWWWWWWWWWWWWWWWWWWWbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbWWWWWWWWWWWWWWWWWWWWWWWWWW
WBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBWW
WBbBBBBBBBuuuuuuuuuuuBBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBuuuuuuuuuuuuuuuBbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBW
WxrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrxmmmmmmmmmmmmmmmmmmmmmmmmmmmMW
WRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRMmmmmmmmmmmmmmmmmmmmggMMMmMMW
WRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRMmmmmmmmmmmmmmmmmmmmmmmmMmMMW
WRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRMmmmmmmmmmmmmmmmmmmmmmmmmmMMW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW)");
  EXPECT_EQ(w.world.console.visible_page(), 1);  // drawn on page 1, then shown
  // The beep belongs to a missing instruction file. Starting without one is the normal case and
  // must be silent.
  EXPECT_EQ(w.world.console.beep_count(), 0u);
}

// Five keys give five pictures: seen[0] before "5", seen[1] before "-", seen[2] before "d",
// seen[3] before [TAB] and seen[4] before [ESC]. The effect of a key is thus found one picture
// after its own: "d" is typed on seen[2], and D: first appears on seen[3].
TEST(WelcomeScreen, MonochromeTabDriveLettersAndEscape) {
  Welcome w({}, ColourDisplay::monochrome);
  // Digits and punctuation are ignored; "d" sets D: at once; [TAB] changes
  // the display; [ESC] quits.
  w.world.script.type("5-d").key("\t").key("\x1b");
  // [ESC] gives quit, but it does not undo anything: the drive and the display chosen before it
  // are kept, as the last two checks of this test show.
  EXPECT_EQ(w.run(), WelcomeChoice::quit);
  const auto& seen = w.world.keys.seen;
  ASSERT_EQ(seen.size(), 5u);
  // Monochrome is more than the colour layout without its colours. The two lower windows start one
  // column further left, are wider and touch each other, and there are no shadows. The offer in
  // row 1 names the display that [TAB] would switch to, so it reads "Color display" while the
  // screen is monochrome.
  EXPECT_SCREEN(seen[0], R"(
  [TAB] = Color display  ╔══════════════════════════╗       [ESC] = Quit
  ╔══════════════════════╣ Welcome to 'Velmar Quiz' ╠═══════════════════════╗
  ║                      ╚══════════════════════════╝                       ║
  ║                                                                         ║
  ║                      YOU ARE ABOUT TO TAKE A QUIZ                       ║
  ║                                                                         ║
  ║          To take a quiz you may need the following information.         ║
  ║                                                                         ║
  ║       1. The course name if more than one course is on the disk.        ║
  ║                                                                         ║
  ║       2. The quiz name if more than one quiz is on the disk.            ║
  ║                                                                         ║
  ║       3. A password if your instructor entered one.                     ║
  ║                                                                         ║
  ║       4. An access number if your instructor requested them.            ║
  ║                                                                         ║
  ║    If you are missing any of these or are unsure that they will be      ║
  ║         required, please see your instructor before beginning.          ║
  ║                                                                         ║
  ╚════════════════════════════════════════════════════════╡Version 5.11╞═══╝
 ╔════════════════════════════════════════════════╗╔═════════════════════════╗
 ║    If you wish to switch from the program disk ║║    Current drive  C:    ║
 ║ to a data disk do so now. Do not switch later! ║║ Press ENTER to start.   ║
 ╚════════════════════════════════════════════════╝╚═════════════════════════╝)");
  // The drive is the one thing that stands out: 'ii' in columns 72 and 73 of row 22 is black on
  // grey, the inverse of the rest. It does the work that green does in the colour layout.
  EXPECT_COLOURS(seen[0], kColours, R"(
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
.......................................................................ii.......
................................................................................
................................................................................
................................................................................)");
  // The drive stands at row 22, column 72 in both layouts, so the same position can be read before
  // and after [TAB]. seen[2] follows two keys that name no drive and must still show the C: set by
  // the constructor.
  EXPECT_EQ(page_text(seen[2], 22, 72, 2), "C:");  // after "5" and "-"
  EXPECT_EQ(page_text(seen[3], 22, 72, 2), "D:");
  // The last picture is the screen as redrawn after [TAB]. Its offer has turned round and now
  // names the B & W display; both offers are 21 characters long, so they fill the same cells. The
  // redrawn screen must also show D: and not fall back to C:.
  EXPECT_EQ(page_text(seen[4], 1, 3, 21), "[TAB] = B & W display");
  EXPECT_EQ(page_text(seen[4], 22, 72, 2), "D:");
  // The pictures could be right while the program's state stayed behind, so the fields are checked
  // too. The drive is stored as a capital with its colon, "D:", although a small "d" was typed.
  EXPECT_EQ(w.world.program.shell.colour_display, ColourDisplay::colour);
  EXPECT_EQ(w.world.program.shell.data_drive, "D:");
}

// T: names the instruction file and F: a course, joined in one command line with no blank between
// them. The file name has to end at the slash, or "INFO.TXT/F:BIO" would be looked for and the
// built-in text shown.
TEST(WelcomeScreen, PagesThroughAnInstructionFile) {
  Welcome w("T:INFO.TXT/F:BIO");
  // The lines between [START] and [END] are the text to show; the two markers themselves do not
  // appear on the screen. The file uses carriage return and line feed at the end of each line, as
  // DOS text files do.
  std::string file = "[START]\r\n";
  for (int i = 1; i <= 17; ++i) file += "Line " + std::to_string(i) + "\r\n";
  // The file has to be there before run(), because the first picture already shows its text.
  w.world.write("INFO.TXT", file + "[END]\r\n");
  using platform::scan::down;
  using platform::scan::page_down;
  using platform::scan::page_up;
  // The keys go past both ends of the text. [PAGE DOWN] leads from page 1 to page 2, and the down
  // arrow has no further page to go to. The first [PAGE UP] returns to page 1 and the second finds
  // nothing before it. The keys at the ends must neither wrap round nor leave the screen.
  w.world.script.ext(page_down).ext(down).ext(page_up).ext(page_up).key("\r");
  EXPECT_EQ(w.run(), WelcomeChoice::start);
  const auto& seen = w.world.keys.seen;
  // Four keys for paging and [ENTER] make five pictures. The checks below index up to seen[4], so
  // the test has to stop here if there are fewer.
  ASSERT_EQ(seen.size(), 5u);
  // Sixteen lines a page, [PAGE DOWN] and [PAGE UP] where there is a page to
  // go to, the page number in the frame.
  EXPECT_SCREEN(seen[0], R"(
  [TAB] = B & W display  ╔══════════════════════════╗ ▄     [ESC] = Quit
  ╔══════════════════════╣ Welcome to 'Velmar Quiz' ╠═══════════════════════╗ ▄
  ║                      ╚══════════════════════════╝       [PAGE DOWN]     ║ █
  ║ Line 1                                                                  ║ █
  ║ Line 2                                                                  ║ █
  ║ Line 3                                                                  ║ █
  ║ Line 4                                                                  ║ █
  ║ Line 5                                                                  ║ █
  ║ Line 6                                                                  ║ █
  ║ Line 7                                                                  ║ █
  ║ Line 8                                                                  ║ █
  ║ Line 9                                                                  ║ █
  ║ Line 10                                                                 ║ █
  ║ Line 11                                                                 ║ █
  ║ Line 12                                                                 ║ █
  ║ Line 13                                                                 ║ █
  ║ Line 14                                                                 ║ █
  ║ Line 15                                                                 ║ █
  ║ Line 16                                                                 ║ █
  ╚═╡ Page 1 of 2 ╞════════════════════════════════════════╡Version 5.11╞═══╝ █
  ╔══════════════════════════════════════════════╗  ╔═══════════════════════╗ █
  ║   If you wish to switch from the program disk║  ║    Current drive C:   ║ █
  ║to a data disk do so now. Do not switch later!║  ║ Press ENTER to start. ║ █
  ╚══════════════════════════════════════════════╝  ╚═══════════════════════╝ █
  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // Against the built-in text, the right 'u' run in row 3 is 11 cells long instead of 15, just the
  // length of [PAGE DOWN]. The two 'x' cells beside the red window are white on red here. The page
  // number in row 20 has the white on blue of the frame it stands in.
  EXPECT_COLOURS(seen[0], kColours, R"(
WWWWWWWWWWWWWWWWWWWWWWWWbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbWWWWWWWWWWWWWWWWWWWWWWWWWW
WBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBWW
WBbBBBBBBBuuuuuuuuuuuBBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBuuuuuuuuuuuBBBBBbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBW
WrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrmmmmmmmmmmmmmmmmmmmmmmmmmmmMW
WRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRMmmmmmmmmmmmmmmmmmmmggMMMmMMW
WRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRMmmmmmmmmmmmmmmmmmmmmmmmMmMMW
WRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRMmmmmmmmmmmmmmmmmmmmmmmmmmMMW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW)");
  // Column 61 of row 3 is the bracket that opens [PAGE DOWN], light blue on blue.
  EXPECT_EQ(page_attr(seen[0], 3, 61), make_attr(9, 1));
  // A short page is centred in the sixteen text rows, 4 to 19. The one line left for page 2 stands
  // in row 11, with seven blank rows above it and eight below: (16 - 1) / 2 is 7 in whole numbers,
  // and 4 + 7 is 11. The hints have changed as well: [PAGE UP] is offered and [PAGE DOWN] is not,
  // as this is the last page.
  EXPECT_SCREEN(seen[1], R"(
  [TAB] = B & W display  ╔══════════════════════════╗ ▄     [ESC] = Quit
  ╔══════════════════════╣ Welcome to 'Velmar Quiz' ╠═══════════════════════╗ ▄
  ║       [PAGE UP]      ╚══════════════════════════╝                       ║ █
  ║                                                                         ║ █
  ║                                                                         ║ █
  ║                                                                         ║ █
  ║                                                                         ║ █
  ║                                                                         ║ █
  ║                                                                         ║ █
  ║                                                                         ║ █
  ║ Line 17                                                                 ║ █
  ║                                                                         ║ █
  ║                                                                         ║ █
  ║                                                                         ║ █
  ║                                                                         ║ █
  ║                                                                         ║ █
  ║                                                                         ║ █
  ║                                                                         ║ █
  ║                                                                         ║ █
  ╚═╡ Page 2 of 2 ╞════════════════════════════════════════╡Version 5.11╞═══╝ █
  ╔══════════════════════════════════════════════╗  ╔═══════════════════════╗ █
  ║   If you wish to switch from the program disk║  ║    Current drive C:   ║ █
  ║to a data disk do so now. Do not switch later!║  ║ Press ENTER to start. ║ █
  ╚══════════════════════════════════════════════╝  ╚═══════════════════════╝ █
  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // Row 3 is where the colours differ from those of page 1: with [PAGE DOWN] gone, the right 'u'
  // run is 15 cells long again. On the left, [PAGE UP] fills 9 of the 11 cells that have this
  // colour whether the hint is shown or not.
  EXPECT_COLOURS(seen[1], kColours, R"(
WWWWWWWWWWWWWWWWWWWWWWWWbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbWWWWWWWWWWWWWWWWWWWWWWWWWW
WBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBWW
WBbBBBBBBBuuuuuuuuuuuBBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBuuuuuuuuuuuuuuuBbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBW
WrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrmmmmmmmmmmmmmmmmmmmmmmmmmmmMW
WRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRMmmmmmmmmmmmmmmmmmmmggMMMmMMW
WRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRMmmmmmmmmmmmmmmmmmmmmmmmMmMMW
WRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRMmmmmmmmmmmmmmmmmmmmmmmmmmMMW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW)");
  EXPECT_EQ(page_text(seen[2], 11, 5, 7), "Line 17");  // no page 3
  EXPECT_EQ(page_text(seen[3], 4, 5, 6), "Line 1");
  EXPECT_EQ(page_text(seen[4], 4, 5, 6), "Line 1");  // no page 0
}

// The switch and the name are typed in lower case. "t:" works like "T:", and the message shows the
// name in capitals with the data drive before it, C:NOFILE.TXT. The test writes no such file, so
// the attempt to read it fails.
TEST(WelcomeScreen, MissingInstructionFileIsNamedWithABeep) {
  Welcome w("t:nofile.txt");
  // [TAB] makes the screen draw once more with the file still missing, and [ENTER] must then start
  // as usual.
  w.world.script.key("\t").key("\r");
  // A missing file does not stop the student: the result is start, the same as with the built-in
  // text alone.
  EXPECT_EQ(w.run(), WelcomeChoice::start);
  const auto& s = w.first_screen();
  // The name in the frame, the built-in text shown instead.
  EXPECT_SCREEN(s, R"(
  [TAB] = B & W display  ╔══════════════════════════╗ ▄     [ESC] = Quit
  ╔══════════════════════╣ Welcome to 'Velmar Quiz' ╠═══════════════════════╗ ▄
  ║                      ╚══════════════════════════╝                       ║ █
  ║                                                                         ║ █
  ║                      YOU ARE ABOUT TO TAKE A QUIZ                       ║ █
  ║                                                                         ║ █
  ║          To take a quiz you may need the following information.         ║ █
  ║                                                                         ║ █
  ║       1. The course name if more than one course is on the disk.        ║ █
  ║                                                                         ║ █
  ║       2. The quiz name if more than one quiz is on the disk.            ║ █
  ║                                                                         ║ █
  ║       3. A password if your instructor entered one.                     ║ █
  ║                                                                         ║ █
  ║       4. An access number if your instructor requested them.            ║ █
  ║                                                                         ║ █
  ║    If you are missing any of these or are unsure that they will be      ║ █
  ║         required, please see your instructor before beginning.          ║ █
  ║                                                                         ║ █
  ╚══Cannot find C:NOFILE.TXT══════════════════════════════╡Version 5.11╞═══╝ █
  ╔══════════════════════════════════════════════╗  ╔═══════════════════════╗ █
  ║   If you wish to switch from the program disk║  ║    Current drive C:   ║ █
  ║to a data disk do so now. Do not switch later!║  ║ Press ENTER to start. ║ █
  ╚══════════════════════════════════════════════╝  ╚═══════════════════════╝ █
  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // The message replaces part of the bottom line of the frame and has the same white on blue, so
  // row 20 looks just as it does without a message. The 'x' cells in row 21 are back too, as they
  // are whenever the built-in text is shown in colour.
  EXPECT_COLOURS(s, kColours, R"(
WWWWWWWWWWWWWWWWWWWWWWWWbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbWWWWWWWWWWWWWWWWWWWWWWWWWW
WBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBWW
WBbBBBBBBBuuuuuuuuuuuBBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBuuuuuuuuuuuuuuuBbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbBccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccbBBW
WBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBW
WxrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrxmmmmmmmmmmmmmmmmmmmmmmmmmmmMW
WRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRMmmmmmmmmmmmmmmmmmmmggMMMmMMW
WRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRMmmmmmmmmmmmmmmmmmmmmmmmMmMMW
WRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRMmmmmmmmmmmmmmmmmmmmmmmmmmMMW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW)");
  // At least one beep and not an exact number: the screen is drawn again after [TAB], and the test
  // leaves open whether that drawing beeps as well.
  EXPECT_GE(w.world.console.beep_count(), 1u);
  // The failed read must not leave an error handler installed, or it could act on an error that
  // comes much later and has nothing to do with the instruction file.
  EXPECT_EQ(w.world.program.errors.installed, Handler::none);
}

TEST(WelcomeScreen, Win95ModeDrawsOnTheShownPage) {
  Welcome w;
  // The world's display does have spare pages, as Welcome builds it with false. The flag alone has
  // to keep the screen on page 0, without help from the display. It must be set before run(),
  // which draws at once.
  w.world.program.shell.win95_mode = true;
  w.world.script.key("\r");
  w.run();
  // The same run without the flag ends with page 1 visible, as the test of the colour layout
  // checks.
  EXPECT_EQ(w.world.console.visible_page(), 0);
  // The title runs from ╣ in column 26 to ╠ in column 53, 28 characters. Finding it in the picture
  // shows that the screen was really drawn on the page in view, and not on another page that
  // stayed hidden.
  EXPECT_EQ(page_text(w.first_screen(), 2, 26, 28), "╣ Welcome to 'Velmar Quiz' ╠");
}

// The menu has no way out but a valid choice: it keeps waiting until it gets one, and each wait
// leaves a picture in keys.seen that the test can count.
TEST(AfterQuizMenu, IgnoresEverythingButOneToFour) {
  ShellWorld world;
  // "0" and "5" are the nearest digits outside 1 to 4, where a bound that is off by one would
  // show. A letter, a function key and [ENTER] follow; since [ENTER] is ignored too, the menu has
  // no default choice. "3" is the first key that counts.
  world.script.type("05a").ext(platform::scan::f1).key("\r").type("3");
  EXPECT_EQ(next_quiz_menu(world.console, world.keys, ColourDisplay::colour), NextQuiz::another_course);
  // Five ignored keys and the "3" make six waits. A smaller number would mean that one of the
  // first five had been taken as a choice.
  EXPECT_EQ(world.keys.seen.size(), 6u);
  // The menu is still on the console after the choice, as next_quiz_menu does not clear it. So the
  // console can be compared directly here, without a picture.
  auto& con = world.console;
  EXPECT_SCREEN(con, R"(








            ╔════════════════════════════════════════════════════╗ ▄
            ║                   Choose......                     ║ █
            ║                                                    ║ █
            ║  1. This quiz is to be taken by another student.   ║ █
            ║  2. Load a new quiz from this course.              ║ █
            ║  3. Load a new quiz from a different course.       ║ █
            ║  4. Quit.                                          ║ █
            ╚════════════════════════════════════════════════════╝ █
            ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // The shadow's full blocks to the right of the window are 'R': a full block covers its whole
  // cell, so the red behind it does not show. The half blocks at the top right corner and below
  // the window are 'W', because the open half of each lets the background through, and that has to
  // be the grey of the screen.
  EXPECT_COLOURS(con, kColours, R"(
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrWwwwwwwwwwwww
wwwwwwwwwwwRrRRRRRRRRRRRRRRRrrrrrrrrrrrrrrrrRRRRRRRRRRRRRRRRRRRRRrRRwwwwwwwwwwww
wwwwwwwwwwwRrRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRrRRwwwwwwwwwwww
wwwwwwwwwwwRrRRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRrRRwwwwwwwwwwww
wwwwwwwwwwwRrRRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRRRRRRRRrRRwwwwwwwwwwww
wwwwwwwwwwwRrRRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRrRRwwwwwwwwwwww
wwwwwwwwwwwRrRRrrrrrrrrRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRrRRwwwwwwwwwwww
wwwwwwwwwwwRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRwwwwwwwwwwww
wwwwwwwwwwwwWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww)");

  // A second world, because the keys of the first are used up and its console still holds the
  // colour menu. Here "4" is the first key and ends the menu at once.
  ShellWorld mono;
  mono.script.type("4");
  EXPECT_EQ(next_quiz_menu(mono.console, mono.keys, ColourDisplay::monochrome), NextQuiz::quit);
  // Row 12, column 16 is the "1" of the first choice. This one cell stands for the palette: grey
  // on black here, where the colour menu has white on red.
  EXPECT_EQ(attr_at(mono.console, 12, 16), make_attr(7, 0));
}

// say_goodbye does not return to its caller. It ends the program by throwing EndProgram, which
// carries the exit status, so the test has to catch it before it can look at the screen.
TEST(Goodbye, ShowsTheWindowPausesTwoSecondsAndEnds) {
  ShellWorld world;
  // say_goodbye takes nothing but the program, so the palette has to be set in the program's
  // state.
  world.program.shell.colour_display = ColourDisplay::colour;
  try {
    say_goodbye(world.program);
    // Reached only if say_goodbye comes back. A plain return would skip the catch block and with
    // it the check of the status, so it has to count as a failure here.
    FAIL();
  } catch (const EndProgram& end) {
    EXPECT_EQ(end.status, 0);
  }
  // The length of the pause is read from the world's keyboard, so say_goodbye has to pause through
  // the program's keyboard; a sleep of its own would not be counted here.
  EXPECT_DOUBLE_EQ(world.keys.paused, 2.0);
  // No key is scripted, yet there is one picture: the keyboard takes one for a pause as well as
  // for a key. It shows what the student sees during the two seconds.
  ASSERT_EQ(world.keys.seen.size(), 1u);
  // The picture is compared and not the console, which may have changed between the pause and the
  // end of the program.
  EXPECT_SCREEN(world.keys.seen[0], R"(









                    ╔════════════════════════════════════╗ ▄
                    ║                                    ║ █
                    ║              Goodbye.              ║ █
                    ║                                    ║ █
                    ╚════════════════════════════════════╝ █
                    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // The window fills rows 10 to 14, with its shadow in row 15. In row 12 the white run is wider
  // than the word, so some of the blanks around "Goodbye." are written in its colour; the rest of
  // the inside is dark grey on red.
  EXPECT_COLOURS(world.keys.seen[0], kColours, R"(
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrWwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwRrRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRrRRwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwRrRRRRRRRrrrrrrrrrrrrrrrrrrrrrrRRRRRRRrRRwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwRrRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRrRRwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww)");
  // The cursor ends hidden at the start of row 22, well below the shadow in row 15. Text printed
  // from there does not run into the window.
  EXPECT_FALSE(world.console.cursor_visible());
  EXPECT_EQ(world.console.cursor_row(), 22);
  EXPECT_EQ(world.console.cursor_col(), 1);
}

// show_please_wait gets the console and no keyboard: it draws the box and returns without waiting
// for a key. The box stays on the screen after the call, so the caller can do its slow work behind
// it, and the test compares the console directly.
TEST(PleaseWait, DrawsTheBoxWithTheCursorHidden) {
  ShellWorld world;
  ui::show_please_wait(world.console, ColourDisplay::colour);
  auto& con = world.console;
  EXPECT_SCREEN(con, R"(









                 ╔═══════════════════════════════════════════╗ ▄
                 ║ Please wait while I read some file names. ║ █
                 ╚═══════════════════════════════════════════╝ █
                 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // This box is white on blue, where the after-quiz menu and the goodbye window are red. It has no
  // blank rows inside: the text is in row 11, between the frame lines in rows 10 and 12. The
  // shadow follows the same rule as in the menu, with the window's background behind the full
  // blocks and grey behind the half blocks.
  EXPECT_COLOURS(con, kColours, R"(
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbWwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwBbBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBbBBwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww)");
  // The cursor is left in row 12, which is the bottom line of the box. It has to be hidden, or it
  // would blink there while the student waits. The column is not checked.
  EXPECT_FALSE(con.cursor_visible());
  EXPECT_EQ(con.cursor_row(), 12);
}

}  // namespace
}  // namespace velmar::shell
