/*
 * Checks a help page that also holds a mode switch: the texts, frames and colours it draws, and
 * how keys change the mode. The mode is a flag of the caller that Tab flips in place and Escape
 * leaves as it stands, so the caller ends up with the mode the lower window showed last. The
 * drawing is compared with whole-screen pictures, one run in colour and one in monochrome, and the
 * switching is checked with a table of key strings. Keys are queued before the page runs, because
 * the call returns only on Escape.
 */
#include "ui/windows95_screen.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/screen_golden.h"

namespace velmar::ui {
namespace {

using platform::ColourDisplay;
using platform::Console;
using platform::ScriptedKeyboard;
using platform::text_at;
using platform::VirtualClock;
using platform::testing::Legend;

// Holds what one run of the page needs. A test or table case makes its own, so nothing drawn or
// queued earlier can satisfy a later check.
struct Screen {
  Console con;
  VirtualClock clock;
  // Built from the clock, which therefore has to be declared above it: members are initialised in
  // the order of their declaration.
  ScriptedKeyboard keys{clock};
  // false is the DOS / Windows 3.1 mode, true the Windows '95 mode.
  bool mode = false;
  // The page works on this very flag, so a test sets mode before the call and reads the outcome
  // from it afterwards.
  void run(ColourDisplay colour) { windows95_screen(con, keys, colour, mode); }
};

TEST(Windows95Screen, TextsFramesAndColours) {
  Screen s;
  // Escape alone gives the page as first drawn. The pictures are compared after the call has
  // returned, so the page must leave its drawing on the screen.
  s.keys.key("\x1b");
  s.run(ColourDisplay::colour);
  EXPECT_SCREEN(s.con, R"(


       ╔═══════════════════════════════════════════════════════════════╗ ▄
       ║  RUNNING WITH WINDOWS '95                                     ║ █
       ║     This is a DOS based program and will work fine under DOS  ║ █
       ║  or Windows 3.1. It will run less successfully under Windows  ║ █
       ║  '95.                                                         ║ █
       ║     If your computer runs WIN '95 it will run fine if you     ║ █
       ║  drop down to MS-DOS. To do this while in WIN '95 click on    ║ █
       ║  START then PROGRAMS then MS-DOS PROMPT.                      ║ █
       ║     If DOS is not displayed full screen (it is in a window)   ║ █
       ║  hold down [ALT] and press [ENTER] until it is. This is       ║ █
       ║  important, the program will not display properly if MS-DOS   ║ █
       ║  is being run from a window in Win'95.                        ║ █
       ║     If you absolutly must run this program from either        ║ █
       ║  Windows '95, or MS-DOS within a window, then press [TAB]     ║ █
       ║  to toggle between Win '95 mode or DOS/Win 3.1 mode.          ║ █
       ║  Win '95 mode will also give you shortened error messages.    ║ █
       ║                      Press [ESC] to return.                   ║ █
       ╚═══════════════════════════════════════════════════════════════╝ █
       ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                              ╔╡Mode╞═════════════╗ ▄
                              ║ DOS / Windows 3.1 ║ █
                              ╚═══════════════════╝ █
                              ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // 'w' the white page, 'b' the windows' text and frames on blue, 'd' their
  // blanks, dark grey on blue, 's' the shadows, dark grey on white.
  const Legend colours{{'w', 15, 7}, {'b', 15, 1}, {'d', 8, 1}, {'s', 8, 7}};
  // Blank cells are compared too. Spaces printed as part of a text are 'b' and the filler around
  // it is 'd': on row 4 two filler cells follow the border, then 24 cells of heading, then filler
  // up to the right border. The full blocks of the side shadows count as 'd' as well, since they
  // hide their blue background; only the half blocks at the top of a side shadow and along the
  // bottom one let the white page through and are 's'. The blue reaches one column beyond the
  // frame on either side.
  EXPECT_COLOURS(s.con, colours, R"(
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbswwwwww
wwwwwwdbddbbbbbbbbbbbbbbbbbbbbbbbbdddddddddddddddddddddddddddddddddddddbddwwwwww
wwwwwwdbddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbddbddwwwwww
wwwwwwdbddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbddbddwwwwww
wwwwwwdbddbbbbdddddddddddddddddddddddddddddddddddddddddddddddddddddddddbddwwwwww
wwwwwwdbddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbdddddbddwwwwww
wwwwwwdbddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbddddbddwwwwww
wwwwwwdbddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbddddddddddddddddddddddbddwwwwww
wwwwwwdbddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbdddbddwwwwww
wwwwwwdbddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbdddddddbddwwwwww
wwwwwwdbddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbdddbddwwwwww
wwwwwwdbddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbddddddddddddddddddddddddbddwwwwww
wwwwwwdbddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbddddddddbddwwwwww
wwwwwwdbddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbdddddbddwwwwww
wwwwwwdbddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbddddddddddbddwwwwww
wwwwwwdbddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbddddbddwwwwww
wwwwwwdbddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbdddddddddddddddddddbddwwwwww
wwwwwwdbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbddwwwwww
wwwwwwwssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssswwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwbbbbbbbbbbbbbbbbbbbbbbbswwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwdbbbbbbbbbbbbbbbbbbbdbddwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwdbbbbbbbbbbbbbbbbbbbbbddwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwssssssssssssssssssssssswwwwwwwwwwwwwwwwwwwwwwwwwww)");
  // Leaving without a Tab must not alter the flag.
  EXPECT_FALSE(s.mode);
}

TEST(Windows95Screen, MonochromeSameTextsNoShadow) {
  Screen s;
  s.keys.key("\x1b");
  // The texts and frames stand in the same places as in colour, but the cells to the right of a
  // window and on the row below it, where the shadow would be, stay blank.
  s.run(ColourDisplay::monochrome);
  EXPECT_SCREEN(s.con, R"(


       ╔═══════════════════════════════════════════════════════════════╗
       ║  RUNNING WITH WINDOWS '95                                     ║
       ║     This is a DOS based program and will work fine under DOS  ║
       ║  or Windows 3.1. It will run less successfully under Windows  ║
       ║  '95.                                                         ║
       ║     If your computer runs WIN '95 it will run fine if you     ║
       ║  drop down to MS-DOS. To do this while in WIN '95 click on    ║
       ║  START then PROGRAMS then MS-DOS PROMPT.                      ║
       ║     If DOS is not displayed full screen (it is in a window)   ║
       ║  hold down [ALT] and press [ENTER] until it is. This is       ║
       ║  important, the program will not display properly if MS-DOS   ║
       ║  is being run from a window in Win'95.                        ║
       ║     If you absolutly must run this program from either        ║
       ║  Windows '95, or MS-DOS within a window, then press [TAB]     ║
       ║  to toggle between Win '95 mode or DOS/Win 3.1 mode.          ║
       ║  Win '95 mode will also give you shortened error messages.    ║
       ║                      Press [ESC] to return.                   ║
       ╚═══════════════════════════════════════════════════════════════╝

                              ╔╡Mode╞═════════════╗
                              ║ DOS / Windows 3.1 ║
                              ╚═══════════════════╝)");
  // One attribute covers the whole screen, 7 on 0: neither the white page nor the blue windows may
  // be painted on a monochrome display.
  const Legend colours{{'.', 7, 0}};
  EXPECT_COLOURS(s.con, colours, R"(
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
}

TEST(Windows95Screen, TabTogglesAndEscKeepsTheModeShown) {
  struct Case {  // NOLINT(clang-analyzer-optin.performance.Padding): fields in the order a case reads
    bool start;
    const char* keys;
    bool end;
    // Both labels are padded to 18 characters, so drawing one covers the other completely. A
    // shorter one would leave the tail of the old label on the screen after a Tab.
    const char* label;
  };
  // One Tab turns false into true, and two bring it back. The third case sends x, 1 and Enter,
  // which must neither flip the mode nor close the page. The cases that start with true show that
  // the page begins from the mode it is given and not from a fixed one.
  const Case cases[] = {
      {false, "\t\x1b", true, "    Windows '95   "},
      {false, "\t\t\x1b", false, " DOS / Windows 3.1"},
      {true, "x1\r\x1b", true, "    Windows '95   "},
      {true, "\t\x1b", false, " DOS / Windows 3.1"},
  };
  for (const auto& c : cases) {
    Screen s;
    s.mode = c.start;
    // The key strings end with Escape, the only key that closes the page; without it the page
    // would go on waiting after the last key.
    s.keys.type(c.keys);
    s.run(ColourDisplay::colour);
    EXPECT_EQ(s.mode, c.end) << c.keys;
    // Row 23 is the inside of the mode window, and column 32 is the first cell after its left
    // border. The label has to agree with the flag checked above, whichever way the keys led
    // there.
    EXPECT_EQ(text_at(s.con, 23, 32, 18), c.label) << c.keys;
    // A key left over would mean that the page closed too early, for instance on the Enter of the
    // third case.
    EXPECT_TRUE(s.keys.exhausted());
  }
}

}  // namespace
}  // namespace velmar::ui
