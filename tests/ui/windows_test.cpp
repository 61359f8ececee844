/*
 * Checks the text-mode drawing and entry functions against a Console held in memory. A test sets
 * colours or text first, calls one drawing function, and then compares characters and attributes
 * cell by cell, so that a cell wrongly touched shows as well as one wrongly drawn. The entry tests
 * feed keys from a ScriptedKeyboard and look at both the returned text and what is left on screen.
 * Several tests also pin down what a call leaves behind (print region, cursor, foreground),
 * because code printing afterwards depends on it.
 */
#include "ui/windows.h"

#include <gtest/gtest.h>

#include "platform/codepage/cp437.h"
#include "platform/headless.h"
#include "platform/screen_golden.h"

namespace velmar::ui {
namespace {

using platform::attr_at;
using platform::ColourDisplay;
using platform::Console;
using platform::make_attr;
using platform::ScriptedKeyboard;
using platform::text_at;
using platform::VirtualClock;

// The box covers columns 10 to 10 + 8 - 1 = 17. "x" in column 9 touches its left side, and "keep"
// in columns 12-15 lies within it, so a box one column too wide to the left, or one that blanked
// its inside, would fail.
TEST(DoubleBox, DrawsTheFrameAndLeavesInsideAndOutsideAlone) {
  Console con;
  con.set_colour(7, 0);
  con.clear();
  con.print_at(4, 12, "keep");  // inside the frame
  con.print_at(3, 9, "x");      // just left of it
  // The colour changes only after the two texts are printed. That is what lets the colour picture
  // tell cells the box wrote (14 on 1) from cells it left alone (7 on 0).
  con.set_colour(14, 1);
  draw_double_box(con, {.row = 3, .col = 10, .width = 8, .height = 4});  // rows 3-6, columns 10-17

  // The frame in the colours set, inside and outside left as they were.
  EXPECT_SCREEN(con, R"(


        x╔══════╗
         ║ keep ║
         ║      ║
         ╚══════╝)");
  const platform::testing::Legend colours{{'.', 7, 0}, {'y', 14, 1}};
  EXPECT_COLOURS(con, colours, R"(


.........yyyyyyyy...............................................................
.........y......y...............................................................
.........y......y...............................................................
.........yyyyyyyy...............................................................
................................................................................)");
}

// The smallest height drawn here: the top and bottom rows touch, with no row between them. The
// fifth column is read too, to show that a width of 4 ends at column 4, and row 3 to show that
// nothing is drawn below.
TEST(DoubleBox, HeightTwoHasNoSideRows) {
  Console con;
  draw_double_box(con, {.row = 1, .col = 1, .width = 4, .height = 2});
  EXPECT_EQ(text_at(con, 1, 1, 5), "╔══╗ ");
  EXPECT_EQ(text_at(con, 2, 1, 5), "╚══╝ ");
  EXPECT_EQ(text_at(con, 3, 1, 5), "     ");
}

// The region is narrowed to rows 10-12 and the box lies outside it, in rows 1-3. Afterwards the
// region is the whole screen, rows 1-25, and not the caller's old one, so a caller that needs its
// region must set it again after drawing a box.
TEST(DoubleBox, ResetsThePrintRegion) {
  Console con;
  con.set_print_region(10, 12);
  draw_double_box(con, {.row = 1, .col = 1, .width = 3, .height = 3});
  EXPECT_EQ(con.region_top(), 1);
  EXPECT_EQ(con.region_bottom(), 25);
}

// The shadow adds one column and one row to the size given. For a window in columns 5-10 and rows
// 2-4 it stands in column 11 beside all three rows, and in row 5 under columns 6-11.
TEST(ShadowWindow, FillsWindowAndDrawsTheShadowInDarkGrey) {
  Console con;
  con.set_colour(0, 7);
  con.clear();
  draw_shadow_window(con, {.row = 2, .col = 5, .width = 6, .height = 3}, 4);  // window rows 2-4, columns 5-10

  // The window filled; the shadow dark grey on the page, half blocks at the
  // top right and the bottom, which is one column to the right; the cell
  // under the window's first column and the cell past the shadow untouched.
  EXPECT_SCREEN(con, R"(

          ▄
          █
          █
     ▀▀▀▀▀▀)");
  // The window's first row has foreground 0 and the later ones 8, since the foreground turns to 8
  // with the first shadow cell and stays so. On blank cells this cannot be seen. The full blocks
  // carry background 4, which is hidden too, as the character covers its whole cell.
  const platform::testing::Legend colours{{'4', 0, 4}, {'R', 8, 4}, {'.', 0, 7}, {'W', 8, 7}};
  EXPECT_COLOURS(con, colours, R"(
................................................................................
....444444W.....................................................................
....RRRRRRR.....................................................................
....RRRRRRR.....................................................................
.....WWWWWW.....................................................................
................................................................................)");

  // The foreground stays at 8: text printed next without a colour is dark grey.
  EXPECT_EQ(con.cursor_row(), 2);
  // The cursor is back at the window's top left corner, row 2, column 5, so text printed next
  // starts inside the window without being positioned first.
  EXPECT_EQ(con.cursor_col(), 5);
  con.print("hi");
  EXPECT_EQ(attr_at(con, 2, 5), make_attr(8, 4));
}

// The window takes rows 7 to 24 and columns 1 to 79, which puts the shadow in column 80 and row
// 25. Printing in the very last cell could move the cursor on and scroll the screen; "top" still
// standing in row 1 shows that it does not.
TEST(ShadowWindow, ShadowInTheLastRowAndColumnDoesNotScroll) {
  Console con;
  con.print_at(1, 1, "top");
  draw_shadow_window(con, {.row = 7, .col = 1, .width = 79, .height = 18}, 1);  // the chooser's list window
  EXPECT_EQ(text_at(con, 1, 1, 3), "top");
  EXPECT_EQ(text_at(con, 25, 80, 1), "▀");
  EXPECT_EQ(text_at(con, 24, 80, 1), "█");
  EXPECT_EQ(text_at(con, 7, 80, 1), "▄");
}

// The last argument is the background for the half blocks, whose other half shows the page. It
// must match the colour around the window; without it, the earlier test got background 7. Here the
// window ends at column 23 and row 11, so the shadow starts at column 24 and row 12.
TEST(ShadowWindow, ShadowHalvesOnTheColourAroundTheWindow) {
  Console con;
  con.set_colour(0, 2);
  con.clear();
  draw_shadow_window(con, {.row = 10, .col = 20, .width = 4, .height = 2}, 4, 2);
  EXPECT_EQ(attr_at(con, 10, 20), make_attr(0, 4));  // the window
  EXPECT_EQ(attr_at(con, 10, 24), make_attr(8, 2));  // ▄ beside its top row
  EXPECT_EQ(attr_at(con, 12, 21), make_attr(8, 2));  // ▀ under it
}

// The frame is inset by one column at either side: for a window in columns 10-29 it runs from 11
// to 28, and columns 10 and 29 stay blank in the window's colour. Text meant for the inside
// therefore starts at column 12, not 11.
TEST(FramedWindow, ColourHasShadowAndWhiteTextMonochromeOnlyTheFrame) {
  Console colour;
  colour.set_colour(0, 7);
  colour.clear();
  draw_framed_window(colour, ColourDisplay::colour, {.row = 5, .col = 10, .width = 20, .height = 4},
                     1);  // window columns 10-29, rows 5-8
  EXPECT_SCREEN(colour, R"(




          ╔════════════════╗ ▄
          ║                ║ █
          ║                ║ █
          ╚════════════════╝ █
          ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // '1' black on blue, 'b' white, 'B' dark grey on it; 'W' the shadow.
  const platform::testing::Legend colours{{'1', 0, 1}, {'B', 8, 1}, {'b', 15, 1}, {'.', 0, 7}, {'W', 8, 7}};
  EXPECT_COLOURS(colour, colours, R"(



................................................................................
.........1bbbbbbbbbbbbbbbbbb1W..................................................
.........BbBBBBBBBBBBBBBBBBbBB..................................................
.........BbBBBBBBBBBBBBBBBBbBB..................................................
.........BbbbbbbbbbbbbbbbbbbBB..................................................
..........WWWWWWWWWWWWWWWWWWWW..................................................
................................................................................)");
  // Unlike the plain shadow window, which leaves the foreground at 8, this one ends with 15, so
  // text printed next is white.
  EXPECT_EQ(colour.foreground(), 15);

  // On a monochrome display the frame has the same place and size, but there is no fill and no
  // shadow, and the colour argument 1 leaves no trace: the legend has a single entry, so a cell
  // with any other attribute would fail.
  Console mono;
  mono.set_colour(7, 0);
  mono.clear();
  draw_framed_window(mono, ColourDisplay::monochrome, {.row = 5, .col = 10, .width = 20, .height = 4}, 1);
  EXPECT_SCREEN(mono, R"(




          ╔════════════════╗
          ║                ║
          ║                ║
          ╚════════════════╝)");
  const platform::testing::Legend grey{{'.', 7, 0}};
  EXPECT_COLOURS(mono, grey, R"(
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

// One run of the entry field. The returned text and the visible field are kept apart because the
// echo shows only stars: the field tells how many characters are held, the text which ones. The
// field is padded to 8 cells so that a star left behind after rubbing out is noticed.
struct MaskedCase {
  const char* name;
  std::vector<std::string> keys;  // Enter is added at the end
  std::string text;               // returned
  std::string field;              // the 8 cells shown before Enter
};

TEST(MaskedEntry, KeysAndWhatTheyLeave) {
  const std::string left = platform::extended_key(platform::scan::left);
  const std::string esc = "\x1b", tab = "\t", f1 = platform::extended_key(platform::scan::f1);
  // In the rub-out case, backspace removes C, the left arrow removes B, and "d" then gives "AD"
  // with two stars. On an empty field both keys do nothing. In the last case the literal is split
  // because "\x821" would be read as one longer hex escape; the byte 0x82 comes back unchanged,
  // not upper-cased.
  const MaskedCase cases[] = {
      {"upper-cased, echoed as stars", {"x", "y", "z"}, "XYZ", "***     "},
      {"ninth character ignored", {"a", "b", "c", "d", "e", "f", "g", "h", "i"}, "ABCDEFGH", "********"},
      {"empty", {}, "", "        "},
      {"Esc, Tab and function keys ignored", {esc, "a", tab, f1}, "A", "*       "},
      {"backspace and left arrow rub out", {"a", "b", "c", "\b", left, "d"}, "AD", "**      "},
      {"backspace on an empty field", {"\b", left, "q"}, "Q", "*       "},
      {"code page 437 letters kept",
       {"\x82", "1"},
       "\x82"
       "1",
       "**      "},
  };
  for (const auto& c : cases) {
    Console con;
    VirtualClock clock;
    ScriptedKeyboard keys(clock);
    for (const auto& k : c.keys) keys.key(k);
    // Enter ends the entry, and the check for exhausted keys below shows it ended there and no
    // earlier. With nine letters, for example, the ninth is read and dropped; a full field does
    // not end the entry by itself.
    keys.key("\r");
    EXPECT_EQ(read_masked_entry(con, keys, ColourDisplay::colour, {.row = 10, .col = 30}, 1), c.text)
        << c.name;
    EXPECT_EQ(text_at(con, 10, 30, 8), c.field) << c.name;
    EXPECT_TRUE(keys.exhausted()) << c.name;
  }
}

// WatchingKeyboard notes the console's state at the moment a key is asked for. Entry 8 is thus the
// request answered by the backspace, made with eight characters in, and entry 9 the one answered
// by Enter, with seven left.
TEST(MaskedEntry, CursorHiddenOnceEightCharactersAreIn) {
  Console con;
  VirtualClock clock;
  ScriptedKeyboard script(clock);
  script.type("12345678").key("\b").key("\r");
  platform::WatchingKeyboard keys(con, script);
  EXPECT_EQ(read_masked_entry(con, keys, ColourDisplay::colour, {.row = 5, .col = 5}, 1), "1234567");
  // This has to stop the test when it fails, since the lines below index up to entry 9. The ten
  // are eight digits, the backspace and Enter.
  ASSERT_EQ(keys.seen.size(), 10u);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(keys.seen[i].cursor_visible) << i;
  EXPECT_FALSE(keys.seen[8].cursor_visible);  // after the eighth
  EXPECT_TRUE(keys.seen[9].cursor_visible);   // one rubbed out again
}

// In colour the field is white on the colour passed in; in monochrome it is black on grey and the
// 4 is ignored. Column 47 is the eighth cell and was never typed in, so the whole field is
// painted, not just the stars; column 48 is the first cell past it.
TEST(MaskedEntry, FieldColours) {
  for (ColourDisplay colour : {ColourDisplay::colour, ColourDisplay::monochrome}) {
    Console con;
    VirtualClock clock;
    ScriptedKeyboard keys(clock);
    keys.type("a\r");
    read_masked_entry(con, keys, colour, {.row = 12, .col = 40}, 4);
    const auto want = is_colour(colour) ? make_attr(15, 4) : make_attr(0, 7);
    EXPECT_EQ(attr_at(con, 12, 40), want) << is_colour(colour);
    EXPECT_EQ(attr_at(con, 12, 47), want) << is_colour(colour);
    EXPECT_EQ(attr_at(con, 12, 48), make_attr(7, 0)) << is_colour(colour);
  }
}

// No digit is reported as -1 because 0 is a real answer, for the key "0". A caller must test for a
// negative value before using the result. Function keys arrive as two-byte strings and fail for
// their length, as "12" does.
TEST(DigitValue, SingleDigitKeysOnly) {
  EXPECT_EQ(digit_value("0"), 0);
  EXPECT_EQ(digit_value("7"), 7);
  EXPECT_EQ(digit_value("a"), -1);
  EXPECT_EQ(digit_value(""), -1);
  EXPECT_EQ(digit_value("12"), -1);
  EXPECT_EQ(digit_value(platform::extended_key(platform::scan::f2)), -1);  // "\0<"
}

}  // namespace
}  // namespace velmar::ui
