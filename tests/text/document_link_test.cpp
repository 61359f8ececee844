// Document and graphic links in question texts and document lines.
#include "text/document_link.h"

#include <gtest/gtest.h>

namespace velmar::text {
namespace {

struct LinkCase {  // NOLINT(clang-analyzer-optin.performance.Padding): fields in the order a case reads
  const char* text;
  const char* document;
  // The position counts from 1 and points at the link's ".", so "See [READ1.TXT]" gives 11; it
  // stays 0 when the text holds no document ending with its closing bracket. A position can come
  // without a name: nine characters before the dot leave document empty but still report the dot.
  int document_position;
  const char* graphic;
  int graphic_position;
};

TEST(DocumentLinkTest, FindsWellFormedLinks) {
  const LinkCase cases[] = {
      {"See [READ1.TXT] first", "READ1.TXT", 11, "", 0},
      {"[map.bmp] Where is the river?", "", 0, "MAP.BMP", 5},
      {"Read [A.DOC], look at [B.BMP].", "A.DOC", 8, "B.BMP", 25},
      {"[chap1.txt]", "CHAP1.TXT", 7, "", 0},
      {"[ABCDEFGH.TXT] eight characters", "ABCDEFGH.TXT", 10, "", 0},
      {"[LONGNAME9.TXT] nine characters", "", 11, "", 0},
      {"[.TXT] no name", "", 2, "", 0},
      {".TXT] at the start", "", 1, "", 0},
      {"any characters [a b?.doc]", "A B?.DOC", 21, "", 0},
      {"nearest bracket [x[YZ.TXT]", "YZ.TXT", 22, "", 0},
      {"only the first [A.TXT] [B.TXT] counts", "A.TXT", 18, "", 0},
      {"no link [A.TXT without bracket", "", 0, "", 0},
      {"", "", 0, "", 0},
  };
  for (const LinkCase& c : cases) {
    const DocumentLinks l = scan_links(c.text);
    EXPECT_EQ(l.document, c.document) << c.text;
    EXPECT_EQ(l.document_position, c.document_position) << c.text;
    EXPECT_EQ(l.graphic, c.graphic) << c.text;
    EXPECT_EQ(l.graphic_position, c.graphic_position) << c.text;
  }
}

TEST(DocumentLinkTest, MalformedGraphicLeavesTheDocumentAlone) {
  const DocumentLinks l = scan_links("Read [NOTES.TXT] and PICTURE_TOO_LONG.BMP] here");
  EXPECT_EQ(l.document, "NOTES.TXT");
  EXPECT_EQ(l.graphic, "");
  EXPECT_EQ(l.graphic_position, 38);  // reported although no name results
}

// The same two links stand in both orders, so the result shows that place in the text decides, not
// the extension. In each text the first dot is character 7.
TEST(DocumentLinkTest, TxtAndDocInOneTextTakeTheFirst) {
  DocumentLinks l = scan_links("See [B.DOC] and then [A.TXT]");
  EXPECT_EQ(l.document, "B.DOC");
  EXPECT_EQ(l.document_position, 7);
  l = scan_links("See [A.TXT] and then [B.DOC]");
  EXPECT_EQ(l.document, "A.TXT");
  EXPECT_EQ(l.document_position, 7);
}

TEST(DocumentLinkTest, QuizRunFormReplacesTheTextByTheDocumentName) {
  std::string text = "Read [ch2.txt] and see [fig.bmp].";
  // The stale name and the -1 positions make sure that the values checked below were written by
  // the call.
  std::string graphic = "old";
  int graphic_position = -1, document_position = -1;
  find_document_link(text, graphic, graphic_position, document_position);
  EXPECT_EQ(text, "CH2.TXT");
  EXPECT_EQ(graphic, "FIG.BMP");
  EXPECT_EQ(document_position, 10);
  EXPECT_EQ(graphic_position, 28);

  // text is both input and output, so it has to be filled again here. The other three still hold
  // the first call's results and must come back cleared when there is no link.
  text = "nothing here";
  find_document_link(text, graphic, graphic_position, document_position);
  EXPECT_EQ(text, "");
  EXPECT_EQ(graphic, "");
  EXPECT_EQ(document_position, 0);
  EXPECT_EQ(graphic_position, 0);
}

}  // namespace
}  // namespace velmar::text
