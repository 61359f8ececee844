// The time limits during the graded section: the announcement, the
// time-limit line with its warnings and forced end, and the per-question
// countdown with what its expiry allows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen_golden.h"
#include "quiz/time_limit_screen.h"
#include "section_fixture.h"

namespace velmar::quiz {
namespace {

namespace scan = platform::scan;
using testing::esc;
using testing::page_text;
using testing::question;
using testing::SectionWorld;

// The correct letter is given separately to question(), so one text serves tests with 'B' and with
// 'A'. Letter B is shown, and keyed, as 2.
const char* const kPlanets = "Which planet is closest to the sun? A) Venus B) Mercury C) Mars";
// The part after FITB is the answer to be typed: the student gets an input field instead of the
// choices, and the correct answer is shown as PARIS.
const char* const kCapital = "The capital of France is ____. A) Paris FITB Paris";

// The screen noted at the first wait at or after time t.
const platform::WatchingKeyboard::Wait& seen_at(const SectionWorld& w, double t) {
  // Times are absolute clock seconds, so callers pass start plus an offset. The waits are in time
  // order and the first match wins: 29.5 seconds after the start picks the wait at about 30. The
  // test clock counts on past midnight, so no wrap has to be handled here.
  for (const auto& seen : w.keys.seen) {
    if (seen.time >= t) return seen;
  }
  // With no wait that late, the last one stands in, so at least one wait must have been noted. The
  // reference points into w.keys.seen; take it once the screen or section under test has returned.
  return w.keys.seen.back();
}

TEST(TimeLimitScreen, WaitsForF6) {
  SectionWorld w({question('A', kPlanets)});
  w.script().key("x").ext(scan::f5).key("\r").ext(scan::f6).key("never read");
  show_time_limit_screen(w.con, w.keys, ColourDisplay::colour, 10);
  // One wait each for x, [F5], [ENTER] and [F6]. The first three must leave the screen up, and a
  // fifth wait would mean that a key after [F6] was taken from the quiz itself.
  EXPECT_EQ(w.keys.seen.size(), 4u);
  EXPECT_SCREEN(w.con, R"(

                    ╔════════════════════════════════════╗ ▄
                    ║ █▀▀▀▀▀█  ▀▀▀█▀▀▀  █▀▀▀▀▀█  █▀▀▀▀▀█ ║ █
                    ║ █           █     █     █  █     █ ║ █
                    ║ ▀▀▀▀▀▀█     █     █     █  █▀▀▀▀▀▀ ║ █
                    ║ ▄     █     █     █     █  █       ║ █
                    ║ ▀▀▀▀▀▀▀     ▀     ▀▀▀▀▀▀▀  ▀       ║ █
                    ╚════════════════════════════════════╝ █
                    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀

       ╔══════════════════════════════════════════════════════════════╗ ▄
       ║          This quiz has a time limit of  10 minutes.          ║ █
       ║                                                              ║ █
       ║        Once you leave this screen your time will begin.      ║ █
       ║                                                              ║ █
       ║           Do not begin this quiz until instructed.           ║ █
       ║                                                              ║ █
       ║           If you have any questions, ask them now.           ║ █
       ║                                                              ║ █
       ║  You will receive a warning beep at the 5 and 1 minute mark. ║ █
       ║                                                              ║ █
       ║                  To begin quiz, press [F6].                  ║ █
       ╚══════════════════════════════════════════════════════════════╝ █
       ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // The block letters in red, the notes in blue: 'r' white, 'R' dark grey
  // and '4' black on red, 'b', 'B' and '1' on blue, '.' and 'W' on white.
  const platform::testing::Legend colours{{'B', 8, 1},  {'b', 15, 1}, {'4', 0, 4}, {'R', 8, 4},
                                          {'r', 15, 4}, {'.', 0, 7},  {'W', 8, 7}};
  // Blank cells have colours too, which the comparison of characters cannot tell apart. Beside
  // each centred note they keep dark grey on blue, and only the note's own width is white on blue.
  EXPECT_COLOURS(w.con, colours, R"(
................................................................................
...................4rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr4W....................
...................RrRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRrRR....................
...................RrRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRrRR....................
...................RrRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRrRR....................
...................RrRrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRrRR....................
...................RrRrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRrRR....................
...................RrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRR....................
....................WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW....................
................................................................................
......bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbW.......
......BbBBBBBBBBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBBBBbBB.......
......BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB.......
......BbBBBBBBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBbBB.......
......BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB.......
......BbBBBBBBBBBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBBBBBbBB.......
......BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB.......
......BbBBBBBBBBBBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBBBBBbBB.......
......BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB.......
......BbBBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBbBB.......
......BbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbBB.......
......BbBBBBBBBBBBBBBBBBBBbbbbbbbbbbbbbbbbbbbbbbbbbbBBBBBBBBBBBBBBBBBBbBB.......
......BbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBB.......
.......WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.......
................................................................................)");
}

// Nothing follows "paris" in the script, not even [ENTER], so only the clock can end this section.
TEST(QuizClock, OneMinuteQuizWarnsThenEndsAndGradesTheTypedAnswer) {
  SectionWorld w({question('A', kCapital)});
  // Option 11 is the limit for the whole quiz in minutes.
  w.option_number(11, 1);
  w.script().ext(scan::f6).type("paris");
  // This call uses up the scripted [F6], so the start time and the beep count are taken after it:
  // neither the wait on the announcement nor its beeps count.
  start_quiz_timing(w.program, w.run);
  const double start = w.clock.now();
  const auto beeps = w.con.beep_count();
  const SectionResult result = w.section(Section::graded);

  EXPECT_EQ(result.end, SectionEnd::time_up);
  EXPECT_NEAR(w.clock.now() - start, 60.0, 0.6);
  EXPECT_EQ(w.con.beep_count() - beeps, 3u);
  // The unconfirmed text is stored in upper case when the time ends and is graded like a confirmed
  // one, which gives the one point below.
  EXPECT_EQ(w.answer(Section::graded, 1).typed, "PARIS");
  EXPECT_EQ(w.run.attempt.running_score, 1);
  // The waits step through the seconds; no spinning.
  EXPECT_LT(w.keys.seen.size(), 100u);

  // The last minute starts at once: three beeps and the seconds left.
  const auto& first = seen_at(w, start + 0.9);
  // The wait picked is the one about 1 second in: 60 - 1 = 59.
  EXPECT_EQ(page_text(first.page, 25, 1, 50), "(Start) Time limit. You have less than  59 SECONDS");
  EXPECT_EQ(first.beeps - beeps, 3u);
  // After 30 seconds the bar is half dark.
  const auto& half = seen_at(w, start + 29.5);
  EXPECT_EQ(page_text(half.page, 25, 40, 11), " 30 SECONDS");
  // The page is indexed from 0, so these two cells are columns 40 and 41 of row 25. Half of the
  // bar's 79 cells is 39.5, and the edge between dark and light lies after column 40.
  EXPECT_EQ(half.page[24][39].attr, platform::make_attr(15, 0));
  EXPECT_EQ(half.page[24][40].attr, platform::make_attr(15, 7));
  EXPECT_EQ(half.beeps - beeps, 3u);
}

TEST(QuizClock, TenMinuteQuizEndsTenMinutesLaterAlsoOverMidnight) {
  // 9:00 is the plain case. From 23:59 the day changes one minute into the quiz, so a limit worked
  // out from the bare time of day would end at the wrong moment.
  for (double start_time : {9 * 3600.0, 23 * 3600.0 + 59 * 60.0}) {
    SCOPED_TRACE(start_time);
    SectionWorld w({question('A', kPlanets)}, 0, start_time);
    w.option_number(11, 10);
    w.script().ext(scan::f6);
    start_quiz_timing(w.program, w.run);
    const double start = w.clock.now();
    const auto beeps = w.con.beep_count();
    EXPECT_EQ(w.section(Section::graded).end, SectionEnd::time_up);
    EXPECT_NEAR(w.clock.now() - start, 600.0, 0.6);
    EXPECT_EQ(w.con.beep_count() - beeps, 5u);  // two at 4 minutes, three at the last
    // With 299 seconds left: less than 5 minutes, and the two beeps sounded.
    const auto& at299 = seen_at(w, start + 301.0);
    // The line says "less than", so minutes are rounded up: 299 seconds are 4 whole minutes and a
    // bit, shown as 5.
    EXPECT_EQ(page_text(at299.page, 25, 40, 3), "  5");
    EXPECT_EQ(at299.beeps - beeps, 2u);
    // Two seconds earlier about 301 seconds are left, just over 5 minutes, and the line still
    // shows 6.
    EXPECT_EQ(page_text(seen_at(w, start + 299.0).page, 25, 40, 3), "  6");
  }
}

// While the student sits on a question the program sleeps until the next
// whole second at the most, and draws again only when the line changes.
TEST(QuizClock, WaitsLastToTheNextSecondAndDrawOnlyChanges) {
  SectionWorld w({question('A', kPlanets)});
  w.option_number(11, 10);
  // The 30 seconds before Esc pass without a key, so the waits in between are caused by the clock
  // alone. Y then confirms the quit prompt.
  w.script().ext(scan::f6).after(30).key(esc()).key("Y");
  start_quiz_timing(w.program, w.run);
  // Index of the section's first wait; those of the announcement screen come before it and are
  // left out.
  const std::size_t first = w.keys.seen.size();
  w.section(Section::graded);
  const auto& seen = w.keys.seen;
  // Without enough waits the loops below would pass without having compared anything.
  ASSERT_GT(seen.size(), first + 2);
  EXPECT_LE(seen.size() - first, 35u);  // about one wait per second
  for (std::size_t i = first; i < seen.size(); ++i) {
    SCOPED_TRACE(seen[i].time);
    // A wait of zero seconds would be polling.
    ASSERT_GT(seen[i].seconds, 0.0);
    // A wait begun at 32400.4 has to last at least 0.6 seconds, up to 32401. The small allowance
    // is for floating-point rounding.
    EXPECT_GE(seen[i].time + seen[i].seconds, std::floor(seen[i].time) + 1.0 - 1e-6);
    if (i > first && seen[i].page == seen[i - 1].page) {
      // The same picture under a new generation would mean that it was drawn again for nothing.
      EXPECT_EQ(seen[i].generation, seen[i - 1].generation);
    }
  }
  // The bar grows by one cell every 600 / 79 seconds: four times in 30.
  int changes = 0;
  for (std::size_t i = first + 1; i < seen.size(); ++i) changes += seen[i].page != seen[i - 1].page;
  // 30 seconds at about 7.6 per cell make 3 or 4 steps, and the quit prompt changes the page once
  // more; the bounds leave room for where the first step falls.
  EXPECT_GE(changes, 3);
  EXPECT_LE(changes, 6);
}

// Row 25 and the countdown are drawn elsewhere on the screen; the cursor
// stays where the answer is typed.
TEST(QuizClock, CursorStaysInTheTypedAnswerWhileTheClocksRun) {
  SectionWorld w({question('A', kCapital)});
  // Option 10 is the countdown for each question in seconds. The scripted pauses add up to 7
  // seconds, so neither this nor the 5 minutes runs out.
  w.option_number(10, 30);
  w.option_number(11, 5);
  w.script().ext(scan::f6).type("pa").after(4).type("r").after(3).key(esc()).key("Y");
  start_quiz_timing(w.program, w.run);
  const double start = w.clock.now();
  w.section(Section::graded);
  const int row = w.row_of("Type your answer");
  // row_of() gives 0 for text that is not on the screen.
  ASSERT_GT(row, 0);
  int looked = 0;
  for (const auto& seen : w.keys.seen) {
    // Skips the first half second, while the first keys are handled, and the quit prompt,
    // recognised by columns 15 to 24 of its row.
    if (seen.time < start + 0.5 || page_text(seen.page, 23, 15, 10) == "    Are yo") continue;
    SCOPED_TRACE(seen.time);
    ++looked;
    EXPECT_EQ(seen.cursor_row, row);
    const std::string typed = page_text(seen.page, row, 29, 20);
    // The field starts at column 29 and the first blank follows the typed text: "PA" puts the
    // cursor at 31, "PAR" at 32.
    EXPECT_EQ(seen.cursor_col, 29 + static_cast<int>(typed.find(' ')));
    EXPECT_TRUE(seen.cursor_visible);
  }
  // Makes sure the loop did not skip nearly everything; 7 seconds give about one wait each.
  EXPECT_GT(looked, 4);
}

TEST(QuizClock, TimeRunningOutWhileTheNameIsEdited) {
  SectionWorld w({question('B', kPlanets)});
  w.option(1, true);
  w.option_number(11, 1);
  // [F1] opens the name field, and the "X" is left there without [ENTER].
  w.script().ext(scan::f6).key("2").ext(scan::f1).type("X");
  start_quiz_timing(w.program, w.run);
  const double start = w.clock.now();
  EXPECT_EQ(w.section(Section::graded).end, SectionEnd::time_up);
  // An edit that the time limit cuts short is dropped, and the old name stays.
  EXPECT_EQ(w.run.student_name, "SMITH, JO");
  // Meanwhile the field's waits went from second to second, with its cursor
  // after the "X" in the header and the line on row 25 counting down.
  std::size_t in_field = 0;
  for (const auto& seen : w.keys.seen) {
    if (seen.time < start + 1.0) continue;
    SCOPED_TRACE(seen.time);
    ++in_field;
    EXPECT_GE(seen.time + seen.seconds, std::floor(seen.time) + 1.0 - 1e-6);
    EXPECT_EQ(seen.cursor_row, 1);
    EXPECT_EQ(seen.cursor_col, 22);
    EXPECT_TRUE(seen.cursor_visible);
  }
  // One wait a second for the minute, less the first second skipped above. Far more would mean
  // that the field polls, far fewer that the clock stands still while it is open.
  EXPECT_GE(in_field, 55u);
  EXPECT_LE(in_field, 62u);
  // The wait picked is the one at about 31 seconds: 60 - 31 = 29.
  EXPECT_EQ(page_text(seen_at(w, start + 30.5).page, 25, 40, 11), " 29 SECONDS");
}

TEST(QuestionCountdown, ExpiryMarksTheCorrectAnswerAndOnlyMovingOnIsLeft) {
  // The second start is 2 seconds before midnight, so the 5-second countdown runs across the
  // change of day.
  for (double start_time : {9 * 3600.0, 86400.0 - 2.0}) {
    SCOPED_TRACE(start_time);
    SectionWorld w({question('B', kPlanets), question('A', kPlanets)}, 0, start_time);
    w.option(7, true);
    w.option_number(10, 5);
    // The keys come at 7 seconds, 2 after the expiry: the answer key has to be ignored, while [PG
    // DN] and Esc still work.
    w.script().after(7).key("1").ext(scan::page_down).key(esc()).key("Y");
    const double start = w.clock.now();
    w.section(Section::graded);

    // 5 - 2 = 3 seconds are left, the number in the panel below.
    const auto& counting = seen_at(w, start + 2.0);
    // The countdown in the bottom right panel, the calculator key moved into
    // the legend.
    EXPECT_SCREEN(counting.page, R"(
 QUEST.   1 OF   2       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL






       Which planet is closest to the sun?
                   ────────────────────────────────────────
                                 1) Venus

                                 2) Mercury

                                 3) Mars







  Score                                          [F5] = Calculator       Time
     0                                                                     3
 Correct                     [PG DN] = Next     [ESC] = Quit & Grade    seconds)");
    EXPECT_EQ(counting.page[22][71].attr, platform::make_attr(0, 3));

