// Running a section: answering choice and typed questions, the answer
// modes, moving between positions, the long-question mode, the name and
// jump fields, the quit prompt, and the review display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen_golden.h"
#include "quiz/question_screen.h"
#include "quiz/review.h"
#include "quiz_files/question_records.h"
#include "section_fixture.h"

namespace velmar::quiz {
namespace {

namespace scan = platform::scan;
using testing::esc;
using testing::question;
using testing::SectionWorld;

// "Pick one. A) W1 B) W2 ..." with n answers.
std::string choice_text(int n) {
  // The answers are always written with letters, as in "A) W1 B) W2", even where the screen labels
  // them with digits. The letters come from adding i to 'A', so n must stay at 26 or below.
  std::string text = "Pick one.";
  for (int i = 0; i < n; ++i) {
    text += ' ';
    text += static_cast<char>('A' + i);
    text += ") W" + std::to_string(i + 1);
  }
  return text;
}

// The text before "A)" is the question and the text after "::" is the note. Mercury is answer B,
// so a test that passes 'B' as the code makes key "2" right, while one that passes 'A' makes key
// "1" right.
const char* const kPlanets =
    "Which planet is closest to the sun? A) Venus B) Mercury C) Mars :: It has no moon.";
// What follows FITB makes this a typed question, with the accepted answers separated by '*'.
// Either one is graded as correct, but the screens that show the correct answer print the first,
// PARIS.
const char* const kCapital = "The capital of France is ____. A) Paris FITB Paris*Paree";

// The number of answers decides how they are labelled. With 9 answers the code 'I' belongs to the
// label "9)" and key "9"; with 10 the code 'J' belongs to "J)", and the lower-case key "j" picks
// it as well.
TEST(ChoiceAnswers, DigitKeysBelowTenAnswersLetterKeysFromTen) {
  struct Case {
    int answers;
    char code;
    std::string key;
    int chosen;
    const char* label;
  };
  const Case cases[] = {{9, 'I', "9", 9, "9) W9"}, {10, 'J', "j", 10, "J) W10"}, {10, 'C', "C", 3, "C) W3"}};
  for (const Case& c : cases) {
    // The label names the failing row of the table, since the assertions below are the same for
    // each case.
    SCOPED_TRACE(c.label);
    SectionWorld w({question(c.code, choice_text(c.answers))});
    w.option(7, true);
    // A script has to end with [ESC] and "Y", because run_section returns here through the quit
    // prompt. A script that runs dry is reported as a failure by SectionWorld::section.
    w.script().key(c.key).key(esc()).key("Y");
    w.section(Section::graded);
    EXPECT_EQ(w.answer(Section::graded, 1).chosen, c.chosen);
    EXPECT_EQ(w.run.attempt.running_score, 1);
    // row_of gives 0 when the label is nowhere on the screen, so the assertion below stops the
    // test before that 0 is used as a row for the colour check.
    const int row = w.row_of(c.label);
    ASSERT_GT(row, 0);
    // Chosen and correct: the label ends up cyan.
    EXPECT_EQ(w.attr(row, w.col_of(row, c.label)), platform::make_attr(15, 3));
  }
}

// The count of discarded keys is pinned from both sides. If fewer than fifteen were dropped, a "3"
// would be taken and would lock the question; if more were dropped, the "2" would be lost. Either
// way, chosen would not be 2.
TEST(ChoiceAnswers, AnOtherKeyBeepsAndDiscardsUpToFifteenKeys) {
  SectionWorld w({question('A', choice_text(3))});
  w.option(7, true);  // the first answer locks the question
  w.script().key("x");
  for (int i = 0; i < 15; ++i) w.script().after(0).key("3");
  w.script().after(0).key("2").key(esc()).key("Y");
  // Read before the section starts, so that the difference below counts just the beeps made while
  // it runs.
  const auto beeps = w.con.beep_count();
  w.section(Section::graded);
  EXPECT_EQ(w.answer(Section::graded, 1).chosen, 2);
  EXPECT_EQ(w.con.beep_count() - beeps, 2u);  // the wrong key and the quit prompt
}

// With option 7 on, the first key is graded at once. Key "1" (Venus) is wrong for code 'B', so the
// score stays 0, Venus turns red as the chosen answer and Mercury turns cyan as the correct one.
TEST(ChoiceAnswers, ImmediateModeShowsVerdictNoteAndLocks) {
  SectionWorld w({question('B', kPlanets)});
  w.option(7, true);
  w.script().key("1").key("2").key(esc()).key("Y");
  w.section(Section::graded);
  EXPECT_EQ(w.answer(Section::graded, 1).chosen, 1);  // "2" came too late
  EXPECT_EQ(w.run.attempt.running_score, 0);
  const int venus = w.row_of("1) Venus");
  // The separator line is directly above the first answer, and the verdict is written into it at
  // column 34 over 11 cells. Finding the row through the answer keeps the test independent of how
  // many lines the question takes.
  const int separator = venus - 1;
  EXPECT_EQ(w.text(separator, 34, 11), " INCORRECT ");
  EXPECT_EQ(w.attr(separator, 34), platform::make_attr(15, 4));
  // Starting one column before the label includes the blank in front of it, which is coloured
  // together with the digit and the bracket.
  EXPECT_EQ(w.text(venus, w.col_of(venus, "1)") - 1, 3), " 1)");
  EXPECT_EQ(w.attr(venus, w.col_of(venus, "1)")), platform::make_attr(15, 4));
  const int mercury = w.row_of("2) Mercury");
  EXPECT_EQ(w.attr(mercury, w.col_of(mercury, "2)")), platform::make_attr(15, 3));
  // "It has no moon." (15 characters) centred on row 21: 40 - 7.5 -> 32.
  EXPECT_EQ(w.text(21, 32, 15), "It has no moon.");
  EXPECT_EQ(w.attr(21, 32), platform::make_attr(15, 6));
}

TEST(ChoiceAnswers, CorrectAnswerRaisesTheScoreOnScreen) {
  SectionWorld w({question('B', kPlanets)});
  w.option(7, true);
  w.script().key("2").key(esc()).key("Y");
  w.section(Section::graded);
  // The word is padded to the same 11 cells as " INCORRECT ", so either verdict covers the same
  // part of the separator.
  EXPECT_EQ(w.text(w.row_of("1) Venus") - 1, 34, 11), "  CORRECT  ");
  // The running score is a three-character field on row 23 from column 4, so a score of 1 reads as
  // two blanks and a "1".
  EXPECT_EQ(w.text(23, 4, 3), "  1");
}

// With options 6 and 7 off, a digit is just a selection until the student leaves the question. In
// question 1 the "3" is replaced by "2" before [PG DN] records it; in question 2 the "1" is
// recorded by quitting. Both match their codes, which gives the score of 2.
TEST(ChoiceAnswers, CommitModeRecordsTheSelectionWhenMovingOnOrQuitting) {
  SectionWorld w({question('B', kPlanets), question('A', kPlanets)});
  w.script().key("3").key("2").key(platform::extended_key(scan::page_down));
  w.script().key("1").key(esc()).key("Y");
  w.section(Section::graded);
  EXPECT_EQ(w.answer(Section::graded, 1).chosen, 2);
  EXPECT_EQ(w.answer(Section::graded, 2).chosen, 1);
  EXPECT_EQ(w.run.attempt.running_score, 2);
  // No verdict in commit mode; the selection is marked red.
  const int venus = w.row_of("1) Venus");
  // The screen checked here is that of the second question, the last one shown. Its separator is
  // still an unbroken line where a verdict would stand.
  EXPECT_EQ(w.text(venus - 1, 34, 3), "───");
  EXPECT_EQ(w.attr(venus, w.col_of(venus, "1)")), platform::make_attr(15, 4));
}

// keys.seen has one entry for each wait, taken before the key is delivered, so seen[k] is the
// screen after k keys. Here seen[1] follows "2" and seen[2] follows [PG DN]. Answering "N" at the
// first quit prompt returns to the question, and the committed answer must survive that.
TEST(ChoiceAnswers, CommitModeAtTheLastPositionCommitsAndBeeps) {
  SectionWorld w({question('B', kPlanets)});
  w.script().key("2").key(platform::extended_key(scan::page_down));
  w.script().key(esc()).key("N").key(esc()).key("Y");
  w.section(Section::graded);
  EXPECT_EQ(w.answer(Section::graded, 1).chosen, 2);
  // The page-down wait shows the selection; the next wait follows one beep.
  ASSERT_GE(w.keys.seen.size(), 3u);
  EXPECT_EQ(w.keys.seen[2].beeps - w.keys.seen[1].beeps, 1u);
  // The header still shows position 1, so the refused [PG DN] committed the answer without moving.
  EXPECT_EQ(testing::page_text(w.keys.seen[2].page, 1, 9, 3), "  1");
}

// Option 6 is needed for [PG UP] to work in the graded section, and option 7 is what locks the
// answer. The "2" pressed after coming back would be right, but it must leave the recorded 1 as it
// is.
TEST(ChoiceAnswers, ALockedAnswerStaysLockedWhenComingBack) {
  SectionWorld w({question('B', kPlanets), question('B', kPlanets)});
  w.option(6, true);
  w.option(7, true);
  w.script().key("1").ext(scan::page_down).ext(scan::page_up).key("2").key(esc()).key("Y");
  w.section(Section::graded);
  EXPECT_EQ(w.answer(Section::graded, 1).chosen, 1);
  // Shown again with its verdict and both labels.
  EXPECT_EQ(w.text(w.row_of("1) Venus") - 1, 34, 11), " INCORRECT ");
  const int mercury = w.row_of("2) Mercury");
  EXPECT_EQ(w.attr(mercury, w.col_of(mercury, "2)")), platform::make_attr(15, 3));
}

// Option 6 without option 7 leaves the question open. The right answer "2" is replaced by the
// wrong "1" and the score ends at 0, so an answer that was changed leaves no point behind.
TEST(ChoiceAnswers, ReviewWithoutCorrectAnswersLetsTheAnswerChange) {
  SectionWorld w({question('B', kPlanets)});
  w.option(6, true);
  w.script().key("2").key("1").key(esc()).key("Y");
  w.section(Section::graded);
  EXPECT_EQ(w.answer(Section::graded, 1).chosen, 1);
  EXPECT_EQ(w.run.attempt.running_score, 0);
}

TEST(TypedAnswers, BoxAndTexts) {
  SectionWorld w({question('A', kCapital)});
  w.option(7, true);
  w.script().key(esc()).key("Y");
  w.section(Section::graded);
  // The first entry of seen is the screen before any key, so it shows the empty box. The live
  // console would show the quit prompt by the end of the script.
  const auto& page = w.keys.seen.front().page;
  // The box for the answer just below the separator, its prompt to the left.
  EXPECT_SCREEN(page, R"(
 QUEST.   1 OF   1       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL






       The capital of France is ____.
                   ────────────────────────────────────────
                           ╔════════════════════╗
         Type your answer  ║                    ║
       then press [ENTER]  ╚════════════════════╝









  Score                                                               Press [F5]
     0                                                                   for
 Correct                     [PG DN] = Next     [ESC] = Quit & Grade  calculator)");
  // question_kinds counts from 0 while questions and positions count from 1, so element 0 belongs
  // to question 1.
  EXPECT_EQ(w.run.attempt.question_kinds[0], QuestionKind::typed);
}

// No [ENTER] is pressed: leaving with [PG DN] is enough to store and grade the text. Typed text is
// kept in capitals, so "paris" is stored as "PARIS" and matches the accepted answer "Paris"
// whatever its case.
TEST(TypedAnswers, MovingAwayStoresAndGradesWhatWasTyped) {
  SectionWorld w({question('A', kCapital), question('A', kCapital)});
  w.script().type("paris").key(platform::extended_key(scan::page_down)).key(esc()).key("Y");
  w.section(Section::graded);
  EXPECT_EQ(w.answer(Section::graded, 1).typed, "PARIS");
  EXPECT_EQ(w.answer(Section::graded, 1).correctness, 1);
  EXPECT_EQ(w.run.attempt.running_score, 1);
}

// The dot keeps the stored answer from being an empty string. It matches no accepted answer, so
// the correctness is 0.
TEST(TypedAnswers, EnterOnAnEmptyFieldStoresADot) {
  SectionWorld w({question('A', kCapital)});
  w.script().key("\r").key(esc()).key("Y");
  w.section(Section::graded);
  EXPECT_EQ(w.answer(Section::graded, 1).typed, ".");
  EXPECT_EQ(w.answer(Section::graded, 1).correctness, 0);
}

// "Paree" is the second accepted answer. It counts as correct and stays in the box as typed, in
// capitals, while the line for the correct answer shows PARIS. The "XX" and the second [ENTER]
// arrive after the lock and change nothing.
TEST(TypedAnswers, EnterWithCorrectAnswersShowsAndLocks) {
  SectionWorld w({question('A', kCapital)});
  w.option(7, true);
  w.script().type("Paree").key("\r").type("XX").key("\r").key(esc()).key("Y");
  w.section(Section::graded);
  EXPECT_EQ(w.answer(Section::graded, 1).typed, "PAREE");
  // The verdict in the separator, the correct answer in the box below what
  // was typed; the quit prompt over the legend.
  EXPECT_SCREEN(w.con, R"(
 QUEST.   1 OF   1       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL






       The capital of France is ____.
                   ──────────────  CORRECT  ───────────────
                           ╔════════════════════╗
         Type your answer  ║PAREE               ║
       then press [ENTER]  ╠════════════════════╣
         Correct answer    ║PARIS               ║
                           ╚════════════════════╝







  Score   ╔═════════════════════════════════════════════════════════╗ Press [F5]
     1    ║       Are you sure you want to quit & grade? Y-N        ║    for
 Correct  ╚═════════════════════════════════════════════════════════╝ calculator)");
  // The cursor of the typing field must be switched off once the answer is locked and the section
  // has ended.
  EXPECT_FALSE(w.con.cursor_visible());
}

// The word is typed in two parts with [F1] and [F5] between them. Unless the first two letters and
// the cursor position came through both keys, the parts would not join to "PARIS". The [ENTER]
// after [F1] closes the name field without a change, so the student's name stays the same.
TEST(TypedAnswers, FunctionKeysKeepTheTextAndTheCursor) {
  SectionWorld w({question('A', kCapital), question('A', kCapital)});
  // Option 1 makes the name key available; SectionWorld switches it off by default.
  w.option(1, true);
  w.script().type("pa").ext(scan::f1).key("\r").ext(scan::f5).type("ris").ext(scan::page_down);
  w.script().key(esc()).key("Y");
  w.section(Section::graded);
  EXPECT_EQ(w.answer(Section::graded, 1).typed, "PARIS");
  EXPECT_EQ(w.run.student_name, "SMITH, JO");
}

// The counterpart of leaving with [PG DN]: confirming the quit prompt stores and grades a text for
// which [ENTER] was never pressed.
TEST(TypedAnswers, QuittingStoresTheTypedText) {
  SectionWorld w({question('A', kCapital)});
  w.script().type("paris").key(esc()).key("Y");
  w.section(Section::graded);
  EXPECT_EQ(w.answer(Section::graded, 1).typed, "PARIS");
  EXPECT_EQ(w.run.attempt.running_score, 1);
}

const char* const kAuthors =
    "Match each author with a work. A) Homer \\ The Odyssey B) Virgil \\ The Aeneid "
    "C) Dante \\ The Divine Comedy D) Milton \\ Paradise Lost";

// The key the run will use: formatting once stores the answer order, which
// the run then reuses.
std::string matching_key(SectionWorld& w) {
  // This has to run before the section does, so that the letters the test types belong to the
  // order the student will see.
  auto prepared = prepare_question(w.program, w.run, Section::graded, 1);
  EXPECT_TRUE(prepared.ok());
  // Element 1 holds the right letters in the order of the items on the left. In the layout checked
  // below it is "CADB": Homer goes with C, The Odyssey, Virgil with A, Dante with D and Milton
  // with B.
  return prepared->view.formatted.answer_lines[1];
}

// The 4 passed to question() goes with the four pairs, each worth one point. A full match
// therefore gives a correctness of 4, not 1, and adds 4 to the score.
TEST(TypedAnswers, MatchingThreeOfFourThenAll) {
  SectionWorld w({question('A', kAuthors, 4)});
  w.option(6, true);  // review on, correct answers off: the answer can change
  const std::string key = matching_key(w);
  ASSERT_EQ(key.size(), 4u);
  std::string three_right = key;
  // Choosing between 'A' and 'B' guarantees a letter that differs from the right one. For the key
  // "CADB" the first answer typed is "CADA".
  three_right[3] = key[3] == 'A' ? 'B' : 'A';
  w.script().type(three_right).key("\r");
  // Three points after the first [ENTER], four after the second.
  const std::string left = platform::extended_key(scan::left);
  // The three left keys take the cursor back to the first letter, so the key typed next overwrites
  // the earlier answer instead of adding to it.
  w.script().key(left).key(left).key(left).type(key).key("\r").key(esc()).key("Y");
  w.section(Section::graded);
  EXPECT_EQ(w.answer(Section::graded, 1).correctness, 4);
  EXPECT_EQ(w.run.attempt.running_score, 4);
  // The answer as typed, the letters to match under the box, the points note
  // beside it; without correct answers no verdict.
  const platform::Page& done = w.keys.seen.end()[-2].page;
  // The score panel is missing here because review is on while correct answers are off; the
  // screens above with correct answers on do show it. The expected letters also rely on the answer
  // order coming out the same in each run.
  EXPECT_SCREEN(done, R"(
 QUEST.   1 OF   1       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL


       Match each author with a work.

                      a) Homer   A) The Aeneid

