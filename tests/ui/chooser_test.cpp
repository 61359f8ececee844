/*
 * Runs the name chooser on a headless console and checks what it draws, where its bar can go and
 * what it returns, then checks the sort of the name list by itself. A harness plays a script of
 * keys to the chooser and records the screen at each wait for a key; the script has to be
 * complete, ending in [ENTER] or [ESC], before the run starts. The chooser sorts the caller's list
 * in place and lays it out in columns of 16 names, nine screen columns apart, so the order of the
 * sort decides which name a key reaches. The sort tests call the function directly, with a count
 * that goes in as the entries to look at and comes back as the names left.
 */
#include "ui/chooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>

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
namespace scan = platform::scan;

// One use of the chooser: a console, a scripted keyboard and the outcome. The tests build a new
// one for each run, so recorded screens and the console's contents belong to that run alone. The
// members are built in the order declared, which the keyboard needs, as it is given the console
// and the script.
struct Chooser {
  Console con;
  VirtualClock clock;
  ScriptedKeyboard script{clock};
  platform::WatchingKeyboard keys{con, script};
  std::optional<std::string> result;  // std::nullopt after [ESC]

  // The list is taken by reference and is changed by the run: afterwards it holds the names sorted
  // and cut to eight characters, which one of the tests reads back.
  void run(std::vector<std::string>& names, ColourDisplay colour = ColourDisplay::colour,
           ListKind kind = ListKind::file) {
    result = choose_from_list(con, keys, colour, names, kind);
  }
};

// Gives N001, N002 and so on. The leading zeros make the order of the text the order of the
// numbers, so up to 999 the sort leaves the list as it is and the number in a result tells the
// place of the bar.
std::vector<std::string> numbered(int n) {
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "N%03d", i);
    names.emplace_back(name);
  }
  return names;
}