    const auto& expired = seen_at(w, start + 5.0);
    // The verdict, and the correct answer marked.
    EXPECT_SCREEN(expired.page, R"(
 QUEST.   1 OF   2       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL






       Which planet is closest to the sun?
                   ────────────── INCORRECT ───────────────
                                 1) Venus

                                 2) Mercury

                                 3) Mars







  Score                                          [F5] = Calculator       Time
     0                                                                 has run
 Correct                     [PG DN] = Next     [ESC] = Quit & Grade     out!)");
    // row_of() is not given the noted page, but both questions have the same text, so the row fits
    // either. Rows and columns count from 1 and the page from 0, hence the - 1 in the lookup.
    const int mercury = w.row_of("2) Mercury");
    EXPECT_EQ(expired.page[mercury - 1][testing::page_col(expired.page, mercury, "2)") - 1].attr,
              platform::make_attr(15, 3));
    // The answer key after the expiry was ignored; [PG DN] moved on and
    // the next question has its own countdown.
    EXPECT_EQ(w.answer(Section::graded, 1).chosen, 0);
    // Just after the keys at 7 seconds the second question is up, and its countdown starts at the
    // full 5.
    const auto& next = seen_at(w, start + 7.01);
    EXPECT_EQ(page_text(next.page, 1, 9, 3), "  2");
    EXPECT_EQ(page_text(next.page, 23, 72, 7), "    5  ");
  }
}