                      b) Virgil  B) Paradise Lost

                      c) Dante   C) The Odyssey

                      d) Milton  D) The Divine Comedy
                   ────────────────────────────────────────
                           ╔════════════════════╗
         Type your answer  ║CADB                ║  Each match scores 1 point.
                           ╚abcd════════════════╝





                                               [HOME] = First         Press [F5]
           [F2] = Jump to    [PG UP] = Before   [END] = Last             for
                             [PG DN] = Next     [ESC] = Quit & Grade  calculator)");
}

// A partly right matching answer keeps its points but counts as incorrect. Correctness carries
// both facts: its size is the number of matches and its sign is negative, so three of four give -3
// while the score still rises by 3.
TEST(TypedAnswers, MatchingPartlyRightIsIncorrect) {
  SectionWorld w({question('A', kAuthors, 4)});
  w.option(7, true);
  const std::string key = matching_key(w);
  std::string three_right = key;
  // This time the first letter is the wrong one, so the three matches are at the end of the
  // answer.
  three_right[0] = key[0] == 'A' ? 'B' : 'A';
  w.script().type(three_right).key("\r").key(esc()).key("Y");
  w.section(Section::graded);
  EXPECT_EQ(w.answer(Section::graded, 1).typed, three_right);
  EXPECT_EQ(w.answer(Section::graded, 1).correctness, -3);
  EXPECT_EQ(w.text(23, 4, 3), "  3");
  // The rows are counted from the prompt line. The separator is two rows above it, past the top of
  // the box, and the correct answer is two rows below it, past the dividing line. Column 29 is the
  // first cell inside the box.
  const int middle = w.row_of("Type your answer");
  EXPECT_EQ(w.text(middle - 2, 34, 11), " INCORRECT ");
  EXPECT_EQ(w.text(middle + 2, 29, 4), key);
}

