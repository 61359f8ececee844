// Which scroll, if any, brings the shown page closer to the new one: a
// table of the ways screens change, and what is left to write after it.
#include "platform/terminal/screen_scroll.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace velmar::platform {
namespace {

// A page whose rows all differ, as a reading's do.
Page distinct_rows(int seed = 0) {
  Page page{};
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      page[r][c] = Cell{static_cast<std::uint8_t>('a' + (r * 7 + c * 3 + seed) % 26),
                        static_cast<std::uint8_t>(0x10 + (r + seed) % 5)};
  return page;
}

// Rows top..bottom (from 1) of `page` in columns from..80 moved by `lines`
// (up when positive), the rows that come in filled with '#'.
Page moved(const Page& page, int top, int bottom, int lines, int from_col = 1) {
  Page out = page;
  for (int r = top - 1; r <= bottom - 1; ++r) {
    const int from = r + lines;
    for (int c = from_col - 1; c < kCols; ++c)
      out[r][c] = from >= top - 1 && from <= bottom - 1 ? page[from][c] : Cell{'#', 0x1E};
  }
  return out;
}

TEST(FindScroll, TheScrollThatLeavesMostInPlace) {
  const Page shown = distinct_rows();
  struct Case {
    const char* name;
    std::function<Page()> page;
    std::optional<Scroll> scroll;
  };
  const Case cases[] = {
      {"a reading a line on, its panel left in place", [&] { return moved(shown, 5, 23, 1, 20); },
       Scroll{5, 23, 1}},
      {"a reading a line back", [&] { return moved(shown, 5, 23, -1, 20); }, Scroll{5, 23, -1}},
      {"a list three rows down", [&] { return moved(shown, 3, 20, -3); }, Scroll{3, 20, -3}},
      {"the whole screen a page up", [&] { return moved(shown, 1, 25, 19); }, Scroll{1, 25, 19}},
      {"the same page", [&] { return shown; }, std::nullopt},
      {"another screen", [&] { return distinct_rows(5); }, std::nullopt},
      {"two rows changed",
       [&] {
         Page p = shown;
         p[3] = shown[4];
         p[4] = shown[5];
         return p;
       },
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(find_scroll(shown, c.page()), c.scroll);
  }
}

// After the scroll only what still differs is written: the panel's cells,
// which moved with the rows, and the row that came in, whole.
TEST(FindScroll, RunsAfterAScrollAreThePanelAndTheRowThatCameIn) {
  const Page shown = distinct_rows();
  const Page page = moved(shown, 5, 23, 1, 20);
  const Scroll scroll{5, 23, 1};
  const Page after = scrolled(shown, scroll);
  EXPECT_EQ(after[4], shown[5]);
  EXPECT_EQ(after[21], shown[22]);
  EXPECT_EQ(after[22], shown[22]);  // came in: the caller writes it whole
  EXPECT_EQ(after[23], shown[23]);  // below the region

  std::vector<CellRun> want;
  for (int row = 5; row <= 22; ++row) want.push_back(CellRun{row, 1, 19});
  want.push_back(CellRun{23, 1, kCols});
  EXPECT_EQ(runs_after_scroll(shown, page, scroll), want);
}

}  // namespace
}  // namespace velmar::platform
