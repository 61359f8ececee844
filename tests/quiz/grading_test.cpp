#include "quiz/grading.h"
#include "quiz_files/score_file.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace velmar::quiz {
namespace {

TEST(EvaluateChoice, ScoreFollowsChangedAnswersBothWays) {
  struct Step {
    int chosen;
    bool correct;
    int score;
    int correctness;
  };
  // Correct letter "B": displayed answer 2.
  const Step steps[] = {
      {2, true, 1, 1},                     // right: one point
      {2, true, 1, 1},                     // the same again earns nothing more
      {3, false, 0, 0},                    // changed to wrong: the point goes back
      {1, false, 0, 0},                    // wrong to wrong: never below where it started
      {2, true, 1, 1},  {0, false, 0, 0},  // unanswered again
  };
  // One answer and one score go through all the steps, so every row builds on the one before. The
  // stored correctness shows whether a point was already given.
  PositionAnswer answer;
  int score = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.chosen);
    EXPECT_EQ(evaluate_choice(answer, score, s.chosen, 'B'), s.correct);
    EXPECT_EQ(answer.chosen, s.chosen);
    EXPECT_EQ(score, s.score);
    EXPECT_EQ(answer.correctness, s.correctness);
  }
}

TEST(EvaluateChoice, SurveyCodeIsNeverCorrect) {
  PositionAnswer answer;
  int score = 0;
  // The range covers 0, which is unanswered, up to displayed answer 20. Z is the 26th letter, so
  // no number in it can match the code.
  for (int chosen = 0; chosen <= 20; ++chosen) EXPECT_FALSE(evaluate_choice(answer, score, chosen, 'Z'));
  EXPECT_EQ(score, 0);
}

TEST(NormaliseAnswer, KeepsOnlyConsonantsDigitsAndSigns) {
  const std::pair<const char*, const char*> cases[] = {
      {"Colour", "CLR"}, {"color", "CLR"}, {"  a+b-1 ", "+B-1"},
      {"Yay!", ""},      {"x y z", "XZ"},  {"Pacific Ocean", "PCFCCN"},
  };
  // Y goes out with the vowels: "Yay!" becomes empty and "x y z" becomes "XZ". Letters are
  // upper-cased, while + and - are kept, so "a+b-1" and "ab1" stay different.
  for (const auto& [text, expected] : cases) EXPECT_EQ(normalise_answer(text), expected) << text;
}

TEST(FillIn, MatchesNormalisedOrExactAnswers) {
  struct Case {
    const char* text;
    std::vector<std::string> accepted;
    bool matches;
  };
  const Case cases[] = {
      {"Colour", {"COLOR"}, true},
      {"Colour", {"COLOR", "EXACT"}, false},
      {" color ", {"COLOR", "exact"}, true},  // exact still trims and upper-cases
      {"exact", {"COLOR", "EXACT"}, false},   // the EXACT line itself never matches
      {"pacific!", {"PACIFIC"}, true},
      {"Pacific", {"THE PACIFIC", "PACIFIC OCEAN"}, false},
      {"Pacific Ocean", {"PACIFIC", "PACIFIC OCEAN"}, true},
      // what the instructors' documentation promises: only consonants,
      // digits and signs count, so vowels and points do not, signs do
      {"bat", {"BIT"}, true},
      {"31.4", {"3.14"}, true},
      {"-5", {"5"}, false},
      {"new york", {"NEW  YORK", "EXACT"}, false},  // blanks inside count when exact
      // code page 437 letters beyond ASCII do not count, and keep their case
      // when exact (é is 0x82, É 0x90)
      {"caf\x82", {"CAF"}, true},
      {"caf\x82", {"CAF\x90", "EXACT"}, false},
      // an accepted alternative cut before a "*" can keep a trailing blank
      {"PACIFIC OCEAN", {"PACIFIC", "PACIFIC OCEAN ", "EXACT"}, true},
      // answers with nothing that counts are compared as they are
      {".", {"I"}, false},
      {"a", {"I"}, false},
      {"i", {"I"}, true},
      {".", {""}, false},
      {"", {"", "   "}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fill_in_matches(c.text, c.accepted), c.matches) << '"' << c.text << '"';
  }
  EXPECT_TRUE(is_exact_mode(std::vector<std::string>{"X", " Exact "}));
  EXPECT_FALSE(is_exact_mode(std::vector<std::string>{"EXACTLY"}));
}