// Each '@' starts a new line, so the question takes 18 lines. With the separator they fill rows 2
// to 20 and leave no room for the three answers on the same screen.
std::string long_question_text() {
  std::string text = "Line 1";
  for (int i = 2; i <= 18; ++i) text += "@Line " + std::to_string(i);
  return text + " A) Red B) Green C) Blue";
}

TEST(LongQuestion, EighteenLinesAndThreeAnswersTakeTurns) {
  SectionWorld w({question('C', long_question_text())});
  w.option(7, true);
  // The waits run as follows: seen[0] is the question, seen[1] the question again after the
  // ignored "3", seen[2] the answers after TAB, seen[3] the answers with the verdict and seen[4]
  // the question once more.
  w.script().key("3").key("\t").key("3").key("\t").key(esc()).key("Y");
  w.section(Section::graded);
  ASSERT_GE(w.keys.seen.size(), 4u);
  // The question alone, single spaced from row 2.
  const auto& reading = w.keys.seen[0].page;
  EXPECT_SCREEN(reading, R"(
 QUEST.   1 OF   1       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL
       Line 1
        Line 2
        Line 3
        Line 4
        Line 5
        Line 6
        Line 7
        Line 8
        Line 9
        Line 10
        Line 11
        Line 12
        Line 13
        Line 14
        Line 15
        Line 16
        Line 17
        Line 18
                   ────────────────────────────────────────

  Score                 Press TAB to answer question.                 Press [F5]
     0                                                                   for
 Correct                     [PG DN] = Next     [ESC] = Quit & Grade  calculator)");
  // The answers alone; the answer key was ignored while they were not shown.
  // The shorter hint clears what the longer one left on the row.
  const auto& answers = w.keys.seen[2].page;
  EXPECT_SCREEN(answers, R"(
 QUEST.   1 OF   1       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL







                                   1) Red

                                   2) Green

                                   3) Blue








  Score                  Press TAB to read question.                  Press [F5]
     0                                                                   for
 Correct                     [PG DN] = Next     [ESC] = Quit & Grade  calculator)");
  EXPECT_EQ(w.answer(Section::graded, 1).chosen, 3);
  const auto& answered = w.keys.seen[3].page;
  // The answers start on row 9, and on this half there is no separator line, so the verdict stands
  // alone on row 8, just above answer 1.
  EXPECT_EQ(testing::page_text(answered, 8, 34, 11), "  CORRECT  ");
  EXPECT_EQ(testing::page_text(w.keys.seen[4].page, 22, 25, 29), "Press TAB to answer question.");
}

