// The links of a document page's line: their order, numbers, labels and the
// line as it is printed under the labels.
#include "text/document_page.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmar::text {
namespace {

struct Label {
  int col;
  std::string text;
  std::string target;
  bool operator==(const Label&) const = default;
};

void PrintTo(const Label& label, std::ostream* out) {
  *out << label.col << " \"" << label.text << "\" " << label.target;
}

std::vector<Label> labels_of(const MarkedLine& marked) {
  std::vector<Label> out;
  for (const PageLink& link : marked.links) out.push_back({link.col, page_link_label(link), link.target});
  return out;
}

struct LineCase {
  const char* line;
  int links_before;
  std::vector<Label> labels;
  const char* printed;
};

TEST(DocumentPageTest, TakesTheLinksOfALineLeftmostFirst) {
  const LineCase cases[] = {
      // A graphic left of a document: the graphic is link 1. Each label
      // starts at the link's "." minus 9 (columns from 21).
      {"See [CELL.BMP] then [PARTS.TXT] ok",
       0,
       {{21, "[F1 = GRAPHIC]", "CELL.BMP"}, {38, "[F2 =DOCUMENT]", "PARTS.TXT"}},
       "SF. = GRAPHIC] theF. = GRAPHIC] ok"},
      // The document first, the numbering going on from the page's links.
      {"Read [parts.txt] and look at [cell.bmp].",
       3,
       {{23, "[F4 =DOCUMENT]", "PARTS.TXT"}, {46, "[F5 = GRAPHIC]", "CELL.BMP"}},
       "ReaF. = GRAPHIC] and look F. = GRAPHIC]."},
      // Two documents: the second found once the first is overwritten; a
      // label never starts left of the line.
      {"[A.TXT] [B.DOC]",
       9,
       {{21, "[F10=DOCUMENT]", "A.TXT"}, {22, "[F11=DOCUMENT]", "B.DOC"}},
       "RAF. = GRAPHIC]"},
      // Stars are dropped from the target; other bytes are kept as they are.
      {"x [*A\xB0*.BMP]", 0, {{21, "[F1 = GRAPHIC]", "A\xB0.BMP"}}, ". = GRAPHIC]"},
      {"no links [here.txt without end", 0, {}, "no links [here.txt without end"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    const MarkedLine marked = mark_page_line(c.line, 7, 21, c.links_before);
    EXPECT_EQ(labels_of(marked), c.labels);
    EXPECT_EQ(marked.text, c.printed);
    EXPECT_FALSE(marked.too_many);
    for (const PageLink& link : marked.links) EXPECT_EQ(link.row, 7);
  }
}

TEST(DocumentPageTest, TheThirteenthLinkStopsTheLine) {
  const MarkedLine marked = mark_page_line("[A.TXT] and [B.BMP] and [C.TXT]", 5, 21, 11);
  ASSERT_EQ(marked.links.size(), 1U);
  EXPECT_EQ(marked.links[0].number, 12);
  EXPECT_EQ(marked.links[0].target, "A.TXT");
  EXPECT_TRUE(marked.too_many);
  EXPECT_EQ(kTooManyLinks.size(), 58U);
}

}  // namespace
}  // namespace velmar::text
