/*
 * Checks an 80 by 25 text console with rows and columns counted from 1: colours, lazy wrapping,
 * scrolling, cursor codes, pages and the change counter. Each test drives its own Console and
 * reads the cells back. cell_char reads the active page, the one being drawn on, while text_at
 * reads the visible page unless it is given a page number, so the two can differ once set_pages
 * splits them.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/codepage/cp437.h"
#include "platform/headless.h"

namespace velmar::platform {
namespace {

TEST(ConsoleColours, AttributeByteFromColourNumbers) {
  struct Case {
    int fg, bg;
    std::uint8_t attr;
  };
  // The background fills bits 4 to 6 and the colour's low four bits the lower half; a foreground
  // of 16 or more sets bit 7. So 31 on 4 is 0x80 + 0x40 + 0x0F = 0xCF. A background keeps only its
  // low three bits: 9 counts as 1, which gives 0x1E for 14 on 9.
  const Case cases[] = {
      {7, 0, 0x07}, {15, 1, 0x1F}, {8, 7, 0x78}, {31, 4, 0xCF}, {16, 0, 0x80}, {14, 9, 0x1E},
  };
  for (const auto& c : cases) {
    Console con;
    con.set_colour(c.fg, c.bg);
    con.print_at(1, 1, "x");
    EXPECT_EQ(con.cell_attr(1, 1), c.attr) << c.fg << "/" << c.bg;
  }
}

TEST(ConsolePrint, WritesAtCursorInCurrentColoursAndMovesOn) {
  Console con;
  con.set_colour(14, 1);
  con.print_at(3, 10, "AB");
  // Reading from column 9 to 12 takes in one neighbour on each side, so a stray write next to the
  // text would show.
  EXPECT_EQ(text_at(con, 3, 9, 4), " AB ");
  EXPECT_EQ(attr_at(con, 3, 10), 0x1E);
  EXPECT_EQ(attr_at(con, 3, 12), 0x07);
  EXPECT_EQ(con.cursor_row(), 3);
  EXPECT_EQ(con.cursor_col(), 12);
}

// A character in column 80 leaves the cursor there; only the next character
// wraps. A full line plus line feed therefore advances one row.
TEST(ConsolePrint, WrapsLazilyAfterColumn80) {
  Console con;
  // Six characters from column 75 fill columns 75 to 80 exactly, which leaves the wrap pending.
  con.print_at(1, 75, "123456");
  EXPECT_EQ(con.cursor_row(), 1);
  EXPECT_EQ(con.cursor_col(), 80);
  EXPECT_EQ(row_text(con, 2), std::string(80, ' '));
  con.print("7");
  EXPECT_EQ(text_at(con, 2, 1, 2), "7 ");
  EXPECT_EQ(con.cursor_col(), 2);

  con.locate(5, 1);
  // If the 80th character wrapped at once, the line feed would add a second row and the cursor
  // would end on row 7.
  con.print_line(std::string(80, '='));
  EXPECT_EQ(con.cursor_row(), 6);
  EXPECT_EQ(con.cursor_col(), 1);
}

TEST(ConsolePrint, BottomRightCellDoesNotScrollUntilTheNextCharacter) {
  Console con;
  con.print_at(1, 1, "top");
  con.print_at(25, 80, "Z");
  EXPECT_EQ(text_at(con, 1, 1, 3), "top");
  EXPECT_EQ(text_at(con, 25, 80, 1), "Z");
  // The pending wrap has no row 26 to go to, so the screen moves up first: Z goes to row 24 and
  // the new character lands in row 25, column 1.
  con.print("!");
  EXPECT_EQ(text_at(con, 24, 80, 1), "Z");
  EXPECT_EQ(text_at(con, 25, 1, 2), "! ");
  EXPECT_EQ(text_at(con, 1, 1, 3), "   ");  // the old row 2
}

TEST(ConsolePrint, LineFeedScrollsOnlyThePrintRegion) {
  Console con;
  // Row r holds the letter 'A' + r - 1, so row 5 has E and row 10 has J. After a scroll the letter
  // tells which row a line came from.
  for (int r = 1; r <= 25; ++r) con.print_at(r, 1, std::string(1, static_cast<char>('A' + r - 1)));
  con.set_print_region(5, 10);
  con.set_colour(7, 1);
  con.locate(10, 3);
  con.print_line("k");
  EXPECT_EQ(con.cursor_row(), 10);
  EXPECT_EQ(text_at(con, 4, 1, 1), "D");  // above: untouched
  EXPECT_EQ(text_at(con, 5, 1, 1), "F");  // region moved up one row
  EXPECT_EQ(text_at(con, 9, 1, 3), "J k");
  EXPECT_EQ(row_text(con, 10), std::string(80, ' '));
  EXPECT_EQ(attr_at(con, 10, 1), 0x17);    // new row in the current colours
  EXPECT_EQ(text_at(con, 11, 1, 1), "K");  // below: untouched
}

TEST(ConsolePrint, CursorMoveCodesWriteNothingAndStopAtTheEdges) {
  Console con;
  con.print_at(2, 2, "ab");
  con.locate(2, 2);
  // From row 2, column 2: right to column 3, where X replaces the b and moves on to 4; down to row
  // 3 and left twice to column 2, where Y is written. Three moves up stop at row 1, and four moves
  // left stop at column 1.
  con.print(
      "\x1C"
      "X\x1F\x1D\x1D"
      "Y\x1E\x1E\x1E\x1D\x1D\x1D\x1D");
  EXPECT_EQ(text_at(con, 2, 1, 4), " aX ");
  EXPECT_EQ(text_at(con, 3, 1, 4), " Y  ");
  EXPECT_EQ(con.cursor_row(), 1);
  EXPECT_EQ(con.cursor_col(), 1);
  con.locate(1, 80);
  con.print("\x1C\x1C");
  EXPECT_EQ(con.cursor_col(), 80);
  EXPECT_EQ(row_text(con, 1), std::string(80, ' '));
}

TEST(ConsoleClear, FillsThePrintRegionInCurrentColours) {
  Console con;
  for (int r = 1; r <= 25; ++r) con.print_at(r, 1, "x");
  con.set_print_region(3, 4);
  con.set_colour(15, 2);
  // The cursor starts outside the region, so the check below shows that clear() moves it to the
  // region's first cell and not just to column 1.
  con.locate(20, 20);
  con.clear();
  EXPECT_EQ(text_at(con, 2, 1, 1), "x");
  EXPECT_EQ(row_text(con, 3), std::string(80, ' '));
  EXPECT_EQ(attr_at(con, 4, 80), 0x2F);
  EXPECT_EQ(text_at(con, 5, 1, 1), "x");
  EXPECT_EQ(con.cursor_row(), 3);
  EXPECT_EQ(con.cursor_col(), 1);
}

TEST(ConsoleCursor, LocateClampsAndStateIsKept) {
  Console con;
  con.locate(0, 99);
  EXPECT_EQ(con.cursor_row(), 1);
  EXPECT_EQ(con.cursor_col(), 80);
  con.locate(30, -4);
  EXPECT_EQ(con.cursor_row(), 25);
  EXPECT_EQ(con.cursor_col(), 1);
  con.show_cursor(false);
  con.set_cursor_shape(0, 7);
  EXPECT_FALSE(con.cursor_visible());
  EXPECT_EQ(con.cursor_start(), 0);
  EXPECT_EQ(con.cursor_stop(), 7);
}

// The dialog pattern: draw on page 2 while page 0 stays visible, show page
// 2, then go back to page 0, which still holds the earlier screen.
TEST(ConsolePages, DialogOnASparePageLeavesPageZeroUntouched) {
  Console con;
  con.print_at(1, 1, "under");
  // The first argument is the active page, which print writes to, and the second the visible one.
  ASSERT_TRUE(con.set_pages(2, 0));
  // The copy puts the current screen under the dialog, so cells the dialog does not cover look the
  // same when page 2 is shown.
  ASSERT_TRUE(con.copy_page(0, 2));
  con.print_at(1, 1, "DIALOG");
  EXPECT_EQ(con.cell_char(1, 1), 'D');         // reads come from the active page
  EXPECT_EQ(text_at(con, 1, 1, 6), "under ");  // the visible page is still page 0
  ASSERT_TRUE(con.set_pages(2, 2));
  EXPECT_EQ(text_at(con, 1, 1, 6), "DIALOG");
  ASSERT_TRUE(con.set_pages(0, 0));
  EXPECT_EQ(text_at(con, 1, 1, 6), "under ");
  EXPECT_EQ(text_at(con, 1, 1, 6, 2), "DIALOG");
}

TEST(ConsolePages, BadRequestsFailAndChangeNothing) {
  // A console built with true has page 0 only, so any request that names page 1 fails.
  Console single(true);
  EXPECT_FALSE(single.set_pages(1, 1));
  EXPECT_FALSE(single.set_pages(0, 1));
  EXPECT_FALSE(single.copy_page(0, 1));
  EXPECT_TRUE(single.set_pages(0, 0));
  EXPECT_EQ(single.active_page(), 0);

  Console con;
  ASSERT_TRUE(con.set_pages(1, 3));
  // Here and in the next call one of the two pages is valid. The pair must be refused as a whole,
  // or the console would be left with one new page and one old.
  EXPECT_FALSE(con.set_pages(4, 0));
  EXPECT_FALSE(con.set_pages(0, -1));
  EXPECT_FALSE(con.copy_page(0, 4));
  EXPECT_EQ(con.active_page(), 1);
  EXPECT_EQ(con.visible_page(), 3);
}

TEST(ConsoleCells, ReadBackAndPutCell) {
  Console con;
  con.put_cell(25, 80, 0xDB, 0x4E);
  con.put_cell(26, 1, 'x', 0x07);  // outside: ignored
  EXPECT_EQ(con.cell_char(25, 80), 0xDB);
  EXPECT_EQ(con.cell_attr(25, 80), 0x4E);
  EXPECT_EQ(con.cell_char(0, 1), 0);
  EXPECT_EQ(con.cursor_row(), 1);  // put_cell does not move the cursor
}

TEST(ConsoleGeneration, ChangesBumpItReadsDoNot) {
  Console con;
  auto g = con.generation();
  (void)con.cell_char(1, 1);
  (void)con.cursor_row();
  EXPECT_EQ(con.generation(), g);
  const std::function<void(Console&)> changes[] = {
      [](Console& c) { c.print("a"); },
      [](Console& c) { c.locate(2, 2); },
      [](Console& c) { c.clear(); },
      [](Console& c) { c.put_cell(1, 1, 'x', 7); },
      [](Console& c) { c.show_cursor(false); },
      [](Console& c) { c.set_cursor_shape(0, 7); },
      [](Console& c) { c.set_pages(1, 1); },
      [](Console& c) { c.copy_page(1, 0); },
  };
  for (const auto& change : changes) {
    // The counter is read again before each change, so every call has to raise it by itself and
    // cannot pass on the strength of an earlier one.
    g = con.generation();
    change(con);
    EXPECT_GT(con.generation(), g);
  }
}

}  // namespace
}  // namespace velmar::platform