// A long question of three lines whose n answers run from A) to the n-th
// letter in one column: answer A is too wide for two.
std::string long_answer_list(int n, std::string_view note = "") {
  // The question itself takes three lines. It is the number of answer lines that makes the whole
  // too tall for one screen.
  std::string text = "Pick the last one.@Every answer is long.@Read them all.";
  for (int k = 0; k < n; ++k) {
    const char label = static_cast<char>('A' + k);
    text += std::string(" ") + label + ") Choice " + label;
  }
  // The 11 is the length of "A) Choice A", so the extra words go directly behind answer A and
  // before the blank that leads to B.
  text.insert(text.find("A) Choice A") + 11, " of a list of long answers");
  if (!note.empty()) text += std::string(" :: ") + std::string(note);
  return text;
}

// The answer block starts lower or higher with its length, and the verdict needs a free row above
// it. Nineteen answers from row 3 leave row 2 free, but twenty start on row 2, directly under the
// header, so the verdict moves down to the prompt row.
TEST(LongQuestion, EveryAnswerOfSeventeenToTwentyLinesIsShownAndChosen) {
  struct Case {
    int answers;
    int first_row;    // answer A
    int verdict_row;  // the row above A, or the prompt row when none is left
    int verdict_col;
  };
  const Case cases[] = {
      {17, 4, 3, 34},   // rows 4-20 as laid out from 12 - 16 / 2
      {18, 3, 2, 34},   // moved up so that answer R stays on row 20
      {19, 3, 2, 34},   // answer S on row 21, the note row
      {20, 2, 22, 13},  // rows 2-21; the verdict left of the TAB prompt
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    // The last answer is made the correct one, because it is the one that would fall off the
    // screen first. For 17 answers it is 'Q', and the script presses the lower-case "q".
    const char last = static_cast<char>('A' + c.answers - 1);
    SectionWorld w({question(last, long_answer_list(c.answers))});
    w.option(7, true);
    w.script().key("\t").key(std::string(1, static_cast<char>(last + 'a' - 'A'))).key(esc()).key("Y");
    w.section(Section::graded);
    EXPECT_EQ(w.answer(Section::graded, 1).chosen, c.answers);
    EXPECT_EQ(w.answer(Section::graded, 1).correctness, 1);
    ASSERT_GE(w.keys.seen.size(), 3u);
    // seen[1] is the answer half right after TAB, before an answer is given, and seen[2] below is
    // the same half with the verdict on it.
    const auto& shown = w.keys.seen[1].page;
    for (int k = 0; k < c.answers; ++k) {
      const char label = static_cast<char>('A' + k);
      const std::string line =
          std::string(1, label) + ") Choice " + label + (k == 0 ? " of a list of long answers" : "");
      EXPECT_EQ(testing::page_text(shown, c.first_row + k, 21, static_cast<int>(line.size())), line) << label;
    }
    // This hint is 27 characters and the one for the question half is 29. The blank on each side
    // shows that nothing of the longer hint is left.
    EXPECT_EQ(testing::page_text(shown, 22, 25, 29), " Press TAB to read question. ");
    const auto& answered = w.keys.seen[2].page;
    EXPECT_EQ(testing::page_text(answered, c.verdict_row, c.verdict_col, 11), "  CORRECT  ");
    // The verdict took no answer's row and left the prompt whole.
    EXPECT_EQ(testing::page_text(answered, c.first_row + c.answers - 1, 20, 4),
              std::string(" ") + last + ") ");
    EXPECT_EQ(testing::page_text(answered, 22, 25, 29), " Press TAB to read question. ");
  }
}

