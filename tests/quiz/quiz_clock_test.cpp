/*
 * Checks two countdowns, one for a whole quiz and one for a single question, by feeding them
 * invented times of day in seconds since midnight. Both are stateful: a clock is started or set
 * first, and later readings build on earlier ones, so the steps of a test have to run in order.
 * The hard cases are the return to zero at midnight, which must count as time passing, and a clock
 * set back by an hour, which must not.
 */
#include "quiz/quiz_clock.h"

#include <gtest/gtest.h>

namespace velmar::quiz {
namespace {

constexpr double kMidnight = 86400.0;

// Characters 40-42 (the number) and 40-50 (number and unit) of the line.
std::string number_of(const std::string& line) { return line.substr(39, 3); }
// Both units have seven letters, so minutes and seconds fill the same 11 columns and the line
// stays 80 long.
std::string unit_of(const std::string& line) { return line.substr(39, 11); }

TEST(QuizClock, FrameLineShowsTheFullMinutes) {
  ASSERT_EQ(kTimeLimitLine.size(), 80u);
  const QuizClock clock = start_quiz_clock(10, 1000.0);
  EXPECT_EQ(frame_time_limit_line(clock),
            "(Start) Time limit. You have less than  10 minutes to complete this quiz. (Stop)");
}

// Times are rounded to whole seconds before subtracting: 159.4 counts as 159 and leaves 1, while
// 159.6 counts as 160 and leaves 0.
TEST(QuizClock, OneMinuteQuizCountsSecondsAfterThreeBeeps) {
  QuizClock clock = start_quiz_clock(1, 100.4);  // starts at 100
  struct Step {
    double now;
    int remaining;
    int beeps;
    const char* unit;
  };
  const Step steps[] = {
      {100.45, 60, 0, "  2 minutes"},  // a full minute left: less than 2
      {101.0, 59, 3, " 59 SECONDS"},   // into the last minute
      {102.0, 58, 0, " 58 SECONDS"},  {150.6, 9, 0, "  9 SECONDS"},
      {159.4, 1, 0, "  1 SECONDS"},   {159.6, 0, 0, "  0 SECONDS"},  // R < 1: the caller ends the section
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.now);
    const QuizClockUpdate u = update_quiz_clock(clock, s.now);
    EXPECT_EQ(u.remaining, s.remaining);
    EXPECT_EQ(u.beeps, s.beeps);
    EXPECT_EQ(unit_of(u.text), s.unit);
    EXPECT_EQ(u.text.size(), 80u);
  }
}

// The number shown is the whole minutes left plus one, as the line says "less than": 240 seconds
// give 5 and 239 give 4. Beeps sound once, on the first update below a threshold, so the update at
// 298 is silent.
TEST(QuizClock, WarnsTwiceWhenFourWholeMinutesAreLeft) {
  QuizClock clock = start_quiz_clock(5, 1000.0);
  struct Step {
    double now;
    int remaining;
    int beeps;
    const char* number;
  };
  const Step steps[] = {
      {1000.0, 300, 0, "  6"}, {1001.0, 299, 2, "  5"},  // less than 5 minutes, two beeps
      {1002.0, 298, 0, "  5"}, {1060.0, 240, 0, "  5"}, {1061.0, 239, 0, "  4"},
      {1240.0, 60, 0, "  2"},  {1241.0, 59, 3, " 59"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.now);
    const QuizClockUpdate u = update_quiz_clock(clock, s.now);
    EXPECT_EQ(u.remaining, s.remaining);
    EXPECT_EQ(u.beeps, s.beeps);
    EXPECT_EQ(number_of(u.text), s.number);
  }
}

// The expected lengths are 80 * elapsed / 600 rounded down and kept within 1 to 80: 599 seconds
// give 79.87 and so 79, and running over does not lengthen the bar.
TEST(QuizClock, DarkBarGrowsFromTheLeft) {
  const std::pair<double, int> cases[] = {{0, 1}, {300, 40}, {599, 79}, {600, 80}, {900, 80}};
  for (const auto& [elapsed, bar] : cases) {
    QuizClock clock = start_quiz_clock(10, 5000.0);
    EXPECT_EQ(update_quiz_clock(clock, 5000.0 + elapsed).bar_length, bar) << elapsed;
  }
}

TEST(QuizClock, StartedAt2359WithTenMinutesEndsTenMinutesLater) {
  QuizClock clock = start_quiz_clock(10, kMidnight - 60);  // 23:59:00
  struct Step {
    double now;
    int remaining;
  };
  const Step steps[] = {
      {kMidnight - 30, 570}, {kMidnight - 0.4, 540}, {0.4, 540}, {30.0, 510}, {539.4, 1}, {540.0, 0},
  };
  for (const Step& s : steps) EXPECT_EQ(update_quiz_clock(clock, s.now).remaining, s.remaining) << s.now;
}

// The time between the last update before midnight and midnight still
// counts, e.g. while a document was being read.
TEST(QuizClock, MidnightBetweenSparseUpdatesLosesNoTime) {
  QuizClock clock = start_quiz_clock(10, kMidnight - 180);              // 23:57
  EXPECT_EQ(update_quiz_clock(clock, kMidnight - 120).remaining, 540);  // 23:58
  // 180 seconds before midnight and 300 after it make 480 of 600. Counting only from zero after
  // the change of day would lose the last 120 seconds before it and leave 240.
  EXPECT_EQ(update_quiz_clock(clock, 300.0).remaining, 120);            // 00:05
}

// Summer time ends: 03:00 becomes 02:00. The clock neither runs out nor
// gives the hour back.
TEST(QuizClock, ClockSetBackCarriesOn) {
  QuizClock clock = start_quiz_clock(30, 3 * 3600.0 - 600);  // 02:50
  EXPECT_EQ(update_quiz_clock(clock, 3 * 3600.0 - 1).remaining, 1801 - 600);
  // Taking this backward step for midnight would add 82801 seconds and end the quiz at once. The
  // remaining time is held at 1201 instead, and counting resumes from the new time.
  EXPECT_EQ(update_quiz_clock(clock, 2 * 3600.0).remaining, 1801 - 600);
  EXPECT_EQ(update_quiz_clock(clock, 2 * 3600.0 + 60).remaining, 1801 - 660);
}

TEST(QuestionClock, SetOnArrivalAtANewPositionOnly) {
  QuestionClock clock;
  EXPECT_TRUE(time_question(clock, 1, 100.0, 30));
  EXPECT_FALSE(time_question(clock, 1, 110.0, 30));  // still the same question
  EXPECT_EQ(question_seconds_shown(clock, 110.0), 20);
  EXPECT_TRUE(time_question(clock, 2, 110.0, 30));
  EXPECT_EQ(question_seconds_shown(clock, 110.0), 30);
  EXPECT_TRUE(time_question(clock, 1, 120.0, 30));  // back again: a new countdown
  // Part seconds are dropped here, not rounded as in the quiz clock: 29.5 left shows 29.
  EXPECT_EQ(question_seconds_shown(clock, 120.5), 29);
}

// Expiry goes with a shown 0: 1.0 second left still shows 1, and 0.9 shows 0 and has expired. Long
// overruns stay at 0 and do not go negative.
TEST(QuestionClock, ExpiresBelowOneSecondAlsoAcrossMidnight) {
  struct Case {
    double set_at;
    double now;
    int shown;
    bool expired;
  };
  const Case cases[] = {
      {1000.0, 1028.9, 1, false},
      {1000.0, 1029.0, 1, false},
      {1000.0, 1029.1, 0, true},
      {1000.0, 1100.0, 0, true},
      {kMidnight - 10, kMidnight - 1, 21, false},
      {kMidnight - 10, 5.0, 15, false},
      {kMidnight - 10, 18.9, 1, false},
      {kMidnight - 10, 19.5, 0, true},
      {kMidnight - 10, 3000.0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.set_at << " -> " << c.now);
    QuestionClock clock;
    time_question(clock, 1, c.set_at, 30);
    EXPECT_EQ(question_seconds_shown(clock, c.now), c.shown);
    EXPECT_EQ(question_expired(clock, c.now), c.expired);
  }
}

TEST(QuestionClock, ClockSetBackCarriesOn) {
  QuestionClock clock;
  time_question(clock, 1, 3 * 3600.0 - 10, 30);  // 02:59:50
  EXPECT_EQ(question_seconds_shown(clock, 3 * 3600.0 - 1), 21);
  EXPECT_EQ(question_seconds_shown(clock, 2 * 3600.0), 21);  // now 02:00:00
  // The reading at 02:00:00 is the new base, so 21 - 20.5 leaves half a second, which counts as
  // expired.
  EXPECT_EQ(question_seconds_shown(clock, 2 * 3600.0 + 20.5), 0);
  EXPECT_TRUE(question_expired(clock, 2 * 3600.0 + 20.5));
}

}  // namespace
}  // namespace velmar::quiz