TEST(FillIn, EvaluationStoresTheTextAndMovesTheScoreBothWays) {
  const std::vector<std::string> accepted = {"COLOR"};
  PositionAnswer answer;
  int score = 3;
  // The last argument is the number of matching items. With 0 the question is a fill-in worth one
  // point, and the text is stored as typed, not normalised.
  EXPECT_TRUE(evaluate_typed(answer, score, Section::graded, "Colour", accepted, 0));
  EXPECT_EQ(answer.typed, "Colour");
  EXPECT_EQ(score, 4);
  EXPECT_TRUE(evaluate_typed(answer, score, Section::graded, "COLOR", accepted, 0));
  EXPECT_EQ(score, 4);
  EXPECT_FALSE(evaluate_typed(answer, score, Section::graded, "RED", accepted, 0));
  EXPECT_EQ(score, 3);
  EXPECT_EQ(answer.correctness, 0);
}

TEST(Matching, PointsPerRightMatchAndOnlyTheDifferenceOnReanswer) {
  const std::vector<std::string> key = {"BDAC", "EXACT"};
  struct Step {
    const char* typed;
    bool correct;
    int score;
    int correctness;
  };
  const Step steps[] = {
      {"BDAA", false, 10 + 3, -3},  // 3 of 4 right: 3 points, incorrect
      {"BDAC", true, 10 + 4, 4},    // all right: only one more point
      {"bdac", true, 10 + 4, 4},   {"AAAA", false, 10 + 1, -1},
      {"BD", false, 10 + 2, -2},  // a short answer counts what is there
      {".", false, 10, 0},
  };
  // Correctness holds the points, negative unless all the matches are right, so its size is what a
  // new answer must first give back. From "bdac" to "AAAA" the score goes 14 - 4 + 1 = 11, since
  // only the third letter fits the key.
  PositionAnswer answer;
  int score = 10;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed);
    EXPECT_EQ(evaluate_typed(answer, score, Section::graded, s.typed, key, 4), s.correct);
    EXPECT_EQ(score, s.score);
    EXPECT_EQ(answer.correctness, s.correctness);
    EXPECT_EQ(answer.matching_count, 4);
  }
}

TEST(TypedAnswer, SurveyOnlyStoresTheText) {
  PositionAnswer answer;
  int score = 0;
  const std::vector<std::string> key = {"BA", "EXACT"};
  // Both answers would earn points in the graded section. Here the second call just replaces the
  // stored text of the first.
  EXPECT_FALSE(evaluate_typed(answer, score, Section::survey, "BA", key, 2));
  EXPECT_FALSE(evaluate_typed(answer, score, Section::survey, "COLOR", std::vector<std::string>{"COLOR"}, 0));
  EXPECT_EQ(answer.typed, "COLOR");
  EXPECT_EQ(score, 0);
  EXPECT_EQ(answer.correctness, 0);
}

TEST(Percent, ScreenRoundsHalvesUpRecordAddsFourTenths) {
  struct Case {
    int score, points, screen, record;
  };
  // 1 of 8 is 12.5 percent: the screen shows 13, while 12.5 + 0.4 = 12.9 is cut to 12 for the
  // record. 5 of 9, or 55.56, comes out as 56 and 55 in the same way. With 0 points the result is
  // 0 whatever the score, so nothing is divided by zero.
  const Case cases[] = {
      {1, 8, 13, 12}, {2, 3, 67, 67}, {5, 9, 56, 55}, {7, 10, 70, 70}, {1, 3, 33, 33}, {10, 10, 100, 100},
      {0, 5, 0, 0},   {0, 0, 0, 0},   {3, 0, 0, 0},   {4, 250, 2, 2},  // 1.6 + 0.4 is exactly 2
      {1, 200, 1, 0},                                                  // 0.5: up on screen, down on record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.score << " of " << c.points);
    EXPECT_EQ(screen_percent(c.score, c.points), c.screen);
    EXPECT_EQ(record_percent(c.score, c.points), c.record);
  }
}