// Twenty answers occupy rows 2 to 21, and row 21 is where the note normally goes. After the answer
// is given the note is held back so that answer T stays readable, and the next TAB brings it up
// under the question.
TEST(LongQuestion, TwentyAnswerLinesFillTheNoteRowAndTheNoteWaitsForTheQuestion) {
  SectionWorld w({question('T', long_answer_list(20, "T is last."))});
  w.option(7, true);
  w.script().key("\t").key("t").key("\t").key(esc()).key("Y");
  w.section(Section::graded);
  ASSERT_GE(w.keys.seen.size(), 4u);
  EXPECT_SCREEN(w.keys.seen[2].page, R"(
 QUEST.   1 OF   1       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL
                    A) Choice A of a list of long answers
                    B) Choice B
                    C) Choice C
                    D) Choice D
                    E) Choice E
                    F) Choice F
                    G) Choice G
                    H) Choice H
                    I) Choice I
                    J) Choice J
                    K) Choice K
                    L) Choice L
                    M) Choice M
                    N) Choice N
                    O) Choice O
                    P) Choice P
                    Q) Choice Q
                    R) Choice R
                    S) Choice S
                    T) Choice T
  Score       CORRECT    Press TAB to read question.                  Press [F5]
     1                                                                   for
 Correct                     [PG DN] = Next     [ESC] = Quit & Grade  calculator)");
  const platform::testing::Legend colours{{'r', 15, 4}, {'c', 15, 3}, {'w', 15, 1}};
  // Two areas must be cyan: the label of answer T with the blank before it on row 21, and the 11
  // cells of the verdict on row 22.
  EXPECT_COLOURS(w.keys.seen[2].page, colours, R"(




















                   ccc
            ccccccccccc)");
  // Back on the question the note has its row again.
  const auto& question_half = w.keys.seen[3].page;
  // The note is centred around column 40 as elsewhere: its 10 characters start at 40 - 5 = 35.
  EXPECT_EQ(testing::page_text(question_half, 21, 35, 10), "T is last.");
  EXPECT_EQ(testing::page_text(question_half, 22, 25, 29), "Press TAB to answer question.");
}

// In monochrome row 21 carries a line of the frame. The whole row is compared: 20 blanks, the 11
// characters of the answer and 49 blanks make 80, so no piece of the line may be left on either
// side.
TEST(LongQuestion, MonochromeAnswersOnTheNoteRowReplaceItsFrameLine) {
  SectionWorld w({question('T', long_answer_list(20))});
  w.program.shell.colour_display = ColourDisplay::monochrome;
  w.script().key("\t").key(esc()).key("Y");
  w.section(Section::graded);
  ASSERT_GE(w.keys.seen.size(), 2u);
  const std::string row21 = testing::page_text(w.keys.seen[1].page, 21, 1, 80);
  EXPECT_EQ(row21, std::string(20, ' ') + "T) Choice T" + std::string(49, ' '));
}

