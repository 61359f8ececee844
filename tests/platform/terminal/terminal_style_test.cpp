/*
 * Checks how PC screen content is turned into what a terminal can show: which stretches of a page
 * to send, which colours and attributes a cell gets, how the cursor looks, and what a window that
 * is too small says. Each test passes fixed values in and compares the results with literals or a
 * rule restated in the test. No terminal is opened and the tests share no state, so they can run
 * in any order.
 */
#include "platform/terminal/terminal_style.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/console.h"
#include "platform/terminal/screen_diff.h"

namespace velmar::platform {
namespace {

TEST(ScreenDiff, OnlyChangedStretchesAreSent) {
  Page before{};
  Page after{};
  EXPECT_TRUE(changed_runs(before, after).empty());
  // A highlight bar moving from one 8-cell name to the next in the same row.
  for (int c = 10; c < 18; ++c) before[4][c].attr = 0x70;
  for (int c = 20; c < 28; ++c) after[4][c].attr = 0x70;
  after[24][79].ch = 'x';  // the bottom-right cell
  after[0][0].ch = 'a';
  after[0][2].ch = 'b';  // one unchanged cell between: two stretches
  // Runs are row, first column and length, counted from 1, while page indices count from 0:
  // after[4][20] to after[4][27] give {5, 21, 8}. They come in reading order, and the bar's old
  // place needs a run as much as its new one.
  const std::vector<CellRun> expected = {
      {1, 1, 1}, {1, 3, 1}, {5, 11, 8}, {5, 21, 8}, {25, 80, 1},
  };
  EXPECT_EQ(changed_runs(before, after), expected);
  EXPECT_EQ(all_runs().size(), 25u);
  EXPECT_EQ(all_runs().back(), (CellRun{25, 1, 80}));
}

TEST(TerminalStyle, PcColoursBecomeAnsiColours) {
  // PC: 1 blue, 4 red, 6 brown; ANSI: 4 blue, 1 red, 3 yellow.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // The table swaps bits 0 and 2 and keeps the others: PC 6 (0110) is ANSI 3 (0011), PC 14 (1110)
  // is 11 (1011).
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(ansi_colour(pc), expected[pc]) << pc;
}

TEST(TerminalStyle, ColourModelFromWhatTheTerminalOffers) {
  EXPECT_EQ(colour_model(false, 256, 65536), ColourModel::none);
  EXPECT_EQ(colour_model(true, 2, 0), ColourModel::none);
  EXPECT_EQ(colour_model(true, 8, 64), ColourModel::eight);   // the Linux console
  // Sixteen foregrounds on eight backgrounds make 128 pairs, and 64 cover only eight by eight.
  EXPECT_EQ(colour_model(true, 16, 64), ColourModel::eight);  // not enough pairs
  EXPECT_EQ(colour_model(true, 256, 32767), ColourModel::sixteen);
}

// Every one of the 128 colour combinations must look different, with the
// colours it stands for.
TEST(TerminalStyle, EveryCombinationHasItsOwnLook) {
  for (ColourModel model : {ColourModel::sixteen, ColourModel::eight}) {
    std::set<std::tuple<int, int, bool>> looks;
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 16; ++fg) {
        const CellStyle s = cell_style(make_attr(fg, bg), model);
        // With eight colours, bold alone separates a bright foreground from its dark one: PC 4 and
        // 12 both give ANSI 1.
        looks.insert({s.fg, s.bg, s.bold});
        EXPECT_EQ(s.bg, ansi_colour(bg));
        EXPECT_EQ(s.fg, ansi_colour(model == ColourModel::sixteen ? fg : fg & 7)) << fg << "/" << bg;
        EXPECT_EQ(s.bold, model == ColourModel::eight && fg >= 8);
      }
    }
    EXPECT_EQ(looks.size(), 128u);
  }
}

TEST(TerminalStyle, BrightBlinkAndMonochrome) {
  struct Case {
    int fg, bg;
    ColourModel model;
    CellStyle style;
  };
  // A foreground of 16 or more means blinking: 31 is 15 plus 16.
  const Case cases[] = {
      {15, 1, ColourModel::sixteen, {15, 4, false, false, false}},
      {31, 4, ColourModel::sixteen, {15, 1, false, true, false}},
      {14, 1, ColourModel::eight, {3, 4, true, false, false}},  // bright: bold
      {8, 0, ColourModel::eight, {0, 0, true, false, false}},   // dark grey
      {7, 0, ColourModel::none, {-1, -1, false, false, false}},
      {0, 7, ColourModel::none, {-1, -1, false, false, true}},
      {15, 0, ColourModel::none, {-1, -1, true, false, false}},
      {16, 7, ColourModel::none, {-1, -1, false, true, true}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cell_style(make_attr(c.fg, c.bg), c.model), c.style) << c.fg << "/" << c.bg;
  }
}

TEST(TerminalStyle, CursorLookFromScanLines) {
  EXPECT_EQ(cursor_look(true, 7, 7), CursorLook::underline);
  EXPECT_EQ(cursor_look(true, 6, 7), CursorLook::underline);
  EXPECT_EQ(cursor_look(true, 0, 7), CursorLook::block);
  EXPECT_EQ(cursor_look(true, 8, 8), CursorLook::hidden);
  // A start line below the stop line hides the cursor even when it is switched on.
  EXPECT_EQ(cursor_look(true, 7, 2), CursorLook::hidden);
  EXPECT_EQ(cursor_look(false, 7, 7), CursorLook::hidden);
}

TEST(TerminalStyle, SmallWindowNoticeIsCentredAndFits) {
  const std::string text = "Please make this window at least 80 x 25 (now 60 x 20).";
  // The text has 55 characters, so its column is (60 - 55) / 2 = 2; row 9 is (20 - 1) / 2, counted
  // from 0.
  EXPECT_EQ(small_window_notice(60, 20),
            (std::vector<NoticeLine>{{9, (60 - static_cast<int>(text.size())) / 2, text}}));
  // Narrow: broken at blanks, every line within the width, rows centred.
  const auto narrow = small_window_notice(20, 10);
  ASSERT_EQ(narrow.size(), 3u);
  EXPECT_EQ(narrow[0].row, 3);
  // Exactly 20 characters: a line may fill the whole width.
  EXPECT_EQ(narrow[1].text, "window at least 80 x");
  std::string joined;
  for (const auto& line : narrow) {
    EXPECT_LE(line.text.size(), 20u);
    EXPECT_EQ(line.col, (20 - static_cast<int>(line.text.size())) / 2);
    joined += (joined.empty() ? "" : " ") + line.text;
  }
  // Joining with single blanks restores the sentence, so wrapping lost no word.
  EXPECT_EQ(joined, "Please make this window at least 80 x 25 (now 20 x 10).");
  // Tiny: cut words, no more rows than there are.
  const auto tiny = small_window_notice(4, 2);
  ASSERT_EQ(tiny.size(), 2u);
  EXPECT_EQ(tiny[0].text, "Plea");
  EXPECT_TRUE(small_window_notice(0, 5).empty());
}

}  // namespace
}  // namespace velmar::platform
