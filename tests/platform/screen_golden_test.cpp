#include "platform/screen_golden.h"

#include <gtest/gtest.h>

#include "platform/codepage/cp437.h"
#include "platform/console.h"

namespace velmar::platform::testing {
namespace {

// A small box in the corner, white on blue, on the blank screen.
Console boxed() {
  Console con;
  con.set_colour(15, 1);
  con.print_at(1, 1, "╔════╗"_cp);
  con.print_at(2, 1, "║ Hi ║"_cp);
  con.print_at(3, 1, "╚════╝"_cp);
  return con;
}

const Legend kBox{{'w', 15, 1}, {'.', 7, 0}};

TEST(ScreenGolden, TheDrawnScreenMatchesEveryCell) {
  const Console con = boxed();
  EXPECT_SCREEN(con, R"(
╔════╗
║ Hi ║
╚════╝)");
  // The page itself compares too, and the closing newline may stand alone.
  EXPECT_SCREEN(con.visible(), "╔════╗\n║ Hi ║\n╚════╝\n");
  EXPECT_COLOURS(con, kBox, R"(
wwwwww.
w    w.
wwwwww.
.......)");
}

TEST(ScreenGolden, OneChangedCellFailsWithTheRowsAndAMarker) {
  Console con = boxed();
  con.put_cell(2, 4, 'o', make_attr(15, 1));   // "Ho"
  con.put_cell(25, 80, '*', make_attr(7, 0));  // the last cell, blank in the drawing
  const ::testing::AssertionResult result = ScreenIs("con", "drawn", con, "╔════╗\n║ Hi ║\n╚════╝");
  ASSERT_FALSE(result);
  const std::string b74(74, ' '), b79(79, ' '), b80(80, ' ');
  // clang-format off
  const std::string expected =
      "con differs from the drawn screen in 2 rows:\n"
      "row  2 expected |║ Hi ║" + b74 + "|\n"
      "         actual |║ Ho ║" + b74 + "|\n"
      "                    ^\n"
      "row 25 expected |" + b80 + "|\n"
      "         actual |" + b79 + "*|\n"
      "                 " + b79 + "^\n"
      "The whole screen:\n"
      "╔════╗\n";
  // clang-format on
  EXPECT_EQ(std::string(result.message()).substr(0, expected.size()), expected);
  // A blank appended to a drawn row is a changed cell too.
  EXPECT_FALSE(ScreenIs("con", "drawn", boxed(), "╔════╗\n║ Hi ║ x\n╚════╝"));
}

TEST(ScreenGolden, OneChangedColourFailsWithTheCell) {
  Console con = boxed();
  con.put_cell(2, 3, 'H', make_attr(14, 4));
  const ::testing::AssertionResult result =
      ColoursAre("con", "legend", "map", con, kBox, "wwwwww\nwwwwww\nwwwwww");
  ASSERT_FALSE(result);
  const std::string b74(74, ' ');
  // clang-format off
  EXPECT_EQ(std::string(result.message()),
            "con differs from the colour map in 1 row ('?': colours not in the legend):\n"
            "row  2 expected |wwwwww" + b74 + "|\n"
            "         actual |ww?www" + b74 + "|\n"
            "                   ^\n"
            "The cells:\n"
            "  row 2 col 3: expected 15 on 1, is 14 on 4\n");
  // clang-format on
  // Blank cells of the map take any colours; a key not in the legend is an error.
  EXPECT_TRUE(ColoursAre("con", "legend", "map", con, kBox, "www"));
  EXPECT_FALSE(ColoursAre("con", "legend", "map", con, kBox, "wxw"));
}

TEST(ScreenGolden, ADrawingLargerThanTheScreenFails) {
  const Console con;
  EXPECT_FALSE(ScreenIs("con", "drawn", con, std::string(81, ' ')));
  EXPECT_FALSE(ScreenIs("con", "drawn", con, std::string(26, '\n') + "x"));
  EXPECT_TRUE(ScreenIs("con", "drawn", con, std::string(25, '\n')));
}

}  // namespace
}  // namespace velmar::platform::testing
