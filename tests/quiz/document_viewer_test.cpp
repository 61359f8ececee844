// The document viewer in a running section: its screen at level 0 and
// below, the return flags, the links of a page, the page keys, the quiz
// clock, single-page mode and documents of odd sizes and names.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen_golden.h"
#include "quiz/time_limit_screen.h"
#include "quiz/viewer_hooks.h"
#include "section_fixture.h"

namespace velmar::quiz {
namespace {

namespace scan = platform::scan;
using testing::esc;
using testing::page_text;
using testing::question;
using testing::SectionWorld;
using Wait = platform::WatchingKeyboard::Wait;

// A document of `count` lines "Line 1" .. "Line <count>", then `extra`.
Document document(std::string name, int count, char flag = '1', std::vector<std::string> extra = {}) {
  Document d;
  d.name = std::move(name);
  d.return_flag = flag;
  // Lines are numbered from 1, so a count of 0 adds none and `extra` then starts at the first line
  // of the document.
  for (int j = 1; j <= count; ++j) d.lines.push_back("Line " + std::to_string(j));
  for (std::string& line : extra) d.lines.push_back(std::move(line));
  return d;
}

// The link comes first in the question text. `n` goes into the text so that a test can tell two
// questions apart on the screen, as in the search for "Question 2?".
QuestionRecord linking(const std::string& link, int n = 1) {
  return question('A', link + " Question " + std::to_string(n) + "? A) yes B) no");
}

// A section world whose quiz holds documents, with the real hooks.
struct ViewerWorld : SectionWorld {
  // The base class builds a run from the questions alone. This constructor replaces it with one
  // made from a model that also holds the documents, then sets the order, the student name and the
  // hooks on the new run.
  ViewerWorld(const std::vector<QuestionRecord>& questions, std::vector<Document> documents)
      : SectionWorld(questions) {
    QuizModel model = fixture::quiz(0);
    model.questions = questions;
    model.documents = std::move(documents);
    model.header.title = "BIOLOGY FINAL";
    model.header.course_title = "BIOLOGY 101";
    auto made = make_quiz_run(fixture::open_model(model));
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // set-up is thrown and fails the test that way.
    if (!made) throw std::runtime_error(made.error().message);
    // The options are copied before the assignment below overwrites the whole run, and put back
    // after it.
    const auto options = run.options;
    run = std::move(*made);
    run.options = options;
    // Questions are presented in the order they are written: two questions give the order {1, 2}.
    // The page-key steps in the tests count on question 1 coming first.
    QuestionOrder order(questions.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i) + 1;
    set_graded_order(run.attempt, order);
    run.student_name = "SMITH, JO";
    // The hooks belong to the run, so they go in after it has been replaced; set earlier, they
    // would be lost with the old one.
    install_viewer_hooks(run);
  }

