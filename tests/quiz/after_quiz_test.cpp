// The after-quiz menu, the review of wrong answers, and the graded order an
// attempt builds (selection and grouping by document).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/screen_golden.h"
#include "quiz/after_quiz_menu.h"
#include "quiz/graded_order.h"
#include "quiz/review.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_run_world.h"

namespace velmar::quiz {
namespace {

using platform::attr_at;
using platform::make_attr;
using platform::text_at;
using testing::QuizWorld;
namespace scan = platform::scan;

// A four-question quiz with review of wrong answers (option 9) and repeat
// (option 8) as given; the student answers `digits`.
void take_with(QuizWorld& w, const std::string& digits, bool view_wrong, bool repeat) {
  // In this quiz choice 1 is the right answer to each of the four questions, so `digits` fixes the
  // score directly: "1111" is all right, "1211" misses question 2, and "2112" misses questions 1
  // and 4.
  QuizModel m = testing::choice_quiz(4);
  testing::set_option(m, 1, false);
  testing::set_option(m, 8, repeat);
  testing::set_option(m, 9, view_wrong);
  w.write_quiz(m);
  // The answers must be scripted here, before the caller adds its menu keys, because keys are read
  // in the order they were queued. The attempt itself runs when the caller invokes take().
  w.answer_all(digits);
}

// Entry 1 needs both option 9 and at least one wrong answer, while entry 2 depends on option 8
// alone. The table covers each way of losing an entry, and every run is checked for text, colour
// and beeps.
TEST(AfterQuizMenu, EnabledAndDisabledEntries) {
  struct Case {
    const char* name;
    std::string digits;
    bool view_wrong, repeat;
    // Expected availability, not a setting. These two flags decide which keys are scripted, which
    // colours are expected and how many beeps are counted.
    bool entry1, entry2;
  };
  // Rows two and three disable entry 1 for different reasons: nothing was wrong, or option 9 was
  // off although all four answers were wrong.
  const Case cases[] = {
      {"wrong answers, both options", "1211", true, true, true, true},
      {"all right", "1111", true, true, false, true},
      {"option 9 NO", "2222", false, true, false, true},
      {"option 8 NO", "2222", true, false, true, false},
  };
  // A new world for each row keeps the script, the screen and the beep count from carrying over.
  for (const Case& c : cases) {
    QuizWorld w;
    take_with(w, c.digits, c.view_wrong, c.repeat);
    // Disabled entries beep and keep the menu; "3" always quits.
    if (!c.entry1) w.script.type("1");
    // An enabled entry is not typed: "1" would open the review and "2" another attempt, and the
    // keys that follow would then reach the wrong screen.
    if (!c.entry2) w.script.type("2");
    // "0" and [F1] belong to no entry. They must be ignored silently, since any beep from them
    // would upset the count at the end.
    w.script.type("0").ext(scan::f1).type("3");
    const auto beeps_before = w.console.beep_count();
    ASSERT_TRUE(w.take()) << c.name;
    EXPECT_EQ(w.end, QuizEnd::attempt_ended) << c.name;
    // The window is still on the console after take() returns, so it can be read here. A disabled
    // entry keeps its full text; the difference is in the colour.
    EXPECT_EQ(text_at(w.console, 16, 20, 41), "1. Review questions answered incorrectly.");
    EXPECT_EQ(text_at(w.console, 17, 20, 24), "2. Take this quiz again.");
    EXPECT_EQ(text_at(w.console, 18, 20, 8), "3. Quit.");
    // Enabled is white (15) and disabled light magenta (13), both on magenta (5).
    EXPECT_EQ(attr_at(w.console, 16, 20), make_attr(c.entry1 ? 15 : 13, 5)) << c.name;
    EXPECT_EQ(attr_at(w.console, 17, 20), make_attr(c.entry2 ? 15 : 13, 5)) << c.name;
    EXPECT_EQ(attr_at(w.console, 18, 20), make_attr(15, 5)) << c.name;
    // The background sits in the high four bits of the attribute: white on magenta is 0x5F, and
    // shifting right by 4 leaves 5. Column 16 is the blank margin just left of the frame, so the
    // window's fill is tested apart from its text.
    EXPECT_EQ(attr_at(w.console, 13, 16) >> 4, 5) << c.name;  // the magenta window
    // One beep is the quit prompt's; the others are the refused entries.
    const unsigned long refused = (c.entry1 ? 0u : 1u) + (c.entry2 ? 0u : 1u);
    // For the "all right" row entry 1 is refused once, so 1 + 1 = 2 beeps are expected; the first
    // row refuses nothing and expects 1.
    EXPECT_EQ(w.console.beep_count() - beeps_before, 1u + refused) << c.name;
  }
}

TEST(AfterQuizMenu, ResultsWindowWithTheMenuBelow) {
  QuizWorld w;
  // One wrong answer gives 3 of 4, hence 75%, and leaves entry 1 enabled, so every entry appears
  // in white.
  take_with(w, "1211", true, true);
  w.script.type("3");
  ASSERT_TRUE(w.take());
  EXPECT_SCREEN(w.console, R"(





          ╔════════════════════════════════════════════════════════╗ ▄
          ║   You have correctly answered 3 out of 4 questions.    ║ █
          ║                                                        ║ █
          ║                  Your grade is  75%                    ║ █
          ╚════════════════════════════════════════════════════════╝ █
          ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀

                ╔════════════════════════════════════════════╗ ▄
                ║                 Choose....                 ║ █
                ║                                            ║ █
                ║  1. Review questions answered incorrectly. ║ █
                ║  2. Take this quiz again.                  ║ █
                ║  3. Quit.                                  ║ █
                ╚════════════════════════════════════════════╝ █
                ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // '.' the page, black on white; the results in blue ('b' white, 'B' dark
  // grey, '1' black on it), the menu in magenta ('m', 'M').
  const platform::testing::Legend colours{{'1', 0, 1},  {'B', 8, 1}, {'b', 15, 1}, {'M', 8, 5},
                                          {'m', 15, 5}, {'.', 0, 7}, {'W', 8, 7}};
  // Blank cells are compared too, which the text above cannot do: a space may be white or dark
  // grey on the same background. The map also shows each window's fill starting one column left of
  // its frame.
  EXPECT_COLOURS(w.console, colours, R"(
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
.........1bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb1W..........
.........BbBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBbBB..........
.........BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB..........
.........BbBBBBBBBBBBBBBBBBBBbbbbbbbbbbbbbbbbbbBBBBBBBBBBBBBBBBBBBBbBB..........
.........BbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBB..........
..........WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW..........
................................................................................
...............mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmW................
...............MmMMMMMMMMMMMMMMMMMmmmmmmmmmmMMMMMMMMMMMMMMMMMmMM................
...............MmMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMmMM................
...............MmMMmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmMmMM................
...............MmMMmmmmmmmmmmmmmmmmmmmmmmmmMMMMMMMMMMMMMMMMMMmMM................
...............MmMMmmmmmmmmMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMmMM................
...............MmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmMM................
................WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................)");
}

TEST(AfterQuizMenu, MonochromeDisabledEntryIsBlack) {
  QuizWorld w;
  // Set before the run, because the colours are chosen while the screens are drawn.
  w.program.shell.colour_display = ColourDisplay::monochrome;
  // With every answer right there is nothing to review, so entry 1 is the disabled one although
  // option 9 is on.
  take_with(w, "1111", true, true);
  w.script.type("3");
  ASSERT_TRUE(w.take());
  // Black on black hides the disabled entry altogether, where the colour display merely tints it.
  // Entry 2 stays in the normal grey on black.
  EXPECT_EQ(attr_at(w.console, 16, 20), make_attr(0, 0));
  EXPECT_EQ(attr_at(w.console, 17, 20), make_attr(7, 0));
}

TEST(Review, StepsThroughTheWrongAnswersOnly) {
  QuizWorld w;
  take_with(w, "2112", true, true);  // positions 1 and 4 are wrong
  w.script.type("1");                // review
  w.script.ext(scan::page_up);       // at the first: beep
  w.script.ext(scan::page_down);     // position 4
  w.script.key(" ");                 // at the last: beep
  w.script.ext(scan::home);          // position 1
  w.script.ext(scan::end);           // position 4
  w.script.type("x");                // ignored
  w.script.key("\x1b");              // results and menu again
  w.script.type("1");                // the review once more, from the first
  w.script.ext(scan::down);          // position 4
  w.script.key("\x1b");
  w.script.type("3");
  const auto beeps_before = w.console.beep_count();
  ASSERT_TRUE(w.take());

  // Seven keys are read in the first visit and two in the second. The "1" that opens the review is
  // read by the menu and so adds no screen.
  const auto reviewed = w.screens_with("[PG DN] = Next incorrectly answered question.");
  ASSERT_EQ(reviewed.size(), 9u);  // one per key read in the review
  // Each screen is the one showing when its key was read, so a move appears one entry later. [PG
  // UP] and [PG DN] are both read at 1, the space at 4, [HOME] still at 4, and [END] at 1.
  const std::vector<std::string> positions = {"  1", "  1", "  4", "  4", "  1", "  4", "  4", "  1", "  4"};
  for (std::size_t i = 0; i < reviewed.size(); ++i)
    EXPECT_EQ(test::page_text(*reviewed[i], 1, 9, 3), positions[i]) << i;

  // Question 1 was answered with 2, so choice 1 must carry the correct colour and choice 2 the
  // chosen one.
  const platform::Page& page = *reviewed[0];
  // The review's legend between the Correct and Your answer panels.
  EXPECT_SCREEN(page, R"(
 QUEST.   1 OF   4                           BIOLOGY 101            CELLS






       Question 1?
                   ────────────────────────────────────────
                                 1) first 1

                                 2) second 1

                                 3) third 1