TEST(QuestionCountdown, TypedAnswerIsStoredAtExpiryAndTheLastPositionKeepsOnlyQuitting) {
  SectionWorld w({question('A', kCapital)});
  w.option(7, true);
  w.option_number(10, 5);
  // "par" is typed at once; "is" comes 3 seconds after the expiry and must not complete the answer
  // to "paris".
  w.script().type("par").after(8).type("is").ext(scan::page_down).key(esc()).key("Y");
  w.section(Section::graded);
  EXPECT_EQ(w.answer(Section::graded, 1).typed, "PAR");
  EXPECT_EQ(w.answer(Section::graded, 1).correctness, 0);
  // What was typed is graded and the correct answer shown below it.
  EXPECT_SCREEN(w.con, R"(
 QUEST.   1 OF   1       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL






       The capital of France is ____.
                   ────────────── INCORRECT ───────────────
                           ╔════════════════════╗
         Type your answer  ║PAR                 ║
       then press [ENTER]  ╠════════════════════╣
         Correct answer    ║PARIS               ║
                           ╚════════════════════╝







  Score   ╔═════════════════════════════════════════════════════════╗    Time
     0    ║       Are you sure you want to quit & grade? Y-N        ║  has run
 Correct  ╚═════════════════════════════════════════════════════════╝    out!)");
  // [PG DN] on the last position after the expiry: no move, no beep; the
  // only beep is the quit prompt's.
  const auto& before_quit = w.keys.seen[w.keys.seen.size() - 2];
  // One second after the 5-second countdown ended. The wait compared with it is the last but one,
  // which received Esc, so "is" and [PG DN] both lie between the two beep counts.
  const auto& after_expiry = seen_at(w, w.keys.seen.front().time + 6.0);
  EXPECT_EQ(page_text(after_expiry.page, 23, 72, 7), "has run");
  EXPECT_EQ(before_quit.beeps, after_expiry.beeps);
}