  // Wait i is the screen as it stood before the key that ended that wait, so index 0 is the state
  // before the first scripted key. `at` throws if the section waited fewer times than the test
  // expects.
  const Wait& seen(std::size_t i) const { return keys.seen.at(i); }
  // The title has 15 characters and stands in columns 34 to 48 of row 2, which is how a viewer
  // screen is told from a question screen.
  static bool in_viewer(const Wait& wait) { return page_text(wait.page, 2, 34, 15) == "Document viewer"; }
  // The waits in the viewer and out of it, in order.
  std::vector<bool> viewer_waits() const {
    std::vector<bool> out;
    for (const Wait& wait : keys.seen) out.push_back(in_viewer(wait));
    return out;
  }
};

// Searches row by row, so a text that wraps from one row to the next is not found.
bool shows(const Wait& wait, std::string_view text) {
  for (int row = 1; row <= platform::kRows; ++row) {
    if (page_text(wait.page, row, 1, 80).find(text) != std::string::npos) return true;
  }
  return false;
}
// The text area of one row is columns 21 to 79, 59 characters. Column 80 is left out because it
// holds the scroll bar. Document lines stand on rows 5 to 23, 19 at a time.
std::string row_line(const Wait& wait, int row) { return page_text(wait.page, row, 21, 59); }
// Fills with blanks to the width `row_line` returns, so a comparison also proves that nothing is
// left over behind the text. A longer text would be cut to 59.
std::string padded(std::string text) {
  text.resize(59, ' ');
  return text;
}
// The 24 columns of the title box's lower border that carry the level mark. At level 0 they are
// plain border, which `equals(24)` matches.
std::string level_mark(const Wait& wait) { return page_text(wait.page, 3, 55, 24); }
// Built by appending because the border character takes several bytes in the string, so the fill
// constructor of std::string cannot repeat it.
std::string equals(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "═";
  return out;
}

TEST(DocumentViewer, LevelZeroScreenAndTheQuestionComesBackUnchanged) {
  ViewerWorld w({linking("[CELL.TXT]"), linking("[CELL.TXT]", 2)}, {document("CELL.TXT", 30)});
  // One wait for each of the five keys: [ESC] clears the document, [F4] brings it back, [ESC]
  // clears it again, and the last [ESC] with "Y" leaves the section.
  w.script().key(esc()).ext(scan::f4).key(esc()).key(esc()).key("Y");
  w.section(Section::graded);

  ASSERT_EQ(w.viewer_waits(), (std::vector<bool>{true, false, true, false, false}));
  const Wait& v = w.seen(0);
  // The viewer draws on page 1 while the question stays on page 0, which the checks at the end of
  // this test rely on.
  EXPECT_EQ(v.visible_page, 1);
  EXPECT_FALSE(v.cursor_visible);
  EXPECT_SCREEN(v.page, R"(
╔══════════════════════════════════════════════════════════════════════════════╗
║                                Document viewer                               ║
╚══════════════════════════════════════════════════════════════════════════════╝
╔════════════════╗╔════════════════════════════════════════════════════════════╗
║Read this text  ║║ Line 1
║before answering║║ Line 2                                                     ▒
║the following   ║║ Line 3                                                     ▒
║questions.      ║║ Line 4                                                     ▒
║                ║║ Line 5                                                     ▒
║You may         ║║ Line 6                                                     ▒
║return to this  ║║ Line 7                                                     ▒
║document while  ║║ Line 8                                                     ▒
║answering the   ║║ Line 9                                                     ▒
║questions by    ║║ Line 10                                                    ▒
║pressing [F4].  ║║ Line 11                                                    ▒
║                ║║ Line 12                                                    ▒
║Use these keys  ║║ Line 13                                                    ▒
║to view the text║║ Line 14                                                    ▒
║[PG UP]  [HOME] ║║ Line 15                                                    ▒
║[PG DN]   [END] ║║ Line 16                                                    ▒
║   [Arrows]     ║║ Line 17                                                    ▒
║Press [ESC] to  ║║ Line 18                                                    ▒
║clear document. ║║ Line 19                                                    ▒
╚════════════════╝╚════════════════════════════════════════════════════════════╝)");
  // The title bar bright white on magenta ('m'), the panel black on cyan
  // ('c'), the text light cyan on blue ('b') with the scroll bar in column 80.
  const platform::testing::Legend colours{{'k', 7, 0}, {'b', 11, 1}, {'c', 0, 3}, {'m', 15, 5}};
  EXPECT_COLOURS(v.page, colours, R"(
mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk)");

  // Paged: the question's page is never touched, so it comes back as it was.
  const Wait& question_before = w.seen(1);
  const Wait& question_after = w.seen(3);
  EXPECT_EQ(question_after.visible_page, 0);
  EXPECT_EQ(question_after.page, question_before.page);
  EXPECT_EQ(question_after.cursor_visible, question_before.cursor_visible);
  EXPECT_NE(page_text(question_before.page, 22, 1, 80).find("[F4] = View text"), std::string::npos);
  // The beep count runs on through the section, so equal counts mean that [F4] opened the document
  // without a beep.
  EXPECT_EQ(w.seen(2).beeps, w.seen(1).beeps);
}

TEST(DocumentViewer, SubDocumentLevelAndBackWhereTheDocumentWasLeft) {
  ViewerWorld w({linking("[MAIN.TXT]")},
                {document("MAIN.TXT", 39, '1', {"see [PARTS.TXT] here"}), document("PARTS.TXT", 5)});
  // [END] shows lines 21-39 and the link on line 40 is not on the page yet.
  w.script().ext(scan::end).ext(scan::f1).ext(scan::down);
  w.script().ext(scan::f1).key(esc()).key(esc()).key(esc()).key("Y");
  w.section(Section::graded);

  EXPECT_EQ(row_line(w.seen(1), 5), padded("Line 21"));
  EXPECT_EQ(w.seen(2).beeps, w.seen(1).beeps);  // [F1] without a link: nothing
  // The label has 14 characters and ends where the link ended. "see [PARTS.TXT]" is 15 characters
  // long, so the label covers columns 2 to 15 of the line and leaves just the "s" in front.
  EXPECT_EQ(row_line(w.seen(3), 23), padded("s[F1 =DOCUMENT] here"));
  const Wait& sub = w.seen(4);
  EXPECT_EQ(level_mark(sub), "╡Sub document level  1╞═");
  // The high digit is the background and the low digit the foreground: 0x5F is bright white (15)
  // on magenta (5), the same as the title bar.
  EXPECT_EQ(platform::attr_at(sub.page, 3, 55), 0x5F);
  EXPECT_EQ(row_line(sub, 5), padded("Line 1"));
  // The five lines of the sub document fill rows 5 to 9. Row 10 must be blank, with nothing left
  // of the longer document below it.
  EXPECT_EQ(row_line(sub, 10), padded(""));
  const Wait& back = w.seen(5);
  EXPECT_EQ(level_mark(back), equals(24));
  EXPECT_EQ(row_line(back, 5), padded("Line 22"));
  EXPECT_FALSE(ViewerWorld::in_viewer(w.seen(6)));
}

// Eleven keys give twelve waits, because the second wait ends by the clock and not by a key: the
// blinking stops 5 s after the document opens, before [DOWN] arrives.
TEST(DocumentViewer, ReturnFlagZeroBlinksNotOnceAndIsClosedForGood) {
  ViewerWorld w({linking("[ONCE.TXT]"), linking("[ONCE.TXT]", 2)}, {document("ONCE.TXT", 30, '0')});
  // A key 2 s in: the blinking goes on for the other 3 s.
  w.script()
      .after(2)
      .ext(scan::home)
      .after(6)
      .ext(scan::down)
      .key(esc())
      .key("x")
      .key("2")
      .key(esc())
      .key("1");
  w.script().ext(scan::page_down).ext(scan::f4).key(esc()).key("Y");
  w.section(Section::graded);

  const Wait& first = w.seen(0);
  // "NOT" starts at column 10, so the attribute there tells whether the word blinks: 0xB0 is 0x30
  // with the blink bit 0x80 set.
  EXPECT_EQ(page_text(first.page, 10, 2, 16), "You may NOT     ");
  EXPECT_EQ(platform::attr_at(first.page, 10, 10), 0xB0);  // blinking black on cyan
  EXPECT_DOUBLE_EQ(first.seconds, 5.0);
  const Wait& still = w.seen(1);
  EXPECT_EQ(platform::attr_at(still.page, 10, 10), 0xB0);
  // A key does not start the 5 s again. [HOME] comes after 2 s, so the second wait is given the
  // remaining 3 s and ends at the same moment.
  EXPECT_DOUBLE_EQ(still.time + still.seconds, first.time + 5.0);
  const Wait& steady = w.seen(2);
  EXPECT_EQ(platform::attr_at(steady.page, 10, 10), 0x30);
  EXPECT_DOUBLE_EQ(steady.time, first.time + 5.0);
  EXPECT_LT(steady.seconds, 0);  // no clock left to wait for

  const Wait& asked = w.seen(4);
  // The seven text rows of the box. It spans rows 10 to 18 and columns 36 to 62, and its text
  // starts at column 40, 21 characters wide.
  const char* const prompt[] = {
      "   ARE YOU SURE?",     "Once you clear this", "document you may not", "   view it again.", "",
      "1. Answer questions.", "2. Back to document."};
  EXPECT_EQ(page_text(asked.page, 10, 36, 27), "╔" + equals(25) + "╗");
  EXPECT_EQ(page_text(asked.page, 18, 36, 27), "╚" + equals(25) + "╝");
  for (int i = 0; i < 7; ++i) {
    std::string text = prompt[i];
    // The prompt lines differ in length and are filled to 21 so that the blanks behind them are
    // compared too.
    text.resize(21, ' ');
    EXPECT_EQ(page_text(asked.page, 11 + i, 40, 21), text);
  }
  // Opening the box gives exactly one beep.
  EXPECT_EQ(asked.beeps, w.seen(3).beeps + 1);
  EXPECT_TRUE(ViewerWorld::in_viewer(w.seen(5)));  // "x" is not an answer to the box
  // "2": the page again as it was, "NOT" steady.
  const Wait& again = w.seen(6);
  EXPECT_EQ(row_line(again, 5), padded("Line 2"));
  EXPECT_EQ(page_text(again.page, 11, 40, 16), padded("Line 8").substr(19, 16));
  EXPECT_EQ(platform::attr_at(again.page, 10, 10), 0x30);

  // "1": the question, without [F4]; question 2 shows no document and its
  // [F4] does nothing.
  ASSERT_EQ(w.viewer_waits(),
            (std::vector<bool>{true, true, true, true, true, true, true, true, false, false, false, false}));
  // Waits 8 to 11 are question 1, question 2, question 2 after the [F4] that does nothing, and the
  // screen after [ESC].
  for (std::size_t i = 8; i < 12; ++i)
    EXPECT_EQ(page_text(w.seen(i).page, 22, 1, 80).find("[F4]"), std::string::npos);
}

TEST(DocumentViewer, ReturnFlagOneShowsOnceAutomaticallyThenOnF4WhereItWasLeft) {
  ViewerWorld w({linking("[BOOK.TXT]"), linking("[BOOK.TXT]", 2)}, {document("BOOK.TXT", 40, '1')});
  w.script().ext(scan::down).ext(scan::down).ext(scan::down).key(esc());
  w.script().ext(scan::page_down).ext(scan::f4).key(esc()).key(esc()).key("Y");
  w.section(Section::graded);

  // Wait 5 is question 2 without the viewer, although it links to the same document: the automatic
  // showing happened at question 1. Wait 6 is the one opened by [F4].
  ASSERT_EQ(w.viewer_waits(), (std::vector<bool>{true, true, true, true, false, false, true, false, false}));
  EXPECT_EQ(row_line(w.seen(3), 5), padded("Line 4"));
  EXPECT_TRUE(shows(w.seen(5), "Question 2?"));
  const Wait& reopened = w.seen(6);
  EXPECT_EQ(row_line(reopened, 5), padded("Line 4"));
  EXPECT_EQ(page_text(reopened.page, 10, 2, 16), "You may         ");
}

TEST(DocumentViewer, OtherReturnFlagsShowOnceWithoutF4OrPrompt) {
  ViewerWorld w({linking("[ONCE.TXT]"), linking("[ONCE.TXT]", 2)}, {document("ONCE.TXT", 3, '2')});
  w.script().key(esc()).ext(scan::page_down).ext(scan::f4).key(esc()).key("Y");
  w.section(Section::graded);
  // A single [ESC] leads straight to question 1 with no box in between, and the document does not
  // open again at question 2 or on [F4].
  ASSERT_EQ(w.viewer_waits(), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(page_text(w.seen(0).page, 10, 2, 16), "You may         ");
  for (std::size_t i = 1; i < 4; ++i)
    EXPECT_EQ(page_text(w.seen(i).page, 22, 1, 80).find("[F4]"), std::string::npos);
}

TEST(DocumentViewer, GraphicAndDocumentLinkOnOneLine) {
  ViewerWorld w({linking("[MAIN.TXT]")},
                {document("MAIN.TXT", 0, '1', {"See [CELL.BMP] then [PARTS.TXT] ok", "[MAP.BMP]"}),
                 document("PARTS.TXT", 3)});
  std::vector<std::pair<std::string, std::vector<int>>> shown;
  // Replaces the hook after the world has installed its own, and records what it is called with.
  // The viewer acts on the returned key as if it had been pressed; an empty string means there is
  // none.
  w.run.hooks.show_graphic = [&](Program&, QuizRun&, std::string_view name, const std::vector<int>& links) {
    shown.emplace_back(std::string(name), links);
    // The first picture ends with [F2]: straight to the document link.
    return shown.size() == 1 ? platform::extended_key(scan::f2) : std::string();
  };
  // The first [F1] shows the picture, whose [F2] opens the sub document with no scripted key of
  // its own. The first [ESC] therefore closes the sub document, and [F3] follows on the main page.
  w.script().ext(scan::f1).key(esc()).ext(scan::f3).key(esc()).key(esc()).key("Y");
  w.section(Section::graded);

  const Wait& page = w.seen(0);
  // Links are numbered from left to right over both kinds. Each label here ends at its link's
  // closing bracket, so the first covers "See " and the second covers "en " of "then".
  EXPECT_EQ(page_text(page.page, 5, 21, 35), "[F1 = GRAPHIC] th[F2 =DOCUMENT] ok ");
  EXPECT_EQ(page_text(page.page, 6, 21, 14), "[F3 = GRAPHIC]");
  EXPECT_EQ(platform::attr_at(page.page, 5, 21), 0x5F);
  // Column 35 is the first one behind the 14-character label, where the text colour 0x1B, light
  // cyan on blue, is back.
  EXPECT_EQ(platform::attr_at(page.page, 5, 35), 0x1B);
  EXPECT_EQ(platform::attr_at(page.page, 5, 38), 0x5F);
  ASSERT_EQ(shown.size(), 2U);
  // The list holds the key numbers of the page's graphic links: 1 and 3, as [F2] is the document
  // link.
  EXPECT_EQ(shown[0], (std::pair<std::string, std::vector<int>>{"CELL.BMP", {1, 3}}));
  EXPECT_EQ(shown[1].first, "MAP.BMP");
  EXPECT_EQ(level_mark(w.seen(1)), "╡Sub document level  1╞═");
  // After the second picture (no key back) the page is there as before.
  EXPECT_EQ(w.seen(3).page, page.page);
}

TEST(DocumentViewer, GraphicLinkWithoutThePictureViewerBeeps) {
  ViewerWorld w({linking("[MAIN.TXT]")}, {document("MAIN.TXT", 0, '1', {"[CELL.BMP]"})});
  w.script().ext(scan::f1).key(esc()).key(esc()).key("Y");
  w.section(Section::graded);
  // The world sets no picture hook here, so the key beeps once and leaves the page as it was.
  EXPECT_EQ(w.seen(1).beeps, w.seen(0).beeps + 1);
  EXPECT_EQ(w.seen(1).page, w.seen(0).page);
}

TEST(DocumentViewer, TheThirteenthLinkOfAPageStopsIt) {
  std::vector<std::string> lines;
  // Six lines of two links make twelve, which fill rows 5 to 10. The link on the seventh line is
  // then the one too many.
  for (int k = 1; k <= 6; ++k) lines.emplace_back("[PARTS.TXT] and then [CELL.BMP]");
  lines.emplace_back("[PARTS.TXT] thirteenth");
  lines.emplace_back("after the stop");
  ViewerWorld w({linking("[MAIN.TXT]")}, {document("MAIN.TXT", 0, '1', lines), document("PARTS.TXT", 2)});
  w.script().ext(scan::f12).key(esc()).key(esc()).key("Y");
  w.section(Section::graded);

  const Wait& page = w.seen(0);
  // Both beeps come from drawing the page, as no key has been read yet.
  EXPECT_EQ(page.beeps, 2U);
  EXPECT_EQ(page_text(page.page, 10, 21, 14), "[F11=DOCUMENT]");
  // The message takes the place of the whole line that holds the thirteenth link, and the lines
  // after it are not drawn.
  EXPECT_EQ(row_line(page, 11), padded("-----> TOO MANY LINKS ON ONE PAGE!!!!  MAXIMUM = 12 <-----"));
  EXPECT_EQ(row_line(page, 12), padded(""));
  // [F12], link 12: the picture viewer is not there.
  EXPECT_EQ(w.seen(1).beeps, 3U);
}

// A document that links to itself can be opened without end, so the depth is limited. The
// twentieth [F1] reaches level 20; the next one beeps and leaves the page as it is.
TEST(DocumentViewer, NestedDocumentsStopAtLevelTwenty) {
  ViewerWorld w({linking("[SELF.TXT]")}, {document("SELF.TXT", 0, '1', {"again: [SELF.TXT]"})});
  for (int k = 0; k < 21; ++k) w.script().ext(scan::f1);
  // Twenty of these close levels 20 down to 1, and the last one closes the document itself: wait
  // 41 is level 0 and wait 42 the question.
  for (int k = 0; k < 21; ++k) w.script().key(esc());
  w.script().key(esc()).key("Y");
  w.section(Section::graded);

  EXPECT_EQ(level_mark(w.seen(1)), "╡Sub document level  1╞═");
  EXPECT_EQ(level_mark(w.seen(20)), "╡Sub document level 20╞═");
  EXPECT_EQ(w.seen(21).page, w.seen(20).page);
  EXPECT_EQ(w.seen(21).beeps, w.seen(20).beeps + 1);
  EXPECT_EQ(level_mark(w.seen(22)), "╡Sub document level 19╞═");
  EXPECT_EQ(level_mark(w.seen(41)), equals(24));
  EXPECT_FALSE(ViewerWorld::in_viewer(w.seen(42)));
}

// The page keys on documents of 10, 0, 1 and 5,000 lines: the top line
// after each key, and the beeps where it cannot move.
TEST(DocumentViewer, PageKeysKeepTheTopWithinTheDocument) {
  struct Step {
    int key;
    int first_line;  // shown on row 5; 0: blank
    bool beep;
  };
  struct Case {
    int lines;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {10,
       {{scan::end, 1, false},
        {scan::page_down, 1, true},
        {scan::page_up, 1, true},
        {scan::up, 1, true},
        {scan::down, 2, false}}},
      {10, {{scan::down, 2, false}, {scan::down, 3, false}, {scan::home, 1, false}}},
      {0, {{scan::down, 0, true}, {scan::up, 0, true}, {scan::end, 0, false}, {scan::page_down, 0, true}}},
      {1, {{scan::down, 1, true}, {scan::end, 1, false}}},
      {5000,
       {{scan::end, 4981, false},
        {scan::page_down, 4981, true},
        {scan::down, 4982, false},
        {scan::page_up, 4963, false},
        {scan::home, 1, false},
        {scan::page_down, 20, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ViewerWorld w({linking("[DOC.TXT]")}, {document("DOC.TXT", c.lines)});
    for (const Step& step : c.steps) w.script().ext(step.key);
    w.script().key(esc()).key(esc()).key("Y");
    w.section(Section::graded);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      // Step i is the key that ends wait i, so its effect is on wait i + 1. Comparing neighbouring
      // waits counts the beeps of that key alone.
      const Wait& before = w.seen(i);
      const Wait& after = w.seen(i + 1);
      SCOPED_TRACE(i);
      EXPECT_EQ(row_line(after, 5), padded(step.first_line ? "Line " + std::to_string(step.first_line) : ""));
      EXPECT_EQ(after.beeps, before.beeps + (step.beep ? 1 : 0));
    }
  }
}

TEST(DocumentViewer, ScrollBarGapFollowsTheTopLine) {
  // The last line reachable with [DOWN] on a 100-line document is 98.
  ViewerWorld w({linking("[DOC.TXT]")}, {document("DOC.TXT", 100)});
  w.script().ext(scan::page_down).ext(scan::page_down).ext(scan::page_down).ext(scan::end);
  for (int k = 0; k < 18; ++k) w.script().ext(scan::down);
  w.script().key(esc()).key(esc()).key("Y");
  w.section(Section::graded);
  // Gives the gap's place from 1 to 19, counted from row 5. No gap gives 0, more than one gives
  // -1, and a character that is neither bar nor blank gives -2, so a badly drawn bar cannot match
  // an expected place.
  auto gap = [&](std::size_t i) {
    int found = 0;
    for (int row = 5; row <= 23; ++row) {
      const std::string cell = page_text(w.seen(i).page, row, 80, 1);
      if (cell == " ") found = found ? -1 : row - 4;
      if (cell != " " && cell != "▒") return -2;
    }
    return found;
  };
  EXPECT_EQ(gap(0), 1);    // top 0
  // The quotient is cut to a whole number and 1 is added: 361 / 99 is 3.65, giving 3 and then
  // place 4.
  EXPECT_EQ(gap(1), 4);    // top 19: 19 * 19 / 99
  EXPECT_EQ(gap(4), 16);   // top 80: 19 * 80 / 99 = 15.35
  // Wait 22 follows three [PG DN], one [END] and 18 [DOWN], so the top is 80 + 18 = 98. 19 * 98 /
  // 99 is 18.8, which gives the last place, 19.
  EXPECT_EQ(gap(22), 19);  // top 98
}

TEST(DocumentViewer, TimeRunningOutClosesTheViewerAndEndsTheSection) {
  ViewerWorld w({linking("[BOOK.TXT]"), linking("[BOOK.TXT]", 2)}, {document("BOOK.TXT", 40, '0')});
  w.option_number(11, 1);
  w.script().ext(scan::f6).after(500).key("1");
  start_quiz_timing(w.program, w.run);
  // Drops the waits recorded while the timing was started, so that the ones left all belong to the
  // section.
  w.keys.seen.clear();
  const SectionResult result = w.section(Section::graded);

  EXPECT_EQ(result.end, SectionEnd::time_up);
  const auto& seen = w.keys.seen;
  ASSERT_GT(seen.size(), 2U);
  // The question page is not waited on even once: when the time is up the section ends straight
  // from the viewer.
  for (const Wait& wait : seen) EXPECT_TRUE(ViewerWorld::in_viewer(wait));
  // The waits last until the next whole second and row 25 counts down.
  EXPECT_LE(seen.front().seconds, 1.0);
  EXPECT_EQ(page_text(seen.front().page, 25, 1, 18), "(Start) Time limit");
  EXPECT_EQ(page_text(seen.back().page, 25, 40, 3), "  1");
  // The "1" set 500 s ahead is still unread, so it was the clock and not a key that closed the
  // document, with no answer asked for although its flag is '0'.
  EXPECT_EQ(w.script().pending(), 1U);
  EXPECT_EQ(w.con.visible_page(), 0);
}

TEST(DocumentViewer, SinglePageModeDrawsOverTheQuestionAndRedrawsIt) {
  ViewerWorld w({linking("[BOOK.TXT]")}, {document("BOOK.TXT", 30, '1')});
  // In this mode viewer and question share page 0, so the question is lost when the document is
  // drawn and must be drawn again after it. Waits 1 and 4 compare the question before and after.
  w.program.shell.win95_mode = true;
  w.script().key(esc()).ext(scan::f4).ext(scan::down).key(esc()).key(esc()).key("Y");
  w.section(Section::graded);

  ASSERT_EQ(w.viewer_waits(), (std::vector<bool>{true, false, true, true, false, false}));
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(w.seen(i).visible_page, 0);
    EXPECT_EQ(w.seen(i).active_page, 0);
  }
  EXPECT_EQ(row_line(w.seen(3), 5), padded("Line 2"));
  EXPECT_EQ(w.seen(4).page, w.seen(1).page);
  EXPECT_EQ(w.seen(4).cursor_visible, w.seen(1).cursor_visible);
}

TEST(DocumentViewer, OddBytesInNamesAndLines) {
  // The name in the link has a "*" that the document's own name lacks, and the link must still
  // open the document, as the level mark at the end shows.
  const std::string name = "A\xB0\x1C*.TXT";
  ViewerWorld w({linking("[A\xB0\x1C.TXT]")},
                {document("A\xB0\x1C.TXT", 0, '1', {"\x1C\x1D\x1E\x1F moved? [" + name + "]"})});
  w.script().ext(scan::f1).key(esc()).key(esc()).key(esc()).key("Y");
  w.section(Section::graded);

  const Wait& page = w.seen(0);
  // Bytes that move the cursor when printed stand as characters of the line.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(page.page[4][static_cast<std::size_t>(20 + i)].ch, 0x1C + i);
  // The line has 12 characters before the link and the link has 10, so the 14-character label
  // covers columns 9 to 22 and leaves " mov" behind the four odd bytes.
  EXPECT_EQ(page_text(page.page, 5, 25, 18), " mov[F1 =DOCUMENT]");
  EXPECT_EQ(level_mark(w.seen(1)), "╡Sub document level  1╞═");
}

// Entries a damaged file may hold: the viewer shows what it can read.
TEST(DocumentViewer, DamagedEntriesShowWhatCanBeRead) {
  // `row5` is expected when the document opens, `row23` after [END].
  struct Case {
    std::int16_t first_record;
    std::int16_t line_count;
    const char* row5;
    const char* row23;
  };
  const Case cases[] = {
      {30000, 5, "", ""},
      {-4, 5, "", ""},
      {0, -7, "", ""},
      {0, 5000, "Line 1", ""},  // the lines past the file's end stay blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_record);
    ViewerWorld w({linking("[DOC.TXT]")}, {document("DOC.TXT", 3)});
    // The entry is changed in the loaded table, after the quiz has been made and opened, so the
    // records of the three lines themselves stay intact.
    DocumentEntry& entry = w.run.tables.documents.entries.at(0);
    // A first record of 0 in a case means that the entry keeps its own, so that just the line
    // count is wrong.
    if (c.first_record != 0) entry.first_record = c.first_record;
    entry.line_count = c.line_count;
    w.script().ext(scan::end).ext(scan::down).key(esc()).key(esc()).key("Y");
    w.section(Section::graded);
    EXPECT_EQ(row_line(w.seen(0), 5), padded(c.row5));
    EXPECT_EQ(row_line(w.seen(1), 23), padded(c.row23));
    EXPECT_FALSE(ViewerWorld::in_viewer(w.seen(3)));
  }
}

TEST(DocumentViewer, NamesNotInTheQuizShowNothing) {
  ViewerWorld w({linking("[NOPE.TXT]"), linking("[BOOK.TXT]", 2)},
                {document("BOOK.TXT", 0, '1', {"[NOPE.TXT]"})});
  // The first [F4] is pressed on question 1, whose document is missing, and changes nothing. [PG
  // DN] leads to question 2, whose document opens by itself, and [F1] there tries its missing
  // link.
  w.script().ext(scan::f4).ext(scan::page_down).ext(scan::f1).key(esc()).key(esc()).key("Y");
  w.section(Section::graded);
  ASSERT_EQ(w.viewer_waits(), (std::vector<bool>{false, false, true, true, false, false}));
  EXPECT_EQ(page_text(w.seen(0).page, 22, 1, 80).find("[F4]"), std::string::npos);
  // The link has a key on the page although its document does not exist; pressing it beeps and the
  // viewer stays open.
  EXPECT_EQ(w.seen(3).beeps, w.seen(2).beeps + 1);
}

}  // namespace
}  // namespace velmar::quiz
