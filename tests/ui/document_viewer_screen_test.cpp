// The document viewer's scroll bar and its black-and-white colours.
#include "ui/document_viewer_screen.h"

#include <gtest/gtest.h>

#include "platform/headless.h"

namespace velmar::ui {
namespace {

using platform::attr_at;
using platform::ColourDisplay;
using platform::text_at;

TEST(DocumentViewerScreen, ScrollBarGapRow) {
  struct Case {
    int top, lines, gap;
  };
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
  for (const Case& c : cases) EXPECT_EQ(scroll_bar_gap(c.top, c.lines), c.gap) << c.top << " of " << c.lines;
}

TEST(DocumentViewerScreen, MonochromeUsesTheBlackAndWhitePairs) {
  platform::Console con;
  draw_viewer_frame(con, ColourDisplay::monochrome, 3);
  draw_panel_not(con, ColourDisplay::monochrome, true);
  const auto links = draw_document_page(con, ColourDisplay::monochrome, {"Read [A.TXT] now"}, 0, 1);
  ASSERT_EQ(links.size(), 1U);
  EXPECT_EQ(text_at(con, 3, 55, 23), "╡Sub document level  3╞");
  EXPECT_EQ(attr_at(con, 2, 34), 0x70);   // title: black on white
  EXPECT_EQ(attr_at(con, 12, 2), 0x70);   // panel
  EXPECT_EQ(attr_at(con, 10, 10), 0xF0);  // blinking "NOT"
  EXPECT_EQ(attr_at(con, 6, 21), 0x07);   // text area
  EXPECT_EQ(attr_at(con, 5, 21), 0x70);   // the link's label
  EXPECT_EQ(text_at(con, 5, 21, 16), "[F1 =DOCUMENT]ow");
}

}  // namespace
}  // namespace velmar::ui
