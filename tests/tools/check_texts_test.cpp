// check's text findings: the cells a link's label hides, markup a teacher's
// editor left behind (and ordinary text that only looks like it), fill-in
// answers wider than the field.
#include <gtest/gtest.h>

#include "quizfile/check_texts.h"

namespace velmar::tools {
namespace {

TEST(CheckTexts, LinkLabelsCoverTheTextBeforeOrAfterAShortName) {
  const struct {
    std::string line;
    std::vector<std::string> covered;  // one entry per link reported
  } cases[] = {
      {"A picture of a cell is in [CELL.BMP]; press F1", {"in"}},
      // An 8-character name fills the label's width; a 7-character one
      // leaves it over the character before the "[".
      {"See [ABCDEFGH.TXT] now", {}},
      {"ab [ABCDEFG.TXT]", {}},
      {"ab[ABCDEFG.TXT]", {"b"}},
      // Four blanks before a 4-character name are all the label takes.
      {"Look:    [CELL.BMP]", {}},
      // At the start of the line the label runs on after the "]".
      {"[CELL.BMP] and more", {"and"}},
      {"[CELL.BMP]", {}},
      {"[a.txt]x", {"x"}},
      // Each link of a line on its own, in the viewer's order; another
      // link under a label is not text.
      {"one [A.TXT] two three [B.BMP] four", {"one tw", "three"}},
      {"[A.TXT][B.TXT]", {}},
      // The viewer shows 59 characters: a link beyond them is not drawn.
      {std::string(55, ' ') + "xyz [CELL.BMP]", {}},
      {"no links at all, only [brackets]", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> covered;
    for (const auto& found : covered_by_labels(c.line)) covered.push_back(found.covered);
    EXPECT_EQ(covered, c.covered) << c.line;
  }
  const auto found = covered_by_labels("is in [cell.bmp]");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].link, "[cell.bmp]");
}

TEST(CheckTexts, MarkupIsFoundAndOrdinaryTextIsNot) {
  const struct {
    const char* text;
    std::vector<std::string> found;
  } cases[] = {
      {"Is <b>this</b> right? <B>Yes</B>", {"<b>", "</b>", "<B>", "</B>"}},
      {"one<br>two<BR/>three<br />", {"<br>", "<BR/>", "<br />"}},
      {R"(see <a href="x.html">here</a>)", {R"(<a href="x.html">)", "</a>"}},
      {"H<sub>2</sub>O", {"<sub>", "</sub>"}},
      {"salt &amp; pepper&nbsp;&#233;&#xE9;", {"&amp;", "&nbsp;", "&#233;", "&#xE9;"}},
      {"the **nucleus** and __DNA__", {"**", "__"}},
      {"type `ls -l` **here**", {"`", "**"}},
      {"# The cell", {"# "}},
      {"  ## Parts", {"## "}},
      // Ordinary text that must stay quiet.
      {"a < b and c > d", {}},
      {"x<y and y>z", {}},
      {"x<b and c>d", {}},
      {"a <= b >= c", {}},
      {"2*3*4 is 24", {}},
      {"5 * 3 * 2", {}},
      {"2**3 and 4**2", {}},
      {"The capital is ____ and ____ .", {}},
      {"don`t", {}},
      {"AT&T and R&D; rock & roll", {}},
      {"C# is a language; #1 rank", {}},
      {"#hashtag", {}},
      {"snake_case_name", {}},
      {"* a list item", {}},
      {"<br", {}},
      {"&amp no end; &#; &x;", {}},
      {"**a** then **b**", {"**"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(markup_in(c.text), c.found) << c.text;
  // Long texts are scanned without running out of stack.
  const std::string words(200000, 'a');
  EXPECT_EQ(markup_in("**" + words + "**"), std::vector<std::string>{"**"});
  EXPECT_EQ(markup_in("<a href=\"" + words), std::vector<std::string>{});
  EXPECT_EQ(markup_in(std::string(200000, '*')), std::vector<std::string>{});
}

TEST(CheckTexts, FillInAnswersLongerThanTheField) {
  // The keyed answer and each alternative after FITB, upper case as the
  // quiz compares them; exactly 20 characters still fit.
  EXPECT_EQ(long_fill_in_answers("Q? A) twenty characters ok FITB " + std::string(21, 'x') + "*short", 'A'),
            std::vector<std::string>{std::string(21, 'X')});
  EXPECT_EQ(long_fill_in_answers("Q? A) " + std::string(20, 'y') + " FITB*" + std::string(20, 'z'), 'A'),
            std::vector<std::string>{});
  EXPECT_EQ(long_fill_in_answers("Q? A) the powerhouse of the cell FITB", 'A'),
            std::vector<std::string>{"THE POWERHOUSE OF THE CELL"});
  // Not a fill-in question, or a survey one: nothing is typed against a key.
  EXPECT_EQ(long_fill_in_answers("Q? A) the powerhouse of the cell B) no", 'A'), std::vector<std::string>{});
  EXPECT_EQ(long_fill_in_answers("Q? A) the powerhouse of the cell FITB", 'Z'), std::vector<std::string>{});
}

}  // namespace
}  // namespace velmar::tools