// With three questions, 0 and 4 are out of range. Asking for position 1 while already there is
// refused with a beep as well, so 3 is the one entry of the table that moves.
TEST(Navigation, JumpOutsideThePositionsBeepsAndStays) {
  struct Case {
    const char* typed;
    int position;
    bool beep;
  };
  const Case cases[] = {{"0", 1, true}, {"4", 1, true}, {"3", 3, false}, {"1", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SectionWorld w({question('A', kPlanets), question('A', kPlanets), question('A', kPlanets)});
    // Review has to be on for [F2] to be offered in the graded section.
    w.option(6, true);
    w.script().key(platform::extended_key(scan::f2)).type(c.typed).key("\r").key(esc()).key("Y");
    w.section(Section::graded);
    // The wait before the last is the one at which [ESC] is pressed. Its beep count does not yet
    // include the beep of the quit prompt, so it is exactly 1 or 0 for the jump itself.
    const auto& before_quit = w.keys.seen[w.keys.seen.size() - 2];
    EXPECT_EQ(testing::page_text(before_quit.page, 1, 9, 3), testing::num3(c.position));
    EXPECT_EQ(before_quit.beeps, c.beep ? 1u : 0u);
    // The jump field is drawn over the legend; the legend must be back after it closes, whether
    // the jump worked or not.
    EXPECT_EQ(testing::page_text(before_quit.page, 23, 12, 14), "[F2] = Jump to");
  }
}

TEST(Navigation, PagingKeysFollowTheLegend) {
  SectionWorld w({question('A', kPlanets), question('A', kPlanets), question('A', kPlanets)});
  // The down arrow is used here instead of [PG DN] and must move on in the same way.
  const std::string up = platform::extended_key(scan::page_up), down = platform::extended_key(scan::down);
  const std::string home = platform::extended_key(scan::home), end = platform::extended_key(scan::end);
  // Review off: only moving on works; the others are refused with a beep.
  w.script().key(down).key(up).key(home).key(end).key(down).key(down).key(esc()).key("Y");
  w.section(Section::graded);
  std::vector<std::string> positions;
  for (const auto& seen : w.keys.seen) positions.push_back(testing::page_text(seen.page, 1, 9, 3));
  // Eight keys give eight waits. The first down key leads to 2, the next three keys are refused
  // there, the second down key leads to 3, and the third is refused because 3 is the last
  // position. The final entry is the screen under the quit prompt.
  EXPECT_EQ(positions, (std::vector<std::string>{"  1", "  2", "  2", "  2", "  2", "  3", "  3", "  3"}));

  // With review on, each of these keys works: [END] goes to 3, [PG UP] to 2 and [HOME] to 1. The
  // second [PG UP] then has nowhere to go.
  SectionWorld r({question('A', kPlanets), question('A', kPlanets), question('A', kPlanets)});
  r.option(6, true);
  r.script().key(end).key(up).key(home).key(up).key(esc()).key("Y");
  r.section(Section::graded);
  positions.clear();
  for (const auto& seen : r.keys.seen) positions.push_back(testing::page_text(seen.page, 1, 9, 3));
  EXPECT_EQ(positions, (std::vector<std::string>{"  1", "  3", "  2", "  1", "  1", "  1"}));
  // The beep count runs from the start, so a value of 1 here also shows that the three moves
  // before it made no sound.
  EXPECT_EQ(r.keys.seen[4].beeps, 1u);  // [PG UP] at position 1
}

// The name typed is longer than "AL", so it covers the old name completely. It is stored in
// capitals and drawn again in the header, still centred.
TEST(Navigation, NameKeyEditsTheNameInTheHeader) {
  SectionWorld w({question('A', kPlanets)});
  w.option(1, true);
  w.run.student_name = "AL";
  w.script().key(platform::extended_key(scan::f1)).type("bob").key("\r").key(esc()).key("Y");
  w.section(Section::graded);
  EXPECT_EQ(w.run.student_name, "BOB");
  // Centred again from column 21: 21 + round(7.5) = 29.
  EXPECT_EQ(w.text(1, 21, 19), "        BOB        ");
  EXPECT_EQ(w.attr(1, 29), platform::make_attr(0, 3));
}

TEST(Navigation, ViewerKeysBeepUntilTheViewersAreThere) {
  SectionWorld w({question('A', "Where is it? [MAP.BMP] A) Here B) There")});
  // The [F3] entry depends on the picture table, on graphics being available and on the question
  // naming a picture. The table lists the name without its extension, while the question and the
  // hook use "MAP.BMP".
  w.run.tables.graphics.has_graphics = true;
  w.run.tables.graphics.names = {"MAP"};
  w.run.graphics_available = true;
  w.script().key(platform::extended_key(scan::f3)).key(platform::extended_key(scan::f5)).key(esc()).key("Y");
  w.section(Section::graded);
  EXPECT_EQ(testing::page_text(w.keys.seen[0].page, 24, 12, 14), "[F3] = Graphic");
  // The counts add up: the first beep answers [F3] and the second [F5], as this run has no viewer
  // hook set. The legend offers [F3] all the same.
  EXPECT_EQ(w.keys.seen[1].beeps, 1u);
  EXPECT_EQ(w.keys.seen[2].beeps, 2u);

  // The counter is declared before the world whose hook refers to it, so it outlives the hook.
  int graphics = 0;
  SectionWorld h({question('A', "Where is it? [MAP.BMP] A) Here B) There")});
  h.run.tables.graphics.has_graphics = true;
  h.run.tables.graphics.names = {"MAP"};
  h.run.graphics_available = true;
  h.run.hooks.show_graphic = [&](Program&, QuizRun&, std::string_view name, const std::vector<int>&) {
    EXPECT_EQ(name, "MAP.BMP");
    ++graphics;
    return std::string{};
  };
  h.script().key(platform::extended_key(scan::f3)).key(esc()).key("Y");
  h.section(Section::graded);
  EXPECT_EQ(graphics, 1);
}

// When the graphics probe found no mode the pictures cannot be shown: no
// [F3] entry, and the key is refused like any other key that is not offered.
TEST(Navigation, NoGraphicKeyWhenGraphicsCannotBeShown) {
  int graphics = 0;
  SectionWorld w({question('A', "Where is it? [MAP.BMP] A) Here B) There")});
  w.run.tables.graphics.has_graphics = true;
  w.run.tables.graphics.names = {"MAP"};
  // Just this setting differs from the run above in which the picture was shown. The hook is still
  // installed, so a count of 0 shows that the key was refused before the viewer was reached.
  w.run.graphics_available = false;
  w.run.hooks.show_graphic = [&](Program&, QuizRun&, std::string_view, const std::vector<int>&) {
    ++graphics;
    return std::string{};
  };
  w.script().key(platform::extended_key(scan::f3)).key(esc()).key("Y");
  w.section(Section::graded);
  EXPECT_EQ(testing::page_text(w.keys.seen[0].page, 24, 12, 17), std::string(17, ' '));
  EXPECT_EQ(w.keys.seen[1].beeps, 1u);
  EXPECT_EQ(graphics, 0);
}

// The prompt depends on what comes next. A survey followed by graded questions offers to begin
// them, while a quiz that is all survey, with 2 of 2 questions, asks about quitting the survey.
// The survey questions are the first ones of the quiz.
TEST(QuitPrompt, TextsOfEachSection) {
  struct Case {
    int questions, survey;
    Section section;
    const char* prompt;
  };
  const Case cases[] = {
      {2, 0, Section::graded, "    Are you sure you want to quit & grade? Y-N"},
      {2, 1, Section::survey, "End survey questions and begin graded questions? Y-N"},
      {2, 2, Section::survey, "   Are you sure you want to quit the survey? Y-N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    std::vector<QuestionRecord> questions;
    questions.reserve(static_cast<std::size_t>(c.questions));
    for (int i = 0; i < c.questions; ++i) questions.push_back(question(i < c.survey ? 'Z' : 'A', kPlanets));
    SectionWorld w(questions, c.survey);
    // An "x" is no answer and leaves the prompt open, "n" closes it, and lower-case "y" is
    // accepted just as "Y" is.
    w.script().key(esc()).key("x").key("n").key(esc()).key("y");
    const SectionResult result = w.section(c.section);
    EXPECT_EQ(result.end, SectionEnd::quit);
    const auto& prompt = w.keys.seen[1].page;
    // The text is read from column 15 in each case; the blanks at the start of the shorter prompts
    // are part of what is drawn and centre them in the box.
    EXPECT_EQ(testing::page_text(prompt, 23, 15, static_cast<int>(std::string(c.prompt).size())), c.prompt);
    EXPECT_EQ(testing::page_text(prompt, 22, 11, 2), "╔═");
    EXPECT_EQ(testing::page_text(w.keys.seen[2].page, 23, 15, static_cast<int>(std::string(c.prompt).size())),
              c.prompt);  // still asking after "x"
    // "n" put the legend back.
    EXPECT_EQ(testing::page_text(w.keys.seen[3].page, 24, 30, 14), "[PG DN] = Next");
  }
}

// The box starts at column 11 and spans the three legend rows. The score on its left and the
// calculator hint on its right must stay readable.
TEST(QuitPrompt, CoversTheLegendOfTheGradedSection) {
  SectionWorld w({question('A', kPlanets), question('A', kPlanets)});
  w.script().key(esc()).key("y");
  w.section(Section::graded);
  EXPECT_SCREEN(w.keys.seen[1].page, R"(
 QUEST.   1 OF   2       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL






       Which planet is closest to the sun?
                   ────────────────────────────────────────
                                 1) Venus

                                 2) Mercury

                                 3) Mars







  Score   ╔═════════════════════════════════════════════════════════╗ Press [F5]
     0    ║       Are you sure you want to quit & grade? Y-N        ║    for
 Correct  ╚═════════════════════════════════════════════════════════╝ calculator)");
}

