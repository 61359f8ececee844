// The calculator's screens on the headless console: both forms in colour
// and monochrome, [F9], [F5] and [ESC], paged and single-page.
#include "ui/calculator.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/codepage/cp437.h"
#include "platform/headless.h"
#include "platform/screen_golden.h"

namespace velmar::ui {
namespace {

namespace scan = platform::scan;
using platform::ColourDisplay;
using platform::make_attr;
using platform::Page;
using platform::text_at;
using platform::testing::Legend;

// The large form as UTF-8 text, one string per screen row: entry 0 belongs on row 3 and entry 19
// on row 22, so a row is looked up as kFace[row - 3]. Each string is 41 columns wide; the blank
// drawn on either side makes the 43 columns, 19 to 61, that the tests read. The inside of the
// display, entry 2, is empty here because the number in it changes.
const char* const kFace[] = {
    "╔═══════════════════════════════════════╗", "║ ┌───────────────────────────────────┐ ║",
    "║ │                                   │ ║", "║ └───────────────────────────────────┘ ║",
    "║ ┌────┐    ┌────┐ ┌────┐ ┌────┐ ┌────┐ ║", "║ │  C │    │ ON │ │  ÷ │ │  X │ │  - │ ║",
    "║ └────┘    └────┘ └────┘ └────┘ └────┘ ║", "║ ┌────┐    ┌────┐ ┌────┐ ┌────┐ ┌────┐ ║",
    "║ │ CE │    │  7 │ │  8 │ │  9 │ │    │ ║", "║ └────┘    └────┘ └────┘ └────┘ │  + │ ║",
    "║           ┌────┐ ┌────┐ ┌────┐ │    │ ║", "║           │  4 │ │  5 │ │  6 │ │    │ ║",
    "║           └────┘ └────┘ └────┘ └────┘ ║", "║           ┌────┐ ┌────┐ ┌────┐ ┌────┐ ║",
    "║           │  1 │ │  2 │ │  3 │ │    │ ║", "║           └────┘ └────┘ └────┘ │  = │ ║",
    "║ ┌────┐    ┌───────────┐ ┌────┐ │    │ ║", "║ │  √ │    │     0     │ │  . │ │    │ ║",
    "║ └────┘    └───────────┘ └────┘ └────┘ ║", "╚═╡ESC = Quit╞═╡F5 = Small╞═╡F9 = Keys╞═╝",
};

// A screen below the calculator: every cell a letter in 14 on 1.
struct World {
  // The order of these members matters. C++ builds them in the order declared, the script takes
  // the clock, and the watching keyboard takes both the console and the script, so each has to
  // stand before the one that is given it.
  platform::Console con;
  platform::VirtualClock clock;
  platform::ScriptedKeyboard script{clock};
  platform::WatchingKeyboard keys{con, script};
  // The state and the size outlive a single call of run(). That lets a test leave the calculator
  // and call it again to see what carries over, as the single-page test does.
  CalculatorState state;
  int size = kCalculatorClosed;
  Page below{};

