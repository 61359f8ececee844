// Multiple-choice answers: splitting, labels, wrapping, indent, columns,
// the correct letter and the shuffle with its stored order.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "format_fixture.h"

namespace velmar::text::testing {
namespace {

// The key B is Mercury. "None of these" comes last, which is why a shuffle limit of D, moving only
// the first four answers, suits this question.
const std::string kPlanets =
    "Which planet is closest to the sun? A) Venus B) Mercury C) Mars D) Earth E) None of these";

// "A) w B) w ..." with `count` answers whose text is `word`, each ending in
// its own letter when `distinct`.
std::string answer_list(int count, const std::string& word, bool distinct = false) {
  std::string text = "Pick one.";
  for (int k = 0; k < count; ++k) {
    text += std::string(" ") + static_cast<char>('A' + k) + ") " + word;
    // Without its own letter every answer would have the same text, and the correct letter would
    // then go to the last of them (see EqualTextsGiveTheLaterPosition).
    if (distinct) text += static_cast<char>('a' + k);
  }
  return text;
}

// n must not be less than the length of s: the unsigned difference would wrap to a huge count and
// the string constructor would throw.
std::string pad(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

TEST(ChoiceAnswersTest, PlanetsAsWritten) {
  Formatter fm;
  // Set beforehand so that the check below can see it cleared, even though this run does not
  // shuffle.
  fm.reuse = true;
  fm.run(kPlanets, {.key = 'B', .shuffle_limit = 'D'});
  EXPECT_EQ(fm.question_lines(), std::vector<std::string>{"Which planet is closest to the sun?"});
  EXPECT_EQ(fm.answer_lines(), (std::vector<std::string>{"1) Venus ", "2) Mercury ", "3) Mars ", "4) Earth ",
                                                         "5) None of these "}));
  EXPECT_EQ(fm.f.answer_count, 5);
  EXPECT_EQ(fm.f.answer_columns, 1);
  EXPECT_EQ(fm.f.answer_indent, 28);  // (72 - 17) / 2 = 27.5, to even
  // The correct answer is kept as a letter for its position, although the labels shown here are
  // digits.
  EXPECT_EQ(fm.f.correct_letter, 'B');
  EXPECT_EQ(fm.f.typed_answer, 0);
  EXPECT_FALSE(fm.reuse);        // cleared by the choice layout
  EXPECT_EQ(fm.table[0][0], 0);  // nothing shuffled, nothing stored
}

// "A}" makes the brace the delimiter for the whole question, so the parentheses of "f(x)" stay in
// the answer texts.
TEST(ChoiceAnswersTest, BraceDelimiterKeepsParenthesesAndShowsParenLabels) {
  Formatter fm;
  fm.run("Which rule doubles x? A} f(x) = x + 2 B} f(x) = 2x C} f(x) = x/2", {.key = 'B'});
  EXPECT_EQ(fm.answer_lines(),
            (std::vector<std::string>{"1) f(x) = x + 2 ", "2) f(x) = 2x ", "3) f(x) = x/2 "}));
  EXPECT_EQ(fm.f.correct_letter, 'B');
  // Without "A}" the same answers split at every ")".
  fm.run("Which rule? A) f(x) = 2x B) g", {.key = 'B'});
  // The ")" of "f(x)" counts as a delimiter too, with "x" as its letter: "A)", "x)" and "B)" make
  // three answers.
  EXPECT_EQ(fm.f.answer_count, 3);
}

TEST(ChoiceAnswersTest, DigitLabelsBelowTenAnswersLettersFromTen) {
  // With the distinct letter the word has 30 characters and the widest answer 34. In the column
  // table below, six answers of 33 still make two columns and six of 34 only one.
  const std::string word = repeat('w', 29);  // wide enough for one column
  Formatter fm;
  fm.run(answer_list(9, word, true), {.key = 'B'});
  ASSERT_EQ(fm.f.answer_line_count, 9);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(fm.f.answer_lines[k].substr(0, 3), std::to_string(k) + ") ");
  EXPECT_EQ(fm.f.correct_letter, 'B');

  fm.run(answer_list(10, word, true), {.key = 'C'});
  ASSERT_EQ(fm.f.answer_line_count, 10);
  for (int k = 1; k <= 10; ++k) {
    const std::string label = {static_cast<char>('A' + k - 1), ')', ' '};
    EXPECT_EQ(fm.f.answer_lines[k].substr(0, 3), label);
  }
  EXPECT_EQ(fm.f.correct_letter, 'C');
}

// Answers run down the columns, not across. Four columns share 72 characters, 18 each, and the
// last one is not padded.
TEST(ChoiceAnswersTest, TwelveShortAnswersMakeFourColumnsOfThreeRows) {
  Formatter fm;
  fm.run(
      "Pick one. A) aaa B) bbb C) ccc D) ddd E) eee F) fff G) ggg H) hhh I) iii J) jjj "
      "K) kkk L) lll");
  EXPECT_EQ(fm.f.answer_columns, 4);
  EXPECT_EQ(fm.answer_lines(),
            (std::vector<std::string>{pad("A) aaa", 18) + pad("D) ddd", 18) + pad("G) ggg", 18) + "J) jjj",
                                      pad("B) bbb", 18) + pad("E) eee", 18) + pad("H) hhh", 18) + "K) kkk",
                                      pad("C) ccc", 18) + pad("F) fff", 18) + pad("I) iii", 18) + "L) lll"}));
  // The widest answer, "A) aaa" with its trailing blank, is 7 wide: (18 - 7) / 2 = 5.5, to even 6.
  EXPECT_EQ(fm.f.answer_indent, 6);
  EXPECT_EQ(fm.f.answer_count, 12);
}

TEST(ChoiceAnswersTest, ColumnsFollowAnswerCountAndWidth) {
  // The widest answer is the word plus four: label, delimiter, blank and the
  // trailing blank.
  struct Case {
    // Several cases stand in pairs on both sides of a limit: twelve answers make four columns at a
    // widest of 15 and three at 16, nine make three at 21 and two at 22.
    int answers;
    std::size_t word;
    int columns;
    // Answers divided by columns, rounded up: 9 in 2 columns need 5 rows.
    int rows;
  } cases[] = {
      {12, 11, 4, 3}, {12, 12, 3, 4}, {11, 3, 3, 4}, {9, 17, 3, 3}, {9, 18, 2, 5},
      {8, 3, 2, 4},   {6, 29, 2, 3},  {6, 30, 1, 6}, {5, 3, 1, 5},  {20, 3, 4, 5},
  };
  for (const Case& c : cases) {
    Formatter fm;
    fm.run(answer_list(c.answers, repeat('w', c.word)));
    EXPECT_EQ(fm.f.answer_columns, c.columns) << c.answers << " answers of " << c.word;
    EXPECT_EQ(fm.f.answer_line_count, c.rows) << c.answers << " answers of " << c.word;
  }
  // Eleven answers in three columns: the last column holds answers 9-11.
  Formatter fm;
  fm.run(answer_list(11, "www"));
  EXPECT_EQ(fm.f.answer_lines[3], pad("C) www", 24) + pad("G) www", 24) + "K) www");
  // Row 4 would continue with answer 12, which does not exist, so the line ends after the second
  // column without padding.
  EXPECT_EQ(fm.f.answer_lines[4], pad("D) www", 24) + "H) www");
}

TEST(ChoiceAnswersTest, IndentRoundsHalvesToEven) {
  struct Case {
    std::size_t word;
    // Widest 61 gives (72 - 61) / 2 = 5.5 and goes up to 6, while 63 gives 4.5 and goes down to 4.
    // At 72 nothing is left to indent.
    int indent;
  } cases[] = {{56, 6}, {57, 6}, {58, 5}, {59, 4}, {68, 0}};  // widest = word + 4
  for (const Case& c : cases) {
    Formatter fm;
    fm.run("Q? A) " + repeat('w', c.word));
    EXPECT_EQ(fm.f.answer_indent, c.indent) << "widest " << c.word + 4;
  }
}

// Each word takes ten characters with its blank. Six make 60; a seventh would make 70, more than
// the 67 that fit beside a label of three, so a ten-word answer breaks after the sixth.
const std::string kSixWords = "abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi ";
const std::string kFourWords = "abcdefghi abcdefghi abcdefghi abcdefghi ";

TEST(ChoiceAnswersTest, LongAnswersAreWrappedUnderTheirText) {
  Formatter fm;
  fm.run("Q? A) " + kSixWords + kFourWords + "B) short");
  EXPECT_EQ(fm.answer_lines(),
            (std::vector<std::string>{"1) " + kSixWords, "   " + kFourWords, "2) short "}));
  // Counts answers, not lines: the three lines above belong to two answers.
  EXPECT_EQ(fm.f.answer_count, 2);
  EXPECT_EQ(fm.f.answer_indent, 4);  // widest 63: 4.5 to even

  // A word too long for any line is cut at the width and still ends.
  fm.run("Q? A) " + repeat('x', 150));
  // The word does not fit beside the label, which therefore stands alone. The 150 characters are
  // then cut into 67 + 67 + 16, and the last piece keeps the blank that ends an answer.
  EXPECT_EQ(fm.answer_lines(),
            (std::vector<std::string>{"1) ", "   " + repeat('x', 67), "   " + repeat('x', 67),
                                      "   " + repeat('x', 16) + " "}));
}

TEST(ChoiceAnswersTest, MoreThanTwentyAnswerLinesKeepTwentyWithTheMessage) {
  Formatter fm;
  fm.run(answer_list(20, kSixWords + kFourWords));  // two lines each
  EXPECT_EQ(fm.f.answer_line_count, 20);
  // The message takes the place of the first line, the start of answer A; its second line and
  // answer B follow unchanged. Of 40 lines the first 20 are kept.
  EXPECT_EQ(fm.f.answer_lines[1], kTooManyAnswerLines);
  EXPECT_EQ(fm.f.answer_lines[2], "   " + kFourWords);
  EXPECT_EQ(fm.f.answer_lines[3], "B) " + kSixWords);
  EXPECT_EQ(fm.f.answer_indent, 4);  // from the answers, not the message
  EXPECT_EQ(fm.f.answer_columns, 1);
  EXPECT_EQ(fm.f.beeps, 1);
}

TEST(ChoiceAnswersTest, AnswersAfterTheTwentiethAreDropped) {
  Formatter fm;
  std::string text = answer_list(20, "w") + " U) extra V) more";
  fm.run(text);
  EXPECT_EQ(fm.f.answer_count, 20);
  // Surplus answers go silently, unlike surplus lines, which beep. The loop also makes sure that
  // their text was not added to the twentieth answer.
  EXPECT_EQ(fm.f.beeps, 0);
  for (const std::string& l : fm.answer_lines()) EXPECT_EQ(l.find("extra"), std::string::npos) << l;
}

TEST(ChoiceAnswersTest, EqualTextsGiveTheLaterPosition) {
  Formatter fm;
  // Key A means the text "same", which is also the third answer. The correct letter goes by the
  // text, and the later match wins.
  fm.run("Q? A) same B) other C) same", {.key = 'A'});
  EXPECT_EQ(fm.f.correct_letter, 'C');
  // A survey key passes through.
  fm.run("Q? A) one B) two", {.key = 'Z', .shuffle_limit = 'B', .randomize = true});
  EXPECT_EQ(fm.f.correct_letter, 'Z');
}

// The answers shown, without their labels, for the planets question.
std::vector<std::string> shown(const Formatter& fm) {
  // Cuts the three characters of the label, "1) ". This suits answers in one column without
  // wrapped lines, as the planets are.
  std::vector<std::string> texts;
  for (const std::string& l : fm.answer_lines()) texts.push_back(l.substr(3));
  return texts;
}

// The formatter ends each answer with a blank, so the texts compared with it carry one too.
const std::vector<std::string> kPlanetTexts = {"Venus ", "Mercury ", "Mars ", "Earth ", "None of these "};

TEST(ChoiceAnswersTest, LimitBelowTwoMovesNothing) {
  // The limit is the letter of the last answer that may move: A leaves one, which has nothing to
  // change places with, and the others lie below A. Randomizing is on, so only the limit can stop
  // the shuffle.
  for (char limit : {'A', '@', ' ', '\x01'}) {
    for (double t : {100.0, 2000.5, 40000.25}) {
      Formatter fm;
      fm.clock.set(t);
      fm.run(kPlanets, {.key = 'B', .shuffle_limit = limit, .randomize = true});
      EXPECT_EQ(shown(fm), kPlanetTexts) << "limit " << int(limit);
      EXPECT_EQ(fm.f.correct_letter, 'B');
      EXPECT_EQ(fm.table[0][0], 0);
    }
  }
}

TEST(ChoiceAnswersTest, ShuffleKeepsTheKeyAndTheRowInStep) {
  struct Case {
    char limit;
    // How many answers from the top may change places. Z lies beyond the five answers, so all five
    // move.
    int moving;
  } cases[] = {{'D', 4}, {'Z', 5}, {'E', 5}, {'B', 2}};
  for (const Case& c : cases) {
    std::set<std::vector<std::string>> orders;
    for (int i = 0; i < 40; ++i) {
      Formatter fm;
      // The order is drawn from the time of day, so each round sets another time; a new formatter
      // keeps earlier orders out.
      fm.clock.set(1000.0 + i * 37.125);
      fm.run(kPlanets, {.key = 'B', .shuffle_limit = c.limit, .randomize = true});
      const std::vector<std::string> texts = shown(fm);
      const std::vector<int> row = fm.row(1, 5);
      for (int k = 0; k < 5; ++k) {
        // The row holds original positions counted from 1. A row beginning 2, 1 shows Mercury
        // first and Venus second.
        ASSERT_EQ(texts[k], kPlanetTexts[row[k] - 1]) << "row and shown order agree";
        if (k >= c.moving) {
          EXPECT_EQ(row[k], k + 1) << "answers beyond the limit stay";
        }
      }
      std::vector<int> sorted = row;
      std::sort(sorted.begin(), sorted.end());
      // Each position must occur exactly once: no answer is lost or shown twice.
      ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));
      // The letter names the place where Mercury now stands: shown third, it is C.
      EXPECT_EQ(texts[fm.f.correct_letter - 'A'], "Mercury ");
      orders.insert(texts);
    }
    // 40 draws over 2 to 5 moving answers show more than one order.
    EXPECT_GT(orders.size(), 1u) << "limit " << c.limit;
    // Two moving answers have just two orders, and 40 draws must bring up both.
    if (c.moving == 2) {
      EXPECT_EQ(orders.size(), 2u);
    }
  }
}

TEST(ChoiceAnswersTest, ReuseFlagShowsTheStoredOrderAgain) {
  Formatter fm;
  fm.clock.set(5000.0);
  fm.reuse = true;  // row still empty: drawn afresh and stored
  fm.run(kPlanets, {.key = 'B', .shuffle_limit = 'E', .randomize = true});
  const std::vector<std::string> first = fm.answer_lines();
  const std::vector<int> first_row = fm.row(1, 5);
  EXPECT_NE(first_row[0], 0);
  EXPECT_FALSE(fm.reuse);

  for (double t : {5001.0, 60000.0}) {
    fm.clock.set(t);
    // Each run clears the flag, so it has to be set again before the next. The other times would
    // normally give another order if the answers were drawn afresh.
    fm.reuse = true;
    fm.run(kPlanets, {.key = 'B', .shuffle_limit = 'E', .randomize = true});
    EXPECT_EQ(fm.answer_lines(), first);
    EXPECT_EQ(fm.row(1, 5), first_row);
  }

  // With the flag clear the answers are drawn again and the row rewritten.
  bool changed = false;
  // A new draw may happen to repeat the old order, so up to 20 times are tried before the test
  // fails.
  for (int i = 1; i <= 20 && !changed; ++i) {
    fm.clock.set(5000.0 + i);
    fm.run(kPlanets, {.key = 'B', .shuffle_limit = 'E', .randomize = true});
    changed = fm.row(1, 5) != first_row;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(shown(fm)[k], kPlanetTexts[fm.table[0][k] - 1]);
  }
  EXPECT_TRUE(changed);
}

TEST(ChoiceAnswersTest, StoredRowThatIsNoOrderIsDrawnAgain) {
  Formatter fm;
  // The row repeats 4, names a ninth answer of five and has zeros. Its first entry is not 0, so a
  // test for an empty row alone would let it through.
  fm.table[0] = {4, 4, 9, 0, 0};
  fm.reuse = true;
  fm.run(kPlanets, {.key = 'B', .shuffle_limit = 'E', .randomize = true});
  std::vector<int> row = fm.row(1, 5);
  std::sort(row.begin(), row.end());
  EXPECT_EQ(row, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(ChoiceAnswersTest, QuestionNumberOutsideTheTableStoresNothing) {
  for (int q : {0, 4, -1}) {
    Formatter fm;
    // The shuffle still takes place and the correct letter still follows Mercury; only the storing
    // is left out.
    fm.run(kPlanets, {.key = 'B', .shuffle_limit = 'E', .randomize = true, .question = q});
    EXPECT_EQ(shown(fm)[fm.f.correct_letter - 'A'], "Mercury ");
    for (const AnswerOrderRow& r : fm.table) EXPECT_EQ(r[0], 0);
  }
}

TEST(ChoiceAnswersTest, SameTimeOfDaySameOrder) {
  Formatter a, b;
  // Different seeds would tell the two apart if they were used. Neither clock is set, so both
  // formatters start from the same time.
  a.random.reseed(1.0);
  b.random.reseed(2.0);  // the formatter reseeds from the clock either way
  a.run(kPlanets, {.key = 'B', .shuffle_limit = 'E', .randomize = true});
  b.run(kPlanets, {.key = 'B', .shuffle_limit = 'E', .randomize = true});
  EXPECT_EQ(a.answer_lines(), b.answer_lines());
}

}  // namespace
}  // namespace velmar::text::testing