// Brute force over small fractions against exact rational arithmetic.
TEST(Percent, AgreesWithExactRoundingForAllSmallFractions) {
  for (int points = 1; points <= 400; ++points) {
    for (int score = 0; score <= points; ++score) {
      // screen: n = round half up of 100 s / p  <=>  n - 1/2 <= 100 s / p < n + 1/2
      const int s = screen_percent(score, points);
      // Both sides are multiplied by 2p to stay in whole numbers. For 1 of 8 and n = 13 this reads
      // 25 * 8 = 200 <= 200, and the next check 27 * 8 = 216 > 200.
      ASSERT_LE((2 * s - 1) * points, 200 * score) << score << "/" << points;
      ASSERT_GT((2 * s + 1) * points, 200 * score) << score << "/" << points;
      // record: n = floor(100 s / p + 0.4)  <=>  n <= 100 s / p + 0.4 < n + 1
      const int r = record_percent(score, points);
      // The factor is 10p here, which turns the 0.4 into 4p. For 1 of 8 and n = 12 it gives 960 <=
      // 1032, and for the upper bound 1040 > 1032.
      ASSERT_LE(10 * r * points, 1000 * score + 4 * points) << score << "/" << points;
      ASSERT_GT(10 * (r + 1) * points, 1000 * score + 4 * points) << score << "/" << points;
    }
  }
}

// The first s of the n questions are survey questions. The order lists question numbers by graded
// position and may leave questions out.
Attempt graded_attempt(int n, int s, QuestionOrder order) {
  Attempt attempt = make_attempt(n, s);
  set_graded_order(attempt, std::move(order));
  return attempt;
}

TEST(Totals, PointsArePresentedQuestionsPlusMatchingBonus) {
  Attempt attempt = graded_attempt(10, 2, {3, 5, 9});
  attempt.running_score = 4;
  attempt.matching_bonus = 2;
  const AttemptTotals totals = attempt_totals(attempt);
  EXPECT_EQ(totals.score, 4);
  // Three questions are presented and the matching bonus is 2, so the total is 5; graded questions
  // that are not in the order do not count.
  EXPECT_EQ(totals.points, 5);

  const AttemptTotals survey_only = attempt_totals(make_attempt(4, 4));
  EXPECT_EQ(survey_only.score, 0);
  EXPECT_EQ(survey_only.points, 4);
}

TEST(Totals, WrongAnswersAreBelowOne) {
  Attempt attempt = graded_attempt(4, 0, {1, 2, 3, 4});
  const int correctness[] = {1, 0, -2, 3};
  for (int p = 1; p <= 4; ++p) answer_at(attempt, Section::graded, p).correctness = correctness[p - 1];
  // The 0 and the -2 count as wrong. A partly right matching answer is therefore a wrong answer
  // here, although it earned points.
  EXPECT_EQ(wrong_answer_count(attempt), 2);
}

TEST(OwnOrder, LettersFollowTheAnswerOrderRow) {
  // Displayed positions 1, 2, 3 show the answers written 3, 1, 2.
  const std::array<int, 20> row = {3, 1, 2};
  // Displayed position 1 holds the answer written third, hence C. Position 5 has a 0 in the row,
  // which means that it was not moved, so it keeps its own letter.
  EXPECT_EQ(own_order_letter(1, row), 'C');
  EXPECT_EQ(own_order_letter(2, row), 'A');
  EXPECT_EQ(own_order_letter(5, row), 'E');  // not moved
  EXPECT_EQ(own_order_letter(4, {}), 'D');   // never shuffled

  const std::pair<const char*, const char*> cases[] = {
      {"BCA", "ABC"}, {"bca", "ABC"}, {"BD.", "A.."}, {"A C", "C.B"}, {"", ""},
  };
  // Each letter is looked up by itself: B is position 2, written first, so A. With three items D
  // is out of range and becomes a dot, as does a blank, so the other letters keep their places.
  for (const auto& [typed, own] : cases) EXPECT_EQ(own_order_match_letters(typed, row, 3), own) << typed;
}