  explicit World(bool single_page = false) : con(single_page) {
    // The letter depends on row plus column, so neighbouring cells differ and a picture moved by
    // one row or column would not match. Row 1, column 1 gives 'A' + 2, a 'C'; row 1, column 25
    // gives 26 % 26 = 0, an 'A'.
    for (int row = 1; row <= platform::kRows; ++row)
      for (int col = 1; col <= platform::kCols; ++col)
        con.put_cell(row, col, static_cast<std::uint8_t>('A' + (row + col) % 26), make_attr(14, 1));
    con.locate(10, 10);
    // Taken only after the page is filled, as this copy is what page 0 is compared with once the
    // calculator has closed.
    below = con.page(0);
  }
  // Returns only when the calculator does, so the whole key sequence, with the key that ends it,
  // must be in the script before this call. The size goes in as the form to open and comes back as
  // the form to open next, or as kCalculatorClosed after [ESC].
  void run(ColourDisplay colour, bool win95_mode = false) {
    run_calculator(con, keys, colour, win95_mode, size, state);
  }
  // The screen as it stood when key number i, counted from 0, was about to be read; seen(0) is
  // thus the form as opened and seen(2) the result of the first two keys. An extended key counts
  // as one. The count runs on over several calls of run() in the same World. at() throws for an
  // index past the last key read, so a run that stops early fails the test instead of reading
  // beyond the record.
  const Page& seen(std::size_t i) const { return keys.seen.at(i).page; }
};

// The page below covered in dots instead of letters, for a whole-screen
// comparison.
void cover_with_dots(World& w) {
  // Refreshing the copy belongs to the filling: without it the later comparison of page 0 would
  // still expect the letters. Call this before run(), while page 0 is the only page that counts.
  platform::testing::fill_with_dots(w.con);
  w.below = w.con.page(0);
}

// The calculator's colours: '.' the dotted page, 'k' the shadow, 'f' the
// colour face, 'n' black on white (numbers, or the monochrome face), 'i'
// white on black (the monochrome numbers).
const Legend kColours{{'.', 7, 3}, {'k', 0, 0}, {'f', 15, 6}, {'n', 0, 7}, {'i', 7, 0}};

// Thirty columns, 25 to 54, which is where a number ends in both forms: on row 5 in the large one
// and on row 23 in the small one. Column 55 also has the display's colours but stays blank, so it
// is left out.
std::string display(const Page& page, int row) { return text_at(page, row, 25, 30); }
// Pads on the left to the 30 columns that display() reads, so a comparison checks the position of
// the number as well as its digits: "12" becomes 28 blanks and then 12. The number may have at
// most 30 characters, as the subtraction is unsigned.
std::string shown(const std::string& number) { return std::string(30 - number.size(), ' ') + number; }

// Checks the large form row by row without a golden screen, for tests that only need to know that
// it is up. The number in the display is left to the caller, and the face colour is passed in
// because it differs between colour and monochrome.
void expect_large_face(const Page& page, std::uint8_t face) {
  for (int row = 3; row <= 22; ++row) {
    // In UTF-8 a frame character takes several bytes, in code page 437 exactly one. After the
    // conversion a position in the string is a screen column, 0 for column 19 and 42 for column
    // 61, and the row can be cut with substr.
    const std::string line = platform::cp437::from_utf8(std::string(" ") + kFace[row - 3] + " ");
    if (row == 5) {  // the display covers columns 25 to 55
      // The six cells left of the display, columns 19 to 24: the outer blank, the frame and the
      // edge of the display box.
      EXPECT_EQ(text_at(page, 5, 19, 6), platform::cp437::to_utf8(line.substr(0, 6)));
      // Position 37 is column 19 + 37 = 56, the first one right of the display; the rest of the 43
      // characters reaches column 61.
      EXPECT_EQ(text_at(page, 5, 56, 6), platform::cp437::to_utf8(line.substr(37)));
    } else {
      EXPECT_EQ(text_at(page, row, 19, 43), platform::cp437::to_utf8(line)) << row;
    }
    // The two outermost columns are the blanks beside the frame. They must have the face's colour
    // although no character shows there, which a comparison of text alone could not tell from the
    // page below.
    EXPECT_EQ(platform::attr_at(page, row, 19), face) << row;
    EXPECT_EQ(platform::attr_at(page, row, 61), face) << row;
  }
}

// Follows one calculation from opening to [ESC] on a paged console. The form is drawn on page 1
// over a picture of page 0, and page 0 itself must come through unchanged.
TEST(Calculator, LargeFormInColourOverAnUntouchedPage0) {
  World w;
  cover_with_dots(w);
  // Six keys, so six screens are recorded: seen(0) before the 1, seen(2) after 12, seen(5) after
  // the carriage return has worked out 12 + 3, while [ESC] is awaited.
  w.script.type("12+3\r").key("\x1b");
  w.run(ColourDisplay::colour);

  // The page numbers and the cursor are recorded with each screen. They have to be read from
  // there, since by the time run() returns the calculator has switched back to page 0.
  const auto& opened = w.keys.seen.at(0);
  EXPECT_EQ(opened.visible_page, 1);
  EXPECT_EQ(opened.active_page, 1);
  EXPECT_FALSE(opened.cursor_visible);
  // The face over page 0, its display black on white, with a two-column
  // shadow right of rows 4 to 22 and along row 23 from column 21.
  EXPECT_SCREEN(opened.page, R"(
················································································
················································································
·················· ╔═══════════════════════════════════════╗ ···················
·················· ║ ┌───────────────────────────────────┐ ║   ·················
·················· ║ │                               0   │ ║   ·················
·················· ║ └───────────────────────────────────┘ ║   ·················
·················· ║ ┌────┐    ┌────┐ ┌────┐ ┌────┐ ┌────┐ ║   ·················
·················· ║ │  C │    │ ON │ │  ÷ │ │  X │ │  - │ ║   ·················
·················· ║ └────┘    └────┘ └────┘ └────┘ └────┘ ║   ·················
·················· ║ ┌────┐    ┌────┐ ┌────┐ ┌────┐ ┌────┐ ║   ·················
·················· ║ │ CE │    │  7 │ │  8 │ │  9 │ │    │ ║   ·················
·················· ║ └────┘    └────┘ └────┘ └────┘ │  + │ ║   ·················
·················· ║           ┌────┐ ┌────┐ ┌────┐ │    │ ║   ·················
·················· ║           │  4 │ │  5 │ │  6 │ │    │ ║   ·················
·················· ║           └────┘ └────┘ └────┘ └────┘ ║   ·················
·················· ║           ┌────┐ ┌────┐ ┌────┐ ┌────┐ ║   ·················
·················· ║           │  1 │ │  2 │ │  3 │ │    │ ║   ·················
·················· ║           └────┘ └────┘ └────┘ │  = │ ║   ·················
·················· ║ ┌────┐    ┌───────────┐ ┌────┐ │    │ ║   ·················
·················· ║ │  √ │    │     0     │ │  . │ │    │ ║   ·················
·················· ║ └────┘    └───────────┘ └────┘ └────┘ ║   ·················
·················· ╚═╡ESC = Quit╞═╡F5 = Small╞═╡F9 = Keys╞═╝   ·················
····················                                           ·················
················································································
················································································)");
  // The text shows the shadow only as blanks; here it must be black on black. The display on row 5
  // is 31 columns of 'n' from column 25, between six columns of face on each side.
  EXPECT_COLOURS(opened.page, kColours, R"(
................................................................................
................................................................................
..................fffffffffffffffffffffffffffffffffffffffffff...................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................ffffffnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
..................fffffffffffffffffffffffffffffffffffffffffffkk.................
....................kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.................
................................................................................
................................................................................)");

  EXPECT_EQ(display(w.seen(2), 5), shown("12"));  // the entry
  // The carriage return has added the entry 3 to the 12 that + had taken over.
  EXPECT_EQ(display(w.seen(5), 5), shown("15"));

  // [ESC]: page 0 active and visible again, exactly as it was.
  EXPECT_EQ(w.size, kCalculatorClosed);
  EXPECT_EQ(w.con.visible_page(), 0);
  EXPECT_EQ(w.con.active_page(), 0);
  // A comparison of the whole page, so a single cell drawn on page 0 by mistake would show.
  EXPECT_EQ(w.con.page(0), w.below);
  // No key may be left over: the calculator has to have read on as far as [ESC] and not returned
  // before it.
  EXPECT_TRUE(w.script.exhausted());
}

// The same form on a monochrome display. The dots go right up to column 62, beside the face, and
// fill all of row 23, where the colour form has its shadow.
TEST(Calculator, LargeFormInMonochromeHasNoShadow) {
  World w;
  cover_with_dots(w);
  // Two keys give two screens, the form as opened and the form with the 7 entered.
  w.script.type("7").key("\x1b");
  w.run(ColourDisplay::monochrome);
  const auto& opened = w.keys.seen.at(0);
  EXPECT_SCREEN(opened.page, R"(
················································································
················································································
·················· ╔═══════════════════════════════════════╗ ···················
·················· ║ ┌───────────────────────────────────┐ ║ ···················
·················· ║ │                               0   │ ║ ···················
·················· ║ └───────────────────────────────────┘ ║ ···················
·················· ║ ┌────┐    ┌────┐ ┌────┐ ┌────┐ ┌────┐ ║ ···················
·················· ║ │  C │    │ ON │ │  ÷ │ │  X │ │  - │ ║ ···················
·················· ║ └────┘    └────┘ └────┘ └────┘ └────┘ ║ ···················
·················· ║ ┌────┐    ┌────┐ ┌────┐ ┌────┐ ┌────┐ ║ ···················
·················· ║ │ CE │    │  7 │ │  8 │ │  9 │ │    │ ║ ···················
·················· ║ └────┘    └────┘ └────┘ └────┘ │  + │ ║ ···················
·················· ║           ┌────┐ ┌────┐ ┌────┐ │    │ ║ ···················
·················· ║           │  4 │ │  5 │ │  6 │ │    │ ║ ···················
·················· ║           └────┘ └────┘ └────┘ └────┘ ║ ···················
·················· ║           ┌────┐ ┌────┐ ┌────┐ ┌────┐ ║ ···················
·················· ║           │  1 │ │  2 │ │  3 │ │    │ ║ ···················
·················· ║           └────┘ └────┘ └────┘ │  = │ ║ ···················
·················· ║ ┌────┐    ┌───────────┐ ┌────┐ │    │ ║ ···················
·················· ║ │  √ │    │     0     │ │  . │ │    │ ║ ···················
·················· ║ └────┘    └───────────┘ └────┘ └────┘ ║ ···················
·················· ╚═╡ESC = Quit╞═╡F5 = Small╞═╡F9 = Keys╞═╝ ···················
················································································
················································································
················································································)");
  // The face is black on white and the display white on black, so the two swap places compared
  // with the numbers of the colour form. No 'k' occurs anywhere in this map.
  EXPECT_COLOURS(opened.page, kColours, R"(
................................................................................
................................................................................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnniiiiiiiiiiiiiiiiiiiiiiiiiiiiiiinnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
..................nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...................
................................................................................
................................................................................
................................................................................)");
  // In monochrome the text cursor stays on while a key is awaited, whereas the colour form hides
  // it.
  EXPECT_TRUE(opened.cursor_visible);
  EXPECT_EQ(display(w.seen(1), 5), shown("7"));
  // Page 0 has to survive here too; the form was drawn elsewhere, whatever the display.
  EXPECT_EQ(w.con.page(0), w.below);
}

// Goes from the large form to the small one and back in a single run. On a paged console [F5] does
// not end the run, so one script covers both changes, for both kinds of display.
TEST(Calculator, F5SwitchesFormsKeepingTheAccumulator) {
  for (const ColourDisplay colour : {ColourDisplay::colour, ColourDisplay::monochrome}) {
    // A new World for each display, so the second pass starts with a closed calculator, an empty
    // record of screens and no number from the first.
    World w;
    cover_with_dots(w);
    // The colours expected in this pass, foreground first. They swap roles in monochrome: the face
    // takes the colours that the numbers have on a colour display.
    const std::uint8_t face = is_colour(colour) ? make_attr(15, 6) : make_attr(0, 7);
    const std::uint8_t numbers = is_colour(colour) ? make_attr(0, 7) : make_attr(7, 0);
    // The entry is not kept: the form opens with the accumulator.
    w.script.type("12+3\r").ext(scan::f5).type("*2\r+4").ext(scan::f5).key("\x1b");
    w.run(colour);

    // Keys 0 to 4 are 12+3 and the carriage return, key 5 is [F5], so screen 6 is the first one of
    // the small form. It opens with 15, the accumulator.
    const Page& small = w.seen(6);
    EXPECT_EQ(w.keys.seen.at(6).visible_page, 1);
    // The large form is gone: a strip at the bottom over page 0, no shadow.
    EXPECT_SCREEN(small, R"(
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
················································································
·················· ╔═══════════════════════════════════════╗ ···················
·················· ║                                15     ║ ···················
·················· ╚════╡ESC = Quit╞═══════╡F5 = Large╞════╝ ···················
················································································)");
    // 'f' the face, 'n' the numbers.
    const Legend form{{'.', 7, 3}, {'f', face & 15, face >> 4}, {'n', numbers & 15, numbers >> 4}};
    // The colours are written out for rows 21 to 25 only, the strip with a row on either side; the
    // 20 rows above are left empty in the map. An attribute holds the foreground in its low four
    // bits and the background above them, which is how the legend was taken apart.
    EXPECT_COLOURS(small, form, R"(




















................................................................................
..................fffffffffffffffffffffffffffffffffffffffffff...................
..................ffffffnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnffffff...................
..................fffffffffffffffffffffffffffffffffffffffffff...................
................................................................................)");

    // The first key after the change is an operator, and it works on the 15 brought over from the
    // large form: 15 * 2 = 30.
    EXPECT_EQ(display(w.seen(9), 23), shown("30"));
    // The 4 is still an entry at this point, typed after + but not yet added.
    EXPECT_EQ(display(w.seen(11), 23), shown("4"));
    const Page& large = w.seen(12);
    // Screen 12 follows the second [F5], with the large form back in the same colours.
    expect_large_face(large, face);
    // The unfinished entry 4 is dropped by the change of form. The display shows the accumulator,
    // 30, and neither 4 nor 34.
    EXPECT_EQ(display(large, 5), shown("30"));
    EXPECT_EQ(w.con.page(0), w.below);
    EXPECT_EQ(w.size, kCalculatorClosed);
  }
}

// [F9] swaps the face for a picture of the keyboard's keys, and the next key, whichever it is,
// only takes the picture away. The test uses a letter for that and then calculates on, to see what
// the accumulator held.
TEST(Calculator, F9ShowsTheKeysOfTheFaceUntilAKey) {
  World w;
  cover_with_dots(w);
  // Seven keys in order: 9 is key 0, [F9] key 1, the x that ends the picture key 2, then + and 1,
  // the carriage return as key 5 and [ESC] as key 6.
  w.script.type("9").ext(scan::f9).key("x").type("+1\r").key("\x1b");
  w.run(ColourDisplay::colour);
  // Recorded while the picture waits for its key. The display still has the 9, as only the labels
  // on the face change.
  const Page& keys = w.seen(2);
  // The keyboard's keys on the face, in its colours.
  EXPECT_SCREEN(keys, R"(
················································································
················································································
·················· ╔═══════════════════════════════════════╗ ···················
·················· ║ ┌───────────────────────────────────┐ ║   ·················
·················· ║ │                               9   │ ║   ·················
·················· ║ └───────────────────────────────────┘ ║   ·················
·················· ║ ┌PAGE┐    ┌─NUM┐ ┌────┐ ┌────┐ ┌────┐ ║   ·················
·················· ║ │ UP │    │LOCK│ │  / │ │  * │ │  - │ ║   ·················
·················· ║ └────┘    └────┘ └────┘ └────┘ └────┘ ║   ·················
·················· ║ ┌PAGE┐    ┌────┐ ┌────┐ ┌────┐ ┌────┐ ║   ·················
·················· ║ │DOWN│    │  7 │ │  8 │ │  9 │ │    │ ║   ·················
·················· ║ └────┘    └────┘ └────┘ └────┘ │  + │ ║   ·················
·················· ║           ┌────┐ ┌────┐ ┌────┐ │    │ ║   ·················
·················· ║           │  4 │ │  5 │ │  6 │ │    │ ║   ·················
·················· ║           └────┘ └────┘ └────┘ └────┘ ║   ·················
·················· ║           ┌────┐ ┌────┐ ┌────┐ ┌────┐ ║   ·················
·················· ║           │  1 │ │  2 │ │  3 │ │    │ ║   ·················
·················· ║           └────┘ └────┘ └────┘ │ENTER ║   ·················
·················· ║ ┌────┐    ┌───────────┐ ┌────┐ │    │ ║   ·················
·················· ║ │ -> │    │     0     │ │  . │ │    │ ║   ·················
·················· ║ └────┘    └───────────┘ └────┘ └────┘ ║   ·················
·················· ╚═╡ESC = Quit╞═╡F5 = Small╞═╡F9 = Keys╞═╝   ·················
····················                                           ·················
················································································
················································································)");
  // Row 7, column 23 is the P of PAGE in the first key's frame, a cell where the plain face has a
  // line; the new label must have the face's colour.
  EXPECT_EQ(platform::attr_at(keys, 7, 23), make_attr(15, 6));
  // The key that ends the picture is not taken as a key of the calculator;
  // the face comes back with the accumulator (the entry 9 was shown as it).
  expect_large_face(w.seen(3), make_attr(15, 6));
  // The 9 was an entry that no operator had taken over, so the accumulator is still 0 and that is
  // what returns with the face.
  EXPECT_EQ(display(w.seen(3), 5), shown("0"));
  // 0 + 1 = 1. Had the 9 been kept behind the 0 on the display, this would be 10.
  EXPECT_EQ(display(w.seen(6), 5), shown("1"));
}

// The small form has no keys to explain, and [F9] must neither draw anything nor wait for a key
// there.
TEST(Calculator, F9IsIgnoredInTheSmallForm) {
  World w;
  // [F5] comes first because a closed calculator opens in the large form.
  w.script.ext(scan::f5).ext(scan::f9).type("4").key("\x1b");
  w.run(ColourDisplay::colour);
  // One screen for each of the four keys, [F5], [F9], 4 and [ESC], so each was read exactly once
  // by the same waiting loop.
  EXPECT_EQ(w.keys.seen.size(), 4u);
  // The screens before and after [F9] are equal in all cells.
  EXPECT_EQ(w.seen(2), w.seen(1));
  // The 4 arrives as a digit. If [F9] had put up a picture, this key would have been used up to
  // end it.
  EXPECT_EQ(display(w.seen(3), 23), shown("4"));
}

// With one page only, the calculator draws over the caller's screen and cannot uncover it when the
// form shrinks. It therefore returns on [F5] with the new size, and the four runs here play the
// caller's part: small, large, closed, and opened anew.
TEST(Calculator, SinglePageDrawsOnPage0AndReturnsOnF5) {
  World w(true);
  // The run ends with + pending and 7 in the accumulator; both have to last until the next call.
  w.script.type("7+").ext(scan::f5);
  w.run(ColourDisplay::colour, true);
  // Not closed but small: this value tells the caller to call again, and which form will then
  // open.
  EXPECT_EQ(w.size, kCalculatorSmall);
  EXPECT_EQ(w.keys.seen.at(0).visible_page, 0);
  expect_large_face(w.seen(0), make_attr(15, 6));
  EXPECT_EQ(w.keys.seen.at(0).active_page, 0);  // drawn over the screen

  // The caller redraws its screen and calls again with the new size: the
  // calculation goes on.
  w.script.type("3\r").ext(scan::f5);
  w.run(ColourDisplay::colour, true);
  EXPECT_EQ(w.size, kCalculatorLarge);
  // Screens 0 to 2 belong to the first run, so 3 is the small form as opened by the second. It
  // shows the 7 kept in the state.
  EXPECT_EQ(display(w.seen(3), 23), shown("7"));
  // The bottom edge of the small form, on row 24. It offers Large, where the large form offers
  // Small.
  EXPECT_EQ(text_at(w.seen(3), 24, 19, 43), " ╚════╡ESC = Quit╞═══════╡F5 = Large╞════╝ ");
  // 7 + 3 = 10, with the + typed before the first return and the 3 after it.
  EXPECT_EQ(display(w.seen(5), 23), shown("10"));

  w.script.key("\x1b");
  w.run(ColourDisplay::colour, true);
  // The third run opens large, as the size said, and shows the result reached in the small form.
  EXPECT_EQ(display(w.seen(6), 5), shown("10"));
  EXPECT_EQ(w.size, kCalculatorClosed);

  // A new opening starts from 0.
  w.script.key("\x1b");
  w.run(ColourDisplay::colour, true);
  // The size was kCalculatorClosed when this run began, and that is what clears the state: the 10
  // from the run before is gone, although the same state object was passed in.
  EXPECT_EQ(display(w.seen(7), 5), shown("0"));
}

}  // namespace
}  // namespace velmar::ui