// The full colour screen with three names. The list window keeps its height of 16 names, rows 8 to
// 23, however few there are.
TEST(Chooser, CourseListScreen) {
  Chooser ch;
  auto names = numbered(3);
  ch.script.key("\r");
  ch.run(names, ColourDisplay::colour, ListKind::course);
  // The heading window and the list window below it, each with a shadow;
  // while waiting, the bar is on the first name.
  const auto& screen = ch.keys.seen.at(0).page;
  EXPECT_SCREEN(screen, R"(
     ╔══════════════════════════════════════════════════════════════════╗ ▄
     ║       Use arrow keys to choose course, then press [ENTER].       ║ █
     ║                                                                  ║ █
     ║                       Press [ESC] to go back.                    ║ █
     ╚══════════════════════════════════════════════════════════════════╝ █
     ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 ╔═══════════════════════════════════════════════════════════════════════════╗ ▄
 ║N001                                                                       ║ █
 ║N002                                                                       ║ █
 ║N003                                                                       ║ █
 ║                                                                           ║ █
 ║                                                                           ║ █
 ║                                                                           ║ █
 ║                                                                           ║ █
 ║                                                                           ║ █
 ║                                                                           ║ █
 ║                                                                           ║ █
 ║                                                                           ║ █
 ║                                                                           ║ █
 ║                                                                           ║ █
 ║                                                                           ║ █
 ║                                                                           ║ █
 ║                                                                           ║ █
 ╚═══════════════════════════════════════════════════════════════════════════╝ █
 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // '.' the page, black on white, 'W' dark grey on it (the shadows); the
  // heading in red ('r', 'R' dark grey, '4' black on red), the list in blue
  // ('b', 'B'), the bar 'c' white on cyan.
  const platform::testing::Legend colours{{'B', 8, 1}, {'b', 15, 1}, {'c', 15, 3}, {'4', 0, 4},
                                          {'R', 8, 4}, {'r', 15, 4}, {'.', 0, 7},  {'W', 8, 7}};
  // The bar is eight columns wide, 3 to 10, though N001 has only four letters, so the padding of a
  // name is highlighted with it.
  EXPECT_COLOURS(screen, colours, R"(
....4rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr4W.....
....RrRRRRRRRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRrRR.....
....RrRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRrRR.....
....RrRRRRRRRRRRRRRRRRRRRRRRRrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRRRRRRRRRRRRRRrRR.....
....RrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRR.....
.....WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.....
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbW
BbccccccccBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB
BbbbbbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB
BbbbbbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB
BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB
BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB
BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB
BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB
BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB
BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB
BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB
BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB
BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB
BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB
BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB
BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB
BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB
BbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBB
.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW)");
  EXPECT_FALSE(ch.con.cursor_visible());
}

// The chooser leaves its windows on the console when it returns, so this test reads the heading
// from there after the run and not from a recorded screen.
TEST(Chooser, FileListHeadingSaysFile) {
  Chooser ch;
  auto names = numbered(3);
  ch.script.key("\r");
  ch.run(names, ColourDisplay::colour, ListKind::file);
  // Fifty-two columns from column 14, with a blank at either end. "file" is two letters shorter
  // than "course", and the centred line starts one column further right.
  EXPECT_EQ(text_at(ch.con, 2, 14, 52), " Use arrow keys to choose file, then press [ENTER]. ");
  EXPECT_EQ(attr_at(ch.con, 2, 15), make_attr(15, 4));
}

// The windows stand where they do in colour, and row 6 and the columns right of the frames, where
// the shadows would fall, stay empty.
TEST(Chooser, MonochromeHasNoShadowAndABlackOnWhiteBar) {
  Chooser ch;
  auto names = numbered(2);
  ch.script.key("\r");
  ch.run(names, ColourDisplay::monochrome, ListKind::course);
  const auto& screen = ch.keys.seen.at(0).page;
  EXPECT_SCREEN(screen, R"(
     ╔══════════════════════════════════════════════════════════════════╗
     ║       Use arrow keys to choose course, then press [ENTER].       ║
     ║                                                                  ║
     ║                       Press [ESC] to go back.                    ║
     ╚══════════════════════════════════════════════════════════════════╝

 ╔═══════════════════════════════════════════════════════════════════════════╗
 ║N001                                                                       ║
 ║N002                                                                       ║
 ║                                                                           ║
 ║                                                                           ║
 ║                                                                           ║
 ║                                                                           ║
 ║                                                                           ║
 ║                                                                           ║
 ║                                                                           ║
 ║                                                                           ║
 ║                                                                           ║
 ║                                                                           ║
 ║                                                                           ║
 ║                                                                           ║
 ║                                                                           ║
 ║                                                                           ║
 ╚═══════════════════════════════════════════════════════════════════════════╝)");
  // Only two pairs of colours occur: the windows have the page's own white on black, and the bar
  // is the one place where they are reversed.
  const platform::testing::Legend colours{{'.', 7, 0}, {'i', 0, 7}};
  EXPECT_COLOURS(screen, colours, R"(
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
..iiiiiiii......................................................................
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

// Seventeen names fill the first column, N001 to N016, and put N017 alone at the top of the
// second. That is the smallest list in which each arrow key has both a move to make and an edge to
// stop at.
TEST(Chooser, SeventeenNamesNavigation) {
  const std::string up = platform::extended_key(scan::up), down = platform::extended_key(scan::down);
  const std::string left = platform::extended_key(scan::left);
  const std::string right = platform::extended_key(scan::right);
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    const char* result;
  };
  // Fifteen steps from the first name end on the sixteenth, the last one in the first column.
  std::vector<std::string> to_sixteenth(15, down);
  // Takes both lists by value and returns the longer copy, so to_sixteenth can be used again in
  // the table unchanged.
  auto with = [](std::vector<std::string> a, std::vector<std::string> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Up and down follow the list, so they pass from the foot of one column to the top of the next
  // and back. Left and right move 16 places and do nothing if no name is there: from N002, right
  // would need an eighteenth name. The keys are those before [ENTER], and each result is padded to
  // eight characters.
  const Case cases[] = {
      {"enter on the first", {}, "N001    "},
      {"down to the sixteenth", to_sixteenth, "N016    "},
      {"down from the sixteenth", with(to_sixteenth, {down}), "N017    "},
      {"right from the first", {right}, "N017    "},
      {"right from the second does nothing", {down, right}, "N002    "},
      {"up on the first does nothing", {up}, "N001    "},
      {"left in the first column does nothing", {down, left}, "N002    "},
      {"down on the last does nothing", {right, down}, "N017    "},
      {"left back to the first", {right, left}, "N001    "},
      {"up from the top of a column", {right, up}, "N016    "},
      {"tab and letters change nothing", {"\t", "a", platform::extended_key(scan::f1)}, "N001    "},
  };
  for (const auto& c : cases) {
    Chooser ch;
    auto names = numbered(17);
    for (const auto& k : c.keys) ch.script.key(k);
    // Each case ends with [ENTER], so the name returned shows where the bar had come to.
    ch.script.key("\r");
    ch.run(names);
    EXPECT_EQ(ch.result, c.result) << c.name;  // [ENTER]: a name
    // With all keys read, a key that is meant to do nothing was really taken and passed over, and
    // none of them ended the choice early.
    EXPECT_TRUE(ch.script.exhausted()) << c.name;
  }
  Chooser ch;
  auto names = numbered(17);
  ch.script.key("\r");
  ch.run(names);
  // The top of the second column is at screen column 3 + 9 = 12, on the same row as N001.
  EXPECT_EQ(text_at(ch.con, 8, 12, 8), "N017    ");
  // The sixteenth name is on row 8 + 15 = 23, the last row inside the window.
  EXPECT_EQ(text_at(ch.con, 23, 3, 8), "N016    ");
}

// The bar is moved first, so a name other than the first is under it when [ESC] comes; still no
// name is returned.
TEST(Chooser, EscapeReturnsNoName) {
  Chooser ch;
  auto names = numbered(3);
  ch.script.ext(scan::down).key("\x1b");
  ch.run(names);
  EXPECT_EQ(ch.result, std::nullopt);
}

// A cell in the test's name is the place of one name, eight characters wide. A move repaints the
// place left and the place reached, 16 characters in all, and nothing else on the screen may
// differ.
TEST(Chooser, MovingTheBarRedrawsOnlyTwoCells) {
  Chooser ch;
  auto names = numbered(20);
  ch.script.ext(scan::down).ext(scan::right).key("\r");
  ch.run(names);
  // One screen before each of the three keys: on N001, on N002 and on N018. The indexes below rely
  // on this count.
  ASSERT_EQ(ch.keys.seen.size(), 3u);
  // Lists the cells that differ, as row and column counted from 1 like the screen. It goes through
  // the rows from the top, so for a step down the old place comes first in the list and the new
  // one second. A moving bar leaves the letters as they are, so it is the cells' colours that are
  // caught here.
  auto changed = [](const platform::Page& a, const platform::Page& b) {
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c)
        if (!(a[r][c] == b[r][c])) cells.emplace_back(r + 1, c + 1);
    return cells;
  };
  const auto first = changed(ch.keys.seen[0].page, ch.keys.seen[1].page);
  // Stops the test on any other number, because the loop reads entries 0 to 15.
  ASSERT_EQ(first.size(), 16u);
  for (int k = 0; k < 8; ++k) {
    // The place left, N001 on row 8, back without the bar.
    EXPECT_EQ(first[k], std::make_pair(8, 3 + k));
    // The place reached, N002 on row 9, in the same columns 3 to 10.
    EXPECT_EQ(first[8 + k], std::make_pair(9, 3 + k));
  }
  // The step right goes from N002 to N018, 16 places on, along row 9. Here only the number of
  // changed cells is checked.
  EXPECT_EQ(changed(ch.keys.seen[1].page, ch.keys.seen[2].page).size(), 16u);
  EXPECT_EQ(ch.result, "N018    ");
  // Once left, a cell is back in the list's colours.
  EXPECT_EQ(attr_at(ch.con, 9, 3), make_attr(15, 1));
}

// A name always takes eight characters, on the screen, in the result and in the caller's list.
// Longer ones lose the rest, shorter ones are filled with blanks.
TEST(Chooser, NamesAreCutToEightAndPadded) {
  Chooser ch;
  std::vector<std::string> names{"SHORT", "ABCDEFGHIJ"};
  ch.script.key("\r");
  ch.run(names);
  // The list was given with SHORT first; the bar starts on ABCDEFGH because the names are sorted
  // before they are shown.
  EXPECT_EQ(ch.result, "ABCDEFGH");
  EXPECT_EQ(names[0], "ABCDEFGH");
  EXPECT_EQ(text_at(ch.con, 8, 3, 9), "ABCDEFGH ");

  // The first list has been changed by its run, so the short name is tested with a new list and a
  // new console. It is second after the sort, one step down.
  Chooser second;
  std::vector<std::string> again{"SHORT", "ABCDEFGHIJ"};
  second.script.ext(scan::down).key("\r");
  second.run(again);
  EXPECT_EQ(second.result, "SHORT   ");
}

// An empty string and one of blanks alone both count as no name. They are taken out, so the bar
// cannot reach them and they leave no empty row between the names.
TEST(Chooser, BlankNamesAreNotShown) {
  Chooser ch;
  std::vector<std::string> names{"ZED", "ABC", "", "   "};
  ch.script.ext(scan::down).ext(scan::down).key("\r");
  ch.run(names);
  EXPECT_EQ(text_at(ch.con, 8, 3, 8), "ABC     ");
  EXPECT_EQ(text_at(ch.con, 9, 3, 8), "ZED     ");
  EXPECT_EQ(text_at(ch.con, 10, 3, 8), "        ");
  EXPECT_EQ(ch.result, "ZED     ");  // the second DOWN stops at the last name
}

// A single name is not chosen by itself. The two screens recorded, one before the arrow and one
// before [ENTER], show that the chooser waited for both keys.
TEST(Chooser, SingleNameStillWaitsForEnter) {
  Chooser ch;
  std::vector<std::string> names{"ONLY"};
  ch.script.ext(scan::down).key("\r");
  ch.run(names);
  EXPECT_EQ(ch.result, "ONLY    ");
  EXPECT_EQ(ch.keys.seen.size(), 2u);
}

// With no name left the windows still come up and the arrows have nowhere to go. [ENTER] then
// gives eight blanks, not std::nullopt, so a caller can tell it from [ESC] but has to check for a
// blank name.
TEST(Chooser, EmptyListGivesABlankName) {
  Chooser ch;
  std::vector<std::string> names{"  ", ""};
  ch.script.ext(scan::down).ext(scan::right).key("\r");
  ch.run(names);
  EXPECT_EQ(ch.result, "        ");  // [ENTER]: a blank name
}

// The window has room for eight columns of 16 names, 128 in all. N129 and N130 are cut off at the
// end of the sorted list.
TEST(Chooser, OnlyTheFirst128NamesAreOffered) {
  Chooser ch;
  auto names = numbered(130);
  // Seven steps right lead from N001 to N113, the top of the eighth column, as 1 + 7 * 16 = 113.
  for (int i = 0; i < 7; ++i) ch.script.ext(scan::right);
  // Fifteen of these steps reach N128 at the foot of that column; the sixteenth, like the step
  // right after it, must find nothing further.
  for (int i = 0; i < 16; ++i) ch.script.ext(scan::down);
  ch.script.ext(scan::right).key("\r");
  ch.run(names);
  EXPECT_EQ(ch.result, "N128    ");
  // The eighth column starts at 3 + 7 * 9 = 66.
  EXPECT_EQ(text_at(ch.con, 23, 66, 8), "N128    ");
  // A ninth column would start at 75, where only three columns are left inside the frame; they
  // must be blank.
  EXPECT_EQ(text_at(ch.con, 8, 75, 3), "   ");
}

// The count is passed by reference: it goes in as the number of entries and comes back without the
// blank ones. Only the places below the new count are compared.
TEST(SortNameList, OrderAndBlanks) {
  struct Case {
    const char* name;
    std::vector<std::string> in;
    std::vector<std::string> out;  // entries 0 .. count-1 afterwards
  };
  // The order is that of the bytes: a blank comes before letters, so "A B" precedes "AB", and
  // capitals precede small letters, so "Z" precedes "abc". The byte 0x82 has to come last, which
  // holds only if bytes compare as unsigned. A name that merely starts with a blank is kept.
  const Case cases[] = {
      {"blanks dropped", {"ZED", "ABC", "", "   "}, {"ABC", "ZED"}},
      {"two names", {"B", "A"}, {"A", "B"}},
      {"one name", {"B"}, {"B"}},
      {"none", {}, {}},
      {"only blanks", {" ", ""}, {}},
      {"prefix first, bytewise, case differs",
       {"abc", "AB", "ABC", "Z", "\x82X", "A B"},
       {"A B", "AB", "ABC", "Z", "abc", "\x82X"}},
      {"leading blank is not blank", {"B", " A"}, {" A", "B"}},
  };
  for (const auto& c : cases) {
    // The table is constant and the sort works in place, so each case is run on a copy.
    auto names = c.in;
    int count = static_cast<int>(names.size());
    sort_name_list(names, count);
    // Has to hold before the next line, which uses the count to mark off a range within the list.
    ASSERT_EQ(count, static_cast<int>(c.out.size())) << c.name;
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + count), c.out) << c.name;
    EXPECT_EQ(names.size(), c.in.size()) << c.name;  // the array keeps its places
  }
}

