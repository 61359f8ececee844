// The calculator on [F5] during a question: the question screen is the same
// after [ESC] (paged: never touched; single-page: redrawn), the answer keys
// work on, and the quiz clock is up to date at the next wait.
#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard.h"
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

const char* const kPlanets = "Which planet is closest to the sun? A) Venus B) Mercury C) Mars";

std::string display(const platform::Page& page, int row) { return page_text(page, row, 25, 30); }

TEST(CalculatorHook, PagedQuestionScreenIsUntouchedAndTheAnswerIsTaken) {
  SectionWorld w({question('B', kPlanets), question('A', kPlanets)});
  install_viewer_hooks(w.run);
  w.script().ext(scan::f5).type("12+3\r").key(esc()).key("2").ext(scan::page_down);
  w.script().key(esc()).key("Y");
  w.section(Section::graded);

  const auto& before = w.keys.seen.at(0);
  EXPECT_EQ(page_text(before.page, 22, 71, 10), "Press [F5]");
  EXPECT_EQ(w.keys.seen.at(1).visible_page, 1);
  EXPECT_EQ(display(w.keys.seen.at(6).page, 5), std::string(28, ' ') + "15");
  const auto& after = w.keys.seen.at(7);
  EXPECT_EQ(after.visible_page, 0);
  EXPECT_EQ(after.page, before.page);
  EXPECT_EQ(after.cursor_visible, before.cursor_visible);
  EXPECT_EQ(after.beeps, before.beeps);
  EXPECT_EQ(w.answer(Section::graded, 1).chosen, 2);
  EXPECT_EQ(w.run.attempt.running_score, 1);
}

TEST(CalculatorHook, SinglePageRedrawsTheQuestionAfterF5AndEsc) {
  SectionWorld w({question('B', kPlanets)});
  w.program.shell.win95_mode = true;
  install_viewer_hooks(w.run);
  w.script().ext(scan::f5).type("7+").ext(scan::f5).key(esc()).key("2").key(esc()).key("Y");
  w.section(Section::graded);

  const auto& before = w.keys.seen.at(0);
  EXPECT_EQ(w.keys.seen.at(1).visible_page, 0);
  EXPECT_EQ(page_text(w.keys.seen.at(1).page, 3, 20, 1), "╔");
  // [F5] returned: the question drawn again, then the small form over it
  // with the accumulator.
  const auto& small = w.keys.seen.at(4);
  EXPECT_EQ(page_text(small.page, 24, 20, 1), "╚");
  EXPECT_EQ(display(small.page, 23), std::string(29, ' ') + "7");
  for (int row = 1; row <= 21; ++row)
    EXPECT_EQ(page_text(small.page, row, 1, 80), page_text(before.page, row, 1, 80));
  const auto& after = w.keys.seen.at(5);
  EXPECT_EQ(after.page, before.page);
  EXPECT_EQ(w.answer(Section::graded, 1).chosen, 2);
}

TEST(CalculatorHook, TheQuizClockRunsOnWhileTheCalculatorIsOpen) {
  SectionWorld w({question('B', kPlanets)});
  w.option_number(11, 10);
  install_viewer_hooks(w.run);
  w.script().ext(scan::f6).ext(scan::f5).after(200).key(esc()).key(esc()).key("Y");
  start_quiz_timing(w.program, w.run);
  w.section(Section::graded);
  // The waits of the question before and after the calculator's.
  const auto& seen = w.keys.seen;
  std::size_t open = 0;
  while (open < seen.size() && seen[open].visible_page != 1) ++open;
  ASSERT_LT(open + 1, seen.size());
  EXPECT_EQ(page_text(seen[open - 1].page, 25, 40, 3), " 11");  // 600 seconds left
  const auto& after = seen[open + 1];
  EXPECT_EQ(after.visible_page, 0);
  // 200 seconds later: less than 7 minutes, at the first wait after [ESC].
  EXPECT_GE(after.time, seen[open].time + 200);
  EXPECT_EQ(page_text(after.page, 25, 40, 3), "  7");
}

}  // namespace
}  // namespace velmar::quiz