 ╔═══════╗    [PG UP] = Previous incorrectly answered question.   ╔═══════════╗
 ║Correct║    [PG DN] = Next incorrectly answered question.       ║Your answer║
 ╚═══════╝      [HOME] = First   [END] = Last   [ESC]= Quit       ╚═══════════╝)");
  // 'c' cyan, 'C' the correct label, 'r' the chosen one, '.' the question
  // area, 'm' the legend, 'k' the row below.
  const platform::testing::Legend colours{{'k', 7, 0},  {'.', 15, 1}, {'c', 0, 3},
                                          {'C', 15, 3}, {'r', 15, 4}, {'m', 15, 5}};
  // Three cells at each choice's label are coloured, not the answer's text, and they match the
  // panels at the bottom: white on cyan for correct, white on red for the student's choice.
  EXPECT_COLOURS(page, colours, R"(
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................CCC.............................................
................................................................................
................................rrr.............................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
cccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmrrrrrrrrrrrrrrr
cccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmrrrrrrrrrrrrrrr
cccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmrrrrrrrrrrrrrrr
kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk)");

  // The ignored "x" and the successful moves must add nothing to this count.
  EXPECT_EQ(w.console.beep_count() - beeps_before, 3u);  // the quit prompt, both ends
  // [ESC] brought the results screen back under the menu.
  EXPECT_EQ(text_at(w.console, 7, 15, 49), "You have correctly answered 2 out of 4 questions.");
  // The review covers the whole screen, so both windows have to be drawn again after it.
  EXPECT_EQ(text_at(w.console, 14, 35, 10), "Choose....");
}

