// html_to_text and markdown_to_text: marked-up bank texts as plain text.
#include "quizfile/html_text.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar::tools {
namespace {

// Checks, by tables of input and expected output, how HTML and Markdown from question banks turn
// into plain text. Both tables use this one row type, whose first member names the row when a
// comparison fails. Each row goes through html_to_text or markdown_to_text alone and is compared
// whole, so stray spaces and line breaks count as failures. A last test builds very deep link
// nesting to show that the Markdown reader copes with it.
struct Case {
  const char* what;
  std::string_view in;
  std::string_view out;
};

TEST(HtmlToText, AsABrowserShowsIt) {
  // A superscript becomes a power only when it is a number directly behind its base:
  // "x<SUP>2</SUP>" gives "x^2", but "x <sup>2</sup>" gives "x 2". Adjoining block ends and starts
  // make one line break, while two br leave an empty line. Entities are decoded without being read
  // as tags again, so "&lt;p&gt;x" stays the text "<p>x". Zero, a surrogate and a number past the
  // Unicode range each become U+FFFD.
  const Case cases[] = {
      {"plain text", "What is water?", "What is water?"},
      {"inline tags, sub", "What is <b>H<sub>2</sub>O</b>?", "What is H2O?"},
      {"a superscript number is a power", "x<SUP>2</SUP> + 10<sup>-3</sup> + (a+b)<sup>2</sup>",
       "x^2 + 10^-3 + (a+b)^2"},
      {"other superscripts are plain", "1<sup>st</sup>, note <sup>a</sup>, <sup>2</sup>x, x <sup>2</sup>",
       "1st, note a, 2x, x 2"},
      {"sub", "x<sub>1</sub> and CO<sub>2</sub>", "x1 and CO2"},
      {"attributes with >", "<span title=\"a > b\" class='x'>text</span>", "text"},
      {"br, self-closing", "one<br>two<br/>three<BR />four", "one\ntwo\nthree\nfour"},
      {"two br leave an empty line", "one<br><br>two", "one\n\ntwo"},
      {"paragraphs", "<p>First.</p><p>Second.</p>", "First.\nSecond."},
      {"div and p meet in one break", "<div><p>a</p></div><div>b</div>", "a\nb"},
      {"white space collapsed", "  many \n\t spaces   here  ", "many spaces here"},
      {"no space at line edges", "<p>  a  </p>  <p>  b </p>", "a\nb"},
      {"space between inline tags kept", "<b>bold</b> <i>italic</i>", "bold italic"},
      {"named entities", "&lt;b&gt; &amp; &quot;q&quot; &apos;", "<b> & \"q\" '"},
      {"entities are not tags", "&lt;p&gt;x", "<p>x"},
      {"letters and signs", "caf&eacute; 20&deg;C &plusmn;1 &micro;m &ndash; &euro;", "café 20°C ±1 µm – €"},
      {"numeric", "&#65;&#x42;&#X43;&#233;", "ABCé"},
      {"Windows-1252 numbers", "it&#146;s", "it’s"},
      {"not a character", "&#0;&#xD800;&#99999999;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"unknown or unfinished entity kept", "&bogus; AT&T &amp", "&bogus; AT&T &amp"},
      {"nbsp not collapsed", "a&nbsp;&nbsp;b", "a  b"},
      {"soft hyphens and zero-width spaces show nothing", "Mito&shy;chon\u00addria&#8203; cell\u200b.",
       "Mitochondria cell."},
      {"a lone < is text", "a < b and 3<4", "a < b and 3<4"},
      {"unclosed tag is text", "a <b", "a <b"},
      {"comments dropped", "a<!-- <p>hidden</p> -->b", "ab"},
      {"script and style dropped", "a<script>if (x<y) alert(1)</script>b<STYLE>p{}</STYLE>c", "abc"},
      {"bulleted list", "Pick:<ul><li>one</li><li>two</li></ul>done", "Pick:\n- one\n- two\ndone"},
      {"numbered list", "<ol><li>one<li>two</ol>", "1. one\n2. two"},
      {"heading", "<h3>Title</h3>text", "Title\ntext"},
      {"pre keeps spaces", "<pre>a  b\n  c</pre>", "a  b\n  c"},
      {"table cells", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b\nc"},
      {"image dropped", "see <img src=\"@@PLUGINFILE@@/x.png\" alt=\"x\"> here", "see here"},
      {"empty", "", ""},
      {"only tags", "<p></p><br>", ""},
      {"UTF-8 passes through", "<p>Ελλάδα</p>", "Ελλάδα"},
  };
  for (const Case& c : cases) EXPECT_EQ(html_to_text(c.in), c.out) << c.what;
}

TEST(MarkdownToText, MarkersRemoved) {
  // A star with spaces on both sides is text, so "2 * 3 * 4" stays, and underscores inside a word
  // stay although stars there are removed. List marks are made uniform: "*", "-" and "+" become "-
  // ", and "2)" becomes "2.". A single line break turns into a space, a blank line into one break,
  // and two trailing spaces or a trailing backslash keep the break.
  const Case cases[] = {
      {"plain", "Just text.", "Just text."},
      {"strong", "This is **not** right", "This is not right"},
      {"strong with underscores", "__very__ so", "very so"},
      {"emphasis", "an *em* and _em_ word", "an em and em word"},
      {"strong emphasis", "***both***", "both"},
      {"underscores inside a word stay", "snake_case_name", "snake_case_name"},
      {"stars inside a word go", "un*frigging*believable", "unfriggingbelievable"},
      {"lone stars stay", "2 * 3 * 4 = 24", "2 * 3 * 4 = 24"},
      {"unmatched marker stays", "a **b", "a **b"},
      {"code", "run `ls -l` now", "run ls -l now"},
      {"code keeps its stars", "`a*b*c`", "a*b*c"},
      {"double backticks", "``a ` b``", "a ` b"},
      {"struck", "~~old~~ new", "old new"},
      {"escapes", "\\*not em\\* and \\_x\\_", "*not em* and _x_"},
      {"link", "see [the docs](http://x.org/a_(b)) now", "see the docs now"},
      {"image", "![a cat](cat.png)", "a cat"},
      {"brackets that are no link", "[a] b", "[a] b"},
      {"heading", "# Title\nText", "Title\nText"},
      {"heading with closing marks", "## Title ##", "Title"},
      {"hash without space is text", "#hashtag", "#hashtag"},
      {"bulleted list", "Pick:\n* one\n- two\n+ **three**", "Pick:\n- one\n- two\n- three"},
      {"numbered list", "1. one\n2) two", "1. one\n2. two"},
      {"paragraph lines joined", "one\ntwo\n\nthree", "one two\nthree"},
      {"hard break", "one  \ntwo\\\nthree", "one\ntwo\nthree"},
      {"quote", "> quoted *text*", "quoted text"},
      {"rule dropped", "a\n\n---\n\nb", "a\nb"},
      {"fenced code kept as written", "```\nx = *y*\n```", "x = *y*"},
      {"emphasis over a soft break", "*one\ntwo*", "one two"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(markdown_to_text(c.in), c.out) << c.what;
}

// Links nested in one another's labels: a few levels read as links, deeper
// ones as the text they are, and 50,000 levels (one line of a bank made to
// break the reader) neither exhaust the stack nor take long.
TEST(MarkdownToText, LinksNestedDeepAreReadAsText) {
  // Wraps x in the given number of links, each the label of the next: nested(2) is "[[x](u)](u)".
  auto nested = [](int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += '[';
    s += "x";
    for (int i = 0; i < levels; ++i) s += "](u)";
    return s;
  };
  // Three levels are few enough for all of them to be read as links, which leaves only the
  // innermost label.
  EXPECT_EQ(markdown_to_text(nested(3)), "x");
  const std::string deep = markdown_to_text(nested(50000));
  // Nothing but opening brackets may stand before x, so the levels not read as links keep their
  // brackets as text.
  EXPECT_EQ(deep.find('x'), deep.find_first_not_of('['));
  // The input has 5 characters a level and the x, 250,001 in all. A shorter result shows that some
  // of the links were still resolved and not the whole line given up as text.
  EXPECT_LT(deep.size(), nested(50000).size());
}

}  // namespace
}  // namespace velmar::tools