TEST(QuestionCountdown, RunsOutWhileALongQuestionIsRead) {
  // "@" starts a new line. With 18 lines the question is shown first by itself, and the choices
  // wait for TAB.
  std::string text = "Line 1";
  for (int i = 2; i <= 18; ++i) text += "@Line " + std::to_string(i);
  SectionWorld w({question('C', text + " A) Red B) Green C) Blue")});
  w.option_number(10, 3);
  // TAB comes 2 seconds after the 3-second countdown has run out.
  w.script().after(5).key("\t").key(esc()).key("Y");
  w.section(Section::graded);
  // The last wait is the quit prompt's, so this is the one after TAB. The request to press TAB is
  // still there: after the expiry the key no longer opens the choices.
  const auto& after_tab = w.keys.seen[w.keys.seen.size() - 2];
  EXPECT_EQ(page_text(after_tab.page, 22, 25, 29), "Press TAB to answer question.");
  EXPECT_EQ(page_text(after_tab.page, 23, 72, 7), "has run");
}

TEST(QuestionCountdown, NotShownWithReview) {
  SectionWorld w({question('A', kPlanets)});
  w.option(6, true);
  w.option_number(10, 5);
  // Twice the 5 seconds of option 10, so a countdown that ran in spite of option 6 would have
  // expired by now.
  w.script().after(10).key(esc()).key("Y");
  w.section(Section::graded);
  // The calculator key keeps its place in the bottom right panel, which the countdown would
  // otherwise take.
  EXPECT_EQ(w.text(22, 71, 10), "Press [F5]");
  // Neither the running nor the expired form of the countdown may be on the screen.
  EXPECT_EQ(w.row_of("seconds"), 0);
  EXPECT_EQ(w.row_of("has run"), 0);
}

TEST(QuestionCountdown, CalculatorEntryMovesIntoTheLegend) {
  SectionWorld w({question('A', kPlanets)});
  w.option_number(10, 30);
  w.script().key(esc()).key("Y");
  w.section(Section::graded);
  // The first wait is used because the quit prompt comes up after it.
  EXPECT_EQ(page_text(w.keys.seen.front().page, 22, 50, 17), "[F5] = Calculator");
}

}  // namespace
}  // namespace velmar::quiz