// The displayed letter of each sound, read from the matching question on
// the screen ("a) Dog   C) Barks" gives Barks -> C).
std::map<std::string, char> displayed_letters(const platform::Page& page) {
  std::map<std::string, char> letters;
  // The header in row 1 and the rows below 20 lie outside the question area.
  for (int row = 2; row <= 20; ++row) {
    const std::string line = test::page_text(page, row, 1, 80);
    const auto first = line.find(") ");
    if (first == std::string::npos) continue;
    // A row counts when it holds two labels, an item on the left and a match on the right.
    // Starting at first + 2 steps past the first label.
    const auto second = line.find(") ", first + 2);
    if (second == std::string::npos) continue;
    const auto word_end = line.find(' ', second + 2);
    // In "a) Dog   C) Barks" the second ") " is at index 10, so the letter is at 9 and the word
    // starts at 12. A blank at 17 gives a length of 17 - 10 - 2 = 5, "Barks". This works for
    // one-word matches; a longer one would be cut at its first space.
    letters[line.substr(second + 2, word_end - second - 2)] = line[second - 1];
  }
  return letters;
}

// A matching question half right: the score file gets the letters in the
// question's own order (Barks = A, Meows = B, Moos = C, Quacks = D), the
// review shows them as the student typed them.
TEST(Review, PartlyRightMatchingIsReviewedAsTypedAndRecordedInOwnOrder) {
  QuizWorld w;
  QuizModel m = testing::quiz_of({testing::question(
      'A',
      "Match each animal with its sound. A) Dog \\ Barks B) Cat \\ Meows C) Cow \\ Moos D) Duck \\ Quacks",
      4)});
  // With this mark each pair scores by itself, so the single question counts as four, which is why
  // the result below reads 2 out of 4.
  m.questions[0].matching_flag = 'X';
  testing::set_option(m, 9, true);
  w.write_quiz(m);
  // The script ends after the name, so the run finds no key at the question and take() returns
  // false.
  w.script.type("Curie").key("\r");
  // A first run stops at the question to learn the order of the matches.
  // Every draw comes from the one generator seeded with the time of day at
  // loading, so a second attempt at the same time shows the same order.
  ASSERT_FALSE(w.take());
  const auto shown = w.screens_with("Each match scores");
  ASSERT_FALSE(shown.empty());
  std::map<std::string, char> shown_as = displayed_letters(*shown[0]);
  // Checked before the lookups below, because operator[] on a missing sound would quietly insert a
  // null character into the typed answer.
  ASSERT_EQ(shown_as.size(), 4u);
  // Dog -> Meows and Cat -> Barks are wrong, Cow -> Moos and Duck -> Quacks right.
  const std::string typed = {shown_as["Meows"], shown_as["Barks"], shown_as["Moos"], shown_as["Quacks"]};

  QuizWorld again;
  again.write_quiz(m);
  // The letters are typed in the order Dog, Cat, Cow, Duck; [ESC] and "Y" then end the attempt.
  again.script.type("Curie").key("\r").type(typed).key("\x1b").type("Y");
  again.script.type("1").key("\x1b").type("3");
  ASSERT_TRUE(again.take());
  const auto shown_again = again.screens_with("Each match scores");
  ASSERT_FALSE(shown_again.empty());
  // The letters typed mean the intended matches only under the same shuffle. If it differed, the
  // checks that follow would fail for an unrelated reason.
  ASSERT_EQ(displayed_letters(*shown_again[0]), shown_as);
  EXPECT_TRUE(again.seen("You have correctly answered 2 out of 4 questions."));
  // In the question's own order Dog -> Meows is B, Cat -> Barks is A, and Cow and Duck keep C and
  // D. Sixteen blanks pad the four letters to 20 places.
  EXPECT_EQ(again.scores().records.at(0).at(7), std::string("-BACD") + std::string(16, ' '));
  const auto reviewed = again.screens_with("Next incorrectly answered question.");
  ASSERT_EQ(reviewed.size(), 1u);
  // The row is searched for instead of fixed; 0 means not found, as screen rows start at 1.
  const int row = [&] {
    for (int r = 2; r <= 20; ++r)
      if (test::page_text(*reviewed[0], r, 13, 11) == "Your answer") return r;
    return 0;
  }();
  ASSERT_GT(row, 0);
  EXPECT_EQ(test::page_text(*reviewed[0], row, 29, 4), typed);
}

