#include "quiz/question_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace velmar::quiz {
namespace {

using platform::Random;

QuestionOrder range(int first, int last) {
  QuestionOrder v(static_cast<std::size_t>(last - first + 1));
  std::iota(v.begin(), v.end(), first);
  return v;
}

bool is_permutation_of_range(QuestionOrder order, int first, int last) {
  std::sort(order.begin(), order.end());
  return order == range(first, last);
}

TEST(SurveyOrder, HoldsTheSurveyQuestionsInOrder) {
  EXPECT_EQ(build_survey_order(3), (QuestionOrder{1, 2, 3}));
  EXPECT_TRUE(build_survey_order(0).empty());
}

TEST(GradedOrder, InQuestionOrderWithoutRandomOrder) {
  Random random(1);
  EXPECT_EQ(build_graded_order(6, 2, false, 0, random), (QuestionOrder{3, 4, 5, 6}));
  EXPECT_TRUE(build_graded_order(4, 4, false, 0, random).empty());  // survey-only quiz
}

// Every graded question exactly once, for small quizzes (every position
// drawn) and from 300 questions on (nine tenths drawn, the rest filled in).
TEST(GradedOrder, RandomOrderPresentsEveryGradedQuestionOnce) {
  struct Case {
    int n, s;
  };
  for (const Case c : {Case{20, 0}, Case{299, 0}, Case{320, 0}, Case{320, 20}, Case{350, 255}}) {
    SCOPED_TRACE(testing::Message() << "N=" << c.n << " S=" << c.s);
    Random random(12345);
    const QuestionOrder order = build_graded_order(c.n, c.s, true, 0, random);
    EXPECT_TRUE(is_permutation_of_range(order, c.s + 1, c.n));
    EXPECT_NE(order, range(c.s + 1, c.n));
  }
}

// From 300 questions the undrawn tail (the last G - round(0.9 G) questions)
// fills the empty positions in ascending position order.
TEST(GradedOrder, LargeQuizFillsTheUndrawnTailInPositionOrder) {
  Random random(77);
  const QuestionOrder order = build_graded_order(320, 0, true, 0, random);
  const int drawn = 288;  // round(0.9 * 320)
  std::vector<std::size_t> tail_positions(321);
  for (std::size_t p = 0; p < order.size(); ++p) tail_positions[static_cast<std::size_t>(order[p])] = p;
  for (int q = drawn + 1; q < 320; ++q) EXPECT_LT(tail_positions[q], tail_positions[q + 1]) << q;
}

TEST(GradedOrder, SameSeedSameOrder) {
  Random a(42), b(42);
  EXPECT_EQ(build_graded_order(40, 5, true, 10, a), build_graded_order(40, 5, true, 10, b));
}

// n of G selected: n distinct graded questions; in question order they keep
// their order.
TEST(GradedOrder, SelectionKeepsNQuestions) {
  struct Case {
    int n, s, selected;
    bool random_order;
    int expected_size;
  };
  const Case cases[] = {
      {20, 0, 5, false, 5},    {20, 0, 5, true, 5},    {20, 10, 5, false, 5}, {20, 10, 5, true, 5},
      {20, 10, 10, false, 10}, {20, 10, 12, true, 10}, {20, 0, 0, false, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "N=" << c.n << " S=" << c.s << " n=" << c.selected
                                    << " random=" << c.random_order);
    Random random(9);
    const QuestionOrder order = build_graded_order(c.n, c.s, c.random_order, c.selected, random);
    ASSERT_EQ(static_cast<int>(order.size()), c.expected_size);
    for (int q : order) {
      EXPECT_GT(q, c.s);
      EXPECT_LE(q, c.n);
    }
    QuestionOrder sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a question twice";
    if (!c.random_order) {
      EXPECT_EQ(order, sorted);
    }
  }
}

TEST(GroupByDocument, PullsLaterQuestionsOfTheSameDocumentUp) {
  struct Case {
    const char* name;
    std::vector<std::string> documents;  // per position of the order 1..n
    QuestionOrder expected;
  };
  const Case cases[] = {
      // positions 2, 7, 9 -> 2, 3, 4; the questions they displace go where
      // the document questions were, one swap each
      {"one document", {"", "A", "", "", "", "", "A", "", "A", ""}, {1, 2, 7, 9, 5, 6, 3, 8, 4, 10}},
      {"interleaved", {"A", "B", "A", "B"}, {1, 3, 2, 4}},
      {"already together", {"", "A", "A", "B", "B"}, {1, 2, 3, 4, 5}},
      {"no documents", {"", "", ""}, {1, 2, 3}},
      {"group at the end", {"A", "", "", "A"}, {1, 4, 3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuestionOrder order = range(1, static_cast<int>(c.documents.size()));
    std::vector<std::string> documents = c.documents;
    group_by_document(order, documents);
    EXPECT_EQ(order, c.expected);
    // The names travel with their questions.
    for (std::size_t p = 0; p < order.size(); ++p) {
      EXPECT_EQ(documents[p], c.documents[static_cast<std::size_t>(order[p] - 1)]);
    }
  }
}

TEST(MatchingBonus, AddsItemsLessOnePerPresentedMatchingQuestion) {
  const std::vector<std::uint8_t> counts = {0, ' ', 4, 1, 3};
  EXPECT_EQ(matching_bonus(true, counts), 3 + 0 + 2);
  EXPECT_EQ(matching_bonus(false, counts), 0);
  EXPECT_EQ(matching_bonus(true, {}), 0);
}

}  // namespace
}  // namespace velmar::quiz