// Compares the sort with std::sort for lengths from 3 to 131, among them 16, 17 and 128, which
// matter to the chooser's columns. At 131 it goes past the 128 names the chooser offers: the sort
// itself has no such limit.
TEST(SortNameList, LongListsEndSorted) {
  for (int n : {3, 4, 5, 16, 17, 33, 128, 131}) {
    std::vector<std::string> names;
    // The seed depends only on the length, so each list is the same on every run and a failure can
    // be repeated.
    unsigned seed = 12345u + static_cast<unsigned>(n);
    for (int i = 0; i < n; ++i) {
      // Unsigned arithmetic wraps round on overflow, which this generator relies on. The
      // remainders become texts of one to three digits that may repeat, and as texts "10" comes
      // before "9".
      seed = seed * 1103515245u + 12345u;
      names.push_back(std::to_string(seed % 1000));
    }
    auto expected = names;
    std::sort(expected.begin(), expected.end());
    int count = n;
    sort_name_list(names, count);
    EXPECT_EQ(count, n);
    // No entry is blank, so the count stays the same and the whole list can be compared.
    EXPECT_EQ(names, expected) << n;
  }
}

// Four of the five entries are handed over, one of them blank, so the count falls to 3 and the
// names A, B and C fill the first places.
TEST(SortNameList, OnlyTheFirstCountEntriesTakePart) {
  std::vector<std::string> names{"C", "B", "", "A", "unused"};
  int count = 4;
  sort_name_list(names, count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(names[0], "A");
  EXPECT_EQ(names[1], "B");
  EXPECT_EQ(names[2], "C");
  // This entry began in the fifth place, outside the count. When the blank is taken out, the
  // entries behind it close up, and it moves to the fourth place without being sorted among the
  // others.
  EXPECT_EQ(names[3], "unused");
}

}  // namespace
}  // namespace velmar::ui
