/*
 * Checks the information screen about running under Windows '95 and the mode box below it, where
 * Tab switches between two modes and Esc returns. The mode is a flag owned by the caller: the
 * screen starts from its value and leaves the last one shown in it. The screen stays on the
 * console after the return, so texts and colours are read from there.
 */
#include "ui/windows95_screen.h"

#include <gtest/gtest.h>

#include "platform/headless.h"

namespace velmar::ui {
namespace {

using platform::attr_at;
using platform::ColourDisplay;
using platform::Console;
using platform::make_attr;
using platform::ScriptedKeyboard;
using platform::text_at;
using platform::VirtualClock;

// False stands for DOS / Windows 3.1 and true for Windows '95. Tests set mode before run() and
// read it afterwards.
struct Screen {
  Console con;
  VirtualClock clock;
  ScriptedKeyboard keys{clock};
  bool mode = false;
  void run(ColourDisplay colour) { windows95_screen(con, keys, colour, mode); }
};

TEST(Windows95Screen, TextsFramesAndColours) {
  Screen s;
  s.keys.key("\x1b");
  s.run(ColourDisplay::colour);
  EXPECT_EQ(text_at(s.con, 4, 11, 24), "RUNNING WITH WINDOWS '95");
  EXPECT_EQ(text_at(s.con, 7, 11, 4), "'95.");
  EXPECT_EQ(text_at(s.con, 19, 10, 45), "                     Press [ESC] to return.  ");
  EXPECT_EQ(text_at(s.con, 3, 8, 1), "╔");
  EXPECT_EQ(text_at(s.con, 20, 72, 1), "╝");
  EXPECT_EQ(text_at(s.con, 22, 31, 8), "╔╡Mode╞═");
  EXPECT_EQ(text_at(s.con, 23, 31, 21), "║ DOS / Windows 3.1 ║");
  EXPECT_EQ(text_at(s.con, 24, 31, 21), "╚═══════════════════╝");
  EXPECT_EQ(attr_at(s.con, 4, 11), make_attr(15, 1));
  EXPECT_EQ(attr_at(s.con, 3, 74), make_attr(8, 7));  // shadow of the big window
  // The bottom shadow starts one column to the right of the box, so column 30 still has the
  // background's colours.
  EXPECT_EQ(attr_at(s.con, 25, 30), make_attr(15, 7));
  EXPECT_EQ(attr_at(s.con, 25, 31), make_attr(8, 7));
  EXPECT_EQ(attr_at(s.con, 1, 1), make_attr(15, 7));
  EXPECT_FALSE(s.mode);
}

TEST(Windows95Screen, MonochromeSameTextsNoShadow) {
  Screen s;
  s.keys.key("\x1b");
  s.run(ColourDisplay::monochrome);
  EXPECT_EQ(text_at(s.con, 4, 11, 24), "RUNNING WITH WINDOWS '95");
  EXPECT_EQ(text_at(s.con, 23, 32, 18), " DOS / Windows 3.1");
  // ASSERT stops at the first wrong cell, so a colour mistake does not report up to 2000 failures.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(attr_at(s.con, r, c), make_attr(7, 0)) << r << "," << c;
}

TEST(Windows95Screen, TabTogglesAndEscKeepsTheModeShown) {
  struct Case {  // NOLINT(clang-analyzer-optin.performance.Padding): fields in the order a case reads
    bool start;
    const char* keys;
    bool end;
    const char* label;
  };
  // Two Tabs lead back to the starting mode. Letters, digits and Enter neither toggle the mode nor
  // close the screen, as the third case shows.
  const Case cases[] = {
      {false, "\t\x1b", true, "    Windows '95   "},
      {false, "\t\t\x1b", false, " DOS / Windows 3.1"},
      {true, "x1\r\x1b", true, "    Windows '95   "},
      {true, "\t\x1b", false, " DOS / Windows 3.1"},
  };
  for (const auto& c : cases) {
    Screen s;
    s.mode = c.start;
    s.keys.type(c.keys);
    s.run(ColourDisplay::colour);
    EXPECT_EQ(s.mode, c.end) << c.keys;
    EXPECT_EQ(text_at(s.con, 23, 32, 18), c.label) << c.keys;
    EXPECT_TRUE(s.keys.exhausted());
  }
}

}  // namespace
}  // namespace velmar::ui