// The "2" and "paris" would both be right in a graded section, yet correctness and score stay 0.
// Moving back with [PG UP] works although review is off: in the survey the legend offers the keys
// for moving back without option 6.
TEST(SurveySection, NothingIsGradedAndTheLegendSaysBeginQuiz) {
  SectionWorld w({question('B', kPlanets), question('A', kCapital), question('A', kPlanets)}, 2);
  w.option(7, true);
  w.script().key("2").key(platform::extended_key(scan::page_down)).type("paris").key("\r");
  w.script().key(platform::extended_key(scan::page_up)).key(esc()).key("Y");
  w.section(Section::survey);
  EXPECT_EQ(w.answer(Section::survey, 1).chosen, 2);
  EXPECT_EQ(w.answer(Section::survey, 1).correctness, 0);
  EXPECT_EQ(w.answer(Section::survey, 2).typed, "PARIS");
  EXPECT_EQ(w.run.attempt.running_score, 0);
  const auto& first = w.keys.seen[0].page;
  // The legend says [ESC] begins the quiz.
  EXPECT_SCREEN(first, R"(
 QUEST.   1 OF   2       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL






       Which planet is closest to the sun?
                   ────────────────────────────────────────
                                 1) Venus

                                 2) Mercury

                                 3) Mars







  Score                                        [HOME] = First         Press [F5]
     0     [F2] = Jump to    [PG UP] = Before   [END] = Last             for
 Correct                     [PG DN] = Next     [ESC] = Begin quiz    calculator)");
  // No verdict in the survey, but the note.
  const auto& answered = w.keys.seen[1].page;
  EXPECT_SCREEN(answered, R"(
 QUEST.   1 OF   2       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL






       Which planet is closest to the sun?
                   ────────────────────────────────────────
                                 1) Venus

                                 2) Mercury

                                 3) Mars






                               It has no moon.
  Score                                        [HOME] = First         Press [F5]
     0     [F2] = Jump to    [PG UP] = Before   [END] = Last             for
 Correct                     [PG DN] = Next     [ESC] = Begin quiz    calculator)");
}