// Looking up each letter's place in "BCA" gives the expected text: C is second, so B; A is third,
// so C; B is first, so A. Mapping the other way would give "ABC", so the values tell the two
// directions apart.
TEST(Review, MatchLettersAreShownAsTyped) {
  Attempt a = make_attempt(1, 0);
  set_graded_order(a, {1});
  a.graded_answers[0].typed = "CAB";
  a.graded_answers[0].displayed_letters = "BCA";
  a.graded_answers[0].correctness = -1;
  restore_displayed_match_letters(a);
  EXPECT_EQ(a.graded_answers[0].typed, "BCA");
  // Converting the letters must leave the verdict alone: position 1 is still listed as wrong.
  // Positions count from 1.
  EXPECT_EQ(wrong_positions(a), std::vector<int>{1});
}

// ---------------------------------------------------------------------------
// The graded order

TEST(GradedOrder, SelectedQuestionsOfTwentyAfterASurvey) {
  // Both settings must pick five distinct questions from the graded part; the order of the result
  // is what may differ.
  for (bool random_order : {false, true}) {
    QuizModel m = testing::choice_quiz(25);
    // Indexes 0 to 4 are questions 1 to 5, so the graded ones are 6 to 25. The survey count in the
    // header has to agree with this.
    for (int k = 0; k < 5; ++k) m.questions[static_cast<std::size_t>(k)] = testing::question('Z', "Survey?");
    m.header.survey_count = 5;
    testing::set_option(m, 3, random_order);
    m.header.settings.graded_limit = 5;
    QuizRun run = testing::run_of(m);
    // A fixed seed makes the run repeatable, but the checks below hold for any draw and do not
    // rely on particular numbers.
    platform::Random random(7);
    ASSERT_TRUE(prepare_graded_order(run, random).ok());
    const QuestionOrder& order = run.attempt.graded_order;
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(graded_positions(run.attempt), 5);
    // A set drops duplicates, so a size of 5 proves that no question was picked twice.
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 5u);
    for (int q : order) EXPECT_TRUE(q >= 6 && q <= 25) << q;
    // Nothing is asserted about the sequence for random order, since a draw may come out sorted by
    // chance.
    if (!random_order) {
      EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    }
  }
}

