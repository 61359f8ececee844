// The document viewer's scroll bar and its black-and-white colours.
#include "ui/document_viewer_screen.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/screen_golden.h"

namespace velmar::ui {
namespace {

using platform::ColourDisplay;

// scroll_bar_gap turns the index of the top line and the number of lines into the row of the bar
// that is left open, counted from 1. The bar has 19 rows, rows 5 to 23 of the screen in the next
// test's picture, so a result outside 1 to 19 would put the gap on the window's border.
TEST(DocumentViewerScreen, ScrollBarGapRow) {
  struct Case {
    int top, lines, gap;
  };
  // The values agree with 1 plus the whole part of 19 * top / (lines - 1), held to 19. Top 50 of
  // 100 gives 1 + 9 = 10, and top 4998 of 5000 gives 1 + 18 = 19. Top 2 of 3 would give 1 + 19 =
  // 20, so that case needs the limit. A document of 0 or 1 lines must give row 1 without the
  // division.
  const Case cases[] = {
      {0, 0, 1},         // nothing to scroll: no division by line count - 1
      {0, 1, 1},         //
      {0, 2, 1},         //
      {0, 100, 1},       //
      {50, 100, 10},     // 19 * 50 / 99 = 9.6
      {98, 100, 19},     // the last top [DOWN] reaches
      {4998, 5000, 19},  //
      {2, 3, 19},        // 19 * 2 / 2 would be one row past the bar
  };
  // EXPECT lets the remaining cases run after a mismatch, and the message names the failing pair,
  // such as "50 of 100".
  for (const Case& c : cases) EXPECT_EQ(scroll_bar_gap(c.top, c.lines), c.gap) << c.top << " of " << c.lines;
}

TEST(DocumentViewerScreen, MonochromeUsesTheBlackAndWhitePairs) {
  platform::Console con;
  // The 3 comes out in the lower border of the title as "Sub document level  3".
  draw_viewer_frame(con, ColourDisplay::monochrome, 3);
  draw_panel_not(con, ColourDisplay::monochrome, true);
  // The 16 characters of the text start at column 21, and the 14-cell label "[F1 =DOCUMENT]" is
  // laid over them from the same column. It hides "Read [A.TXT] n", so "ow" is what the picture
  // still shows of the line.
  const auto links = draw_document_page(con, ColourDisplay::monochrome, {"Read [A.TXT] now"}, 0, 1);
  ASSERT_EQ(links.size(), 1U);
  // With a single line of text the gap is on the bar's first row, so row 5 has no shaded cell at
  // column 80 while rows 6 to 23 do.
  EXPECT_SCREEN(con, R"(
╔══════════════════════════════════════════════════════════════════════════════╗
║                                Document viewer                               ║
╚═════════════════════════════════════════════════════╡Sub document level  3╞══╝
╔════════════════╗╔════════════════════════════════════════════════════════════╗
║Read this text  ║║ [F1 =DOCUMENT]ow
║before answering║║                                                            ▒
║the following   ║║                                                            ▒
║questions.      ║║                                                            ▒
║                ║║                                                            ▒
║You may NOT     ║║                                                            ▒
║return to this  ║║                                                            ▒
║document while  ║║                                                            ▒
║answering the   ║║                                                            ▒
║questions by    ║║                                                            ▒
║pressing [F4].  ║║                                                            ▒
║                ║║                                                            ▒
║Use these keys  ║║                                                            ▒
║to view the text║║                                                            ▒
║[PG UP]  [HOME] ║║                                                            ▒
║[PG DN]   [END] ║║                                                            ▒
║   [Arrows]     ║║                                                            ▒
║Press [ESC] to  ║║                                                            ▒
║clear document. ║║                                                            ▒
╚════════════════╝╚════════════════════════════════════════════════════════════╝)");
  // The title, the panel and the link's label black on white ('i'), "NOT"
  // blinking ('B'), the text area grey on black ('.').
  const platform::testing::Legend colours{{'.', 7, 0}, {'i', 0, 7}, {'B', 16, 7}};
  // "NOT" stands at columns 10 to 12 of row 10. Its foreground 16 is black, 0, plus 16 for
  // blinking.
  EXPECT_COLOURS(con, colours, R"(
iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii
iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii
iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..iiiiiiiiiiiiii..............................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiBBBiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
iiiiiiiiiiiiiiiiii..............................................................
................................................................................)");
}

}  // namespace
}  // namespace velmar::ui