// '@' is not a usable answer code. The script holds a single key because the section must end as
// soon as it reaches question 2; if it waited for another key, the script would run dry and the
// test would fail.
TEST(SectionEnd, ImproperAnswerCodeEndsTheSection) {
  SectionWorld w({question('A', kPlanets), question('@', "Broken question A) x B) y")});
  w.script().key(platform::extended_key(scan::page_down));
  const SectionResult result = w.section(Section::graded);
  EXPECT_EQ(result.end, SectionEnd::improper_code);
  // The result names the question that could not be used. The graded order here is 1, 2, so its
  // number equals its position.
  EXPECT_EQ(result.question, 2);
  // The first 15 characters are exactly "Broken question", so the check does not depend on what
  // follows it in the text.
  EXPECT_EQ(result.question_text.substr(0, 15), "Broken question");
}

// The answer is put straight into the attempt, so no section has to run first. The frame is drawn
// before the question because the review display fills in the area above the panels. The correct
// answer appears although option 7 is off, and the separator carries no verdict.
TEST(Review, ChoiceQuestionShowsBothLabelsAndTheNote) {
  SectionWorld w({question('B', kPlanets)});
  answer_at(w.run.attempt, Section::graded, 1).chosen = 3;
  draw_section_frame(w.program, w.run, Section::graded, 1);
  auto shown = show_question_for_review(w.program, w.run, 1);
  ASSERT_TRUE(shown.ok());
  EXPECT_SCREEN(w.con, R"(
 QUEST.   1 OF   1       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL






       Which planet is closest to the sun?
                   ────────────────────────────────────────
                                 1) Venus

                                 2) Mercury

                                 3) Mars






                               It has no moon.
  Score                                                               Press [F5]
     0                                                                   for
 Correct                     [PG DN] = Next     [ESC] = Quit & Grade  calculator)");
  // The chosen label red ('r'), the correct one cyan ('C'), the note on
  // brown ('y').
  const platform::testing::Legend colours{{'k', 7, 0},  {'.', 15, 1}, {'c', 0, 3}, {'C', 15, 3},
                                          {'r', 15, 4}, {'m', 15, 5}, {'y', 15, 6}};
  EXPECT_COLOURS(w.con, colours, R"(
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
................................................................................
................................................................................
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
...............................yyyyyyyyyyyyyyy..................................
ccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcccccccccc
ccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcccccccccc
ccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcccccccccc
kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk)");
}

// The box is the one used for answering, but its prompts now read "Your answer" and "Correct
// answer", and the line about [ENTER] is gone. PARIS is the first of the two accepted answers.
TEST(Review, TypedQuestionShowsYourAnswerAndTheCorrectOne) {
  SectionWorld w({question('A', kCapital)});
  answer_at(w.run.attempt, Section::graded, 1).typed = "LYON";
  draw_section_frame(w.program, w.run, Section::graded, 1);
  ASSERT_TRUE(show_question_for_review(w.program, w.run, 1).ok());
  EXPECT_SCREEN(w.con, R"(
 QUEST.   1 OF   1       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL






       The capital of France is ____.
                   ────────────────────────────────────────
                           ╔════════════════════╗
            Your answer    ║LYON                ║
                           ╠════════════════════╣
            Correct answer ║PARIS               ║
                           ╚════════════════════╝







  Score                                                               Press [F5]
     0                                                                   for
 Correct                     [PG DN] = Next     [ESC] = Quit & Grade  calculator)");
}

// Row 21 in black and white is the line above the bottom panels: in the
// review its right junction stands where the review's panel begins, not
// where the question screen's did; in colour the row stays blank there.
TEST(Review, NoteRowJunctionsMatchTheReviewPanels) {
  // Two columns are compared: 66, where the panel of the review begins, and 70, where the line
  // must run on without a junction.
  struct Case {
    ColourDisplay display;
    const char* at_66;
    const char* at_70;
  };
  const Case cases[] = {{ColourDisplay::monochrome, "╦", "═"}, {ColourDisplay::colour, " ", " "}};
  for (const Case& c : cases) {
    SectionWorld w({question('B', kPlanets)});
    w.program.shell.colour_display = c.display;
    // Answer 3 is wrong for code 'B', which gives the review a question to show. The single [ESC]
    // then ends it.
    answer_at(w.run.attempt, Section::graded, 1).chosen = 3;
    w.script().key(esc());
    review_wrong_answers(w.program, c.display, w.run);
    // On the question screen "Correct" is on row 24 and row 23 holds the number. Finding the word
    // on row 23 shows that the review's own panels are up before the junctions are checked.
    EXPECT_EQ(w.text(23, 3, 7), "Correct");
    EXPECT_EQ(w.text(21, 66, 1), c.at_66) << is_colour(c.display);
    EXPECT_EQ(w.text(21, 70, 1), c.at_70) << is_colour(c.display);
  }
}

// The review of a long question begins with the question half, and each toggle redraws the other
// half from what the first call returned, so that result has to be kept between the calls.
TEST(Review, LongQuestionTogglesWithTab) {
  SectionWorld w({question('C', long_question_text())});
  answer_at(w.run.attempt, Section::graded, 1).chosen = 1;
  auto shown = show_question_for_review(w.program, w.run, 1);
  ASSERT_TRUE(shown.ok());
  EXPECT_TRUE(shown->long_question);
  EXPECT_EQ(w.text(22, 25, 29), "Press TAB to answer question.");
  toggle_review_half(w.program, w.run, *shown);
  // The hint for reading is two characters shorter and so starts one column further right than the
  // one for answering.
  EXPECT_EQ(w.text(22, 26, 27), "Press TAB to read question.");
  // The three answers are on rows 9, 11 and 13. The chosen first answer is red and the correct
  // third one cyan, the same colours as in a review that fits on one screen.
  EXPECT_EQ(w.attr(9, w.col_of(9, "1)")), platform::make_attr(15, 4));    // chosen
  EXPECT_EQ(w.attr(13, w.col_of(13, "3)")), platform::make_attr(15, 3));  // correct
}

}  // namespace
}  // namespace velmar::quiz