TEST(GradedOrder, QuestionsOfOneDocumentComeTogether) {
  QuizModel m = testing::choice_quiz(10);
  // The list holds question numbers, which start at 1, hence k - 1 for the index. The name in
  // brackets ties each question to the document added below.
  for (int k : {2, 7, 9})
    m.questions[static_cast<std::size_t>(k - 1)].text = "[CELL.TXT] Read it. A) yes B) no";
  m.documents.push_back(Document{"CELL.TXT", {"The cell is the unit of life."}, '1', 0});
  QuizRun run = testing::run_of(m);
  platform::Random random(1);
  ASSERT_TRUE(prepare_graded_order(run, random).ok());
  const QuestionOrder& order = run.attempt.graded_order;
  // Question 2 keeps its place and draws 7 and 9 up behind it, ahead of 3.
  EXPECT_EQ(QuestionOrder(order.begin(), order.begin() + 4), (QuestionOrder{1, 2, 7, 9}));
  // Sorting a copy shows that grouping only moves questions: all ten are present, none lost or
  // repeated.
  QuestionOrder sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (QuestionOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(GradedOrder, MatchingBonusOnlyWithTheQuizMark) {
  QuizModel m = testing::quiz_of(
      {testing::choice(1), testing::question('A', "Match. A) a \\ 1 B) b \\ 2 C) c \\ 3", 3)});
  QuizRun unmarked = testing::run_of(m);
  platform::Random random(1);
  ASSERT_TRUE(prepare_graded_order(unmarked, random).ok());
  EXPECT_EQ(unmarked.attempt.matching_bonus, 0);
  // The mark goes on the first question, a plain choice one, yet it governs the matching question
  // after it: it applies to the quiz as a whole.
  m.questions[0].matching_flag = 'X';
  QuizRun marked = testing::run_of(m);
  ASSERT_TRUE(prepare_graded_order(marked, random).ok());
  // Three pairs score as three questions, which is two more than the one already counted.
  EXPECT_EQ(marked.attempt.matching_bonus, 2);
}

}  // namespace
}  // namespace velmar::quiz