TEST(FinishAttempt, RewritesMatchLettersOnceAndKeepsTheDisplayedOnes) {
  // Graded positions: 1 = question 3 (matching, all right), 2 = question 2
  // (matching, nothing right), 3 = question 4 (fill-in).
  Attempt attempt = graded_attempt(4, 1, {3, 2, 4});
  int& score = attempt.running_score;
  evaluate_typed(answer_at(attempt, Section::graded, 1), score, Section::graded, "BCA",
                 std::vector<std::string>{"BCA", "EXACT"}, 3);
  evaluate_typed(answer_at(attempt, Section::graded, 2), score, Section::graded, "BA",
                 std::vector<std::string>{"AB", "EXACT"}, 2);
  evaluate_typed(answer_at(attempt, Section::graded, 3), score, Section::graded, "ABC",
                 std::vector<std::string>{"ABC"}, 0);
  // Asking the map for a question it does not hold adds a row of zeros, which reads as not
  // shuffled. Adding rows leaves the existing ones in place, so spans handed out earlier stay
  // valid.
  std::map<int, std::array<int, 20>> rows = {{3, {3, 1, 2}}, {2, {2, 1}}, {4, {}}};
  const AnswerOrderLookup lookup = [&](int q) { return std::span<const int>(rows[q]); };

  rewrite_match_letters(attempt, lookup);
  // The second call must change nothing: mapping "ABC" through the row {3, 1, 2} again would give
  // "CAB".
  rewrite_match_letters(attempt, lookup);
  EXPECT_EQ(answer_at(attempt, Section::graded, 1).typed, "ABC");
  EXPECT_EQ(answer_at(attempt, Section::graded, 1).displayed_letters, "BCA");
  EXPECT_EQ(answer_at(attempt, Section::graded, 2).typed, "AB");
  EXPECT_EQ(answer_at(attempt, Section::graded, 2).displayed_letters, "BA");
  // The fill-in text looks like match letters but is left alone. Position 2 is rewritten although
  // none of its matches was right.
  EXPECT_EQ(answer_at(attempt, Section::graded, 3).typed, "ABC");
  EXPECT_EQ(answer_at(attempt, Section::graded, 3).displayed_letters, "");
}

TEST(FinishAttempt, ScoreRecordAnswersInQuestionOrder) {
  // Six questions, question 1 the survey; graded order 4, 2, 6 (3 and 5 not
  // selected).
  Attempt attempt = graded_attempt(6, 1, {4, 2, 6});
  int& score = attempt.running_score;
  evaluate_choice(answer_at(attempt, Section::survey, 1), score, 2, 'Z');
  evaluate_choice(answer_at(attempt, Section::graded, 1), score, 1, 'A');
  evaluate_typed(answer_at(attempt, Section::graded, 2), score, Section::graded, "colour",
                 std::vector<std::string>{"RED"}, 0);
  std::map<int, std::array<int, 20>> rows = {{1, {2, 1}}, {4, {3, 1, 2}}};
  const AnswerOrderLookup lookup = [&](int q) { return std::span<const int>(rows[q]); };

  const std::vector<ScoreAnswer> fields = score_record_answers(attempt, lookup);
  struct Expected {
    bool presented;
    char mark;
    const char* answer;
  };
  // The rows go by question number, not by position: graded position 1 is question 4 and so stands
  // fourth. Survey answers have a blank mark, and a presented question without an answer is marked
  // wrong.
  const Expected expected[] = {
      {true, ' ', "A"},                         // survey: displayed 2 is the answer written first
      {true, '-', "COLOUR"},                    // typed, wrong, upper-cased
      {false, ' ', ""},      {true, '+', "C"},  // displayed 1 is the answer written third
      {false, ' ', ""},      {true, '-', ""},   // presented, never answered
  };
  ASSERT_EQ(fields.size(), 6u);
  for (std::size_t q = 0; q < 6; ++q) {
    SCOPED_TRACE(q + 1);
    EXPECT_EQ(fields[q].presented, expected[q].presented);
    EXPECT_EQ(fields[q].mark, expected[q].mark);
    EXPECT_EQ(fields[q].answer, expected[q].answer);
  }
}

TEST(FormatterRecords, AcceptedAnswersAndOrderRowsLineUp) {
  text::FormattedQuestion formatted;
  formatted.answer_lines[1] = "PACIFIC";
  formatted.answer_lines[2] = "THE PACIFIC";
  // The formatter's lines are used from index 1 up to the count, so this third line lies beyond it
  // and must not become an accepted answer.
  formatted.answer_lines[3] = "left over";
  formatted.answer_line_count = 2;
  const auto accepted = accepted_answers(formatted);
  ASSERT_EQ(accepted.size(), 2u);
  EXPECT_EQ(accepted[0], "PACIFIC");
  EXPECT_EQ(accepted[1], "THE PACIFIC");

  text::AnswerOrderTable table(3);
  // The table counts from 0 but the lookup takes question numbers from 1. Numbers outside 1 to 3
  // give an empty row instead of reaching past the table.
  table[1] = {2, 1};  // question 2
  const AnswerOrderLookup lookup = order_rows_of(table);
  EXPECT_EQ(own_order_letter(1, lookup(2)), 'B');
  EXPECT_EQ(own_order_letter(1, lookup(1)), 'A');
  EXPECT_TRUE(lookup(0).empty());
  EXPECT_TRUE(lookup(4).empty());
}

}  // namespace
}  // namespace velmar::quiz
