// The printed results as pages of lines: the header, the slip, the list in
// three columns and the page foot, against the page layout.
#include "quiz/printout_layout.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace velmar::quiz {
namespace {

const PrintoutHeading kHeading{"CURIE, MARIE", "BIOLOGY 101", "CELLS", "12-22-2026"};

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// An attempt of n questions, the first s of them the survey, the graded ones
// presented in reverse order, every answer left empty.
Attempt attempt_of(int n, int s) {
  Attempt attempt = make_attempt(n, s);
  QuestionOrder order(static_cast<std::size_t>(n - s));
  std::iota(order.rbegin(), order.rend(), s + 1);
  set_graded_order(attempt, std::move(order));
  return attempt;
}

// Sets graded position p's answer.
void answer(Attempt& a, int p, int correctness, int chosen, std::string typed = {}) {
  PositionAnswer& given = answer_at(a, Section::graded, p);
  given.correctness = correctness;
  given.chosen = chosen;
  given.typed = std::move(typed);
}

PrintedEntry entry(int number, int question, char mark, bool typed, std::string text) {
  PrintedEntry e;
  e.number = number;
  e.question = question;
  e.mark = mark;
  e.typed = typed;
  e.answer = std::move(text);
  return e;
}

int page_size(int layout) { return (layout >> 4 & 3) + (layout & 15) + 51 + (layout >> 6 & 3); }

// 3-60-3, 10 questions (2 survey, 8 graded, presented as 10, 9, ..., 3):
// the first page line by line.
TEST(PrintoutLayout, OnePageSlipAndListLineByLine) {
  Attempt a = attempt_of(10, 2);
  a.question_kinds[0] = QuestionKind::typed;
  a.question_kinds[1] = QuestionKind::choice;
  answer_at(a, Section::survey, 1).typed = "BLUE";
  answer_at(a, Section::survey, 2).chosen = 2;  // question 2 shows its answer C second
  a.question_kinds[9] = QuestionKind::choice;   // graded 1: right
  answer(a, 1, 1, 1);
  a.question_kinds[8] = QuestionKind::choice;  // graded 2: wrong
  answer(a, 2, 0, 3);
  a.question_kinds[7] = QuestionKind::choice;  // graded 3: unanswered
  a.question_kinds[6] = QuestionKind::typed;   // graded 4: matching, stored in own letters
  answer(a, 4, -2, 0, "CAB.");
  a.question_kinds[5] = QuestionKind::typed;  // graded 5: fill-in, right
  answer(a, 5, 1, 0, "Mitochondrion");
  a.running_score = 4;
  a.matching_bonus = 3;
  std::vector<std::vector<int>> rows(10);
  rows[1] = {1, 3, 2};
  const AnswerOrderLookup order = [&](int q) {
    return std::span<const int>(rows[static_cast<std::size_t>(q - 1)]);
  };

  const auto pages = printout_pages(a, order, kHeading, PageLayout::from_byte(249));
  ASSERT_EQ(pages.size(), 1u);
  const PrintoutPage& p = pages[0];
  ASSERT_EQ(p.size(), 66u);
  std::vector<std::string> expected = {
      "",
      "",
      "",
      "    CURIE, MARIE        BIOLOGY 101          CELLS              12-22-2026",
      " ------------------ ------------------ ------------------ --------------------",
      "    Student Name          Course            Test Name              Date",
      " " + std::string(77, '-'),
      " You have correctly answered 4 out of 11 questions." + blanks(9) + "Your grade is  36%",
      " " + std::string(77, '='),
      "",
      "",
      "",
      " Student signature" + std::string(45, '_') + " Class" + std::string(8, '_'),
      "",
      "      To receive credit for this test you must sign and hand in this slip",
      " " + std::string(77, '='),
      blanks(13) + "The questions marked with (-) were answered incorrectly.",
      "",
      "(A) (B)(C)" + blanks(16) + "(A) (B)(C)" + blanks(16) + "(A) (B)(C)",
      "  1   1 BLUE",
      "  2   2 C",
      "  1  10+A",
      "  2   9-C",
      "  3   8-",
      "  4   7-CAB.",
      "  5   6+Mitochondrion",
      "  6   5-",
      "  7   4-",
      "  8   3-",
  };
  expected.insert(expected.end(), 42 - 10, "");  // rows 11..42 stay empty
  expected.insert(
      expected.end(),
      {"", "     (A) Question number. (B) Original question number. (C) Your answer.", "", "", ""});
  ASSERT_EQ(expected.size(), 66u);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(p[i], expected[i]) << "line " << i + 1;
}

// The entry formats: a choice answer is 26 characters, a typed answer has a
// field of w + 2 (cut, or filled with blanks).
TEST(PrintoutLayout, EntryFormats) {
  struct Case {
    PrintedEntry entry;
    int width;
    std::string text;
  };
  const Case cases[] = {
      {entry(1, 12, '+', false, "B"), 20, "  1  12+B" + blanks(17)},
      {entry(7, 3, '-', false, ""), 16, "  7   3- " + blanks(17)},
      {entry(2, 5, ' ', true, "RED"), 20, "  2   5 RED" + blanks(19)},
      {entry(2, 5, ' ', true, "RED"), 16, "  2   5 RED" + blanks(15)},
      {entry(40, 140, '-', true, "ABCDEFGHIJKLMNOPQRSTUVWX"), 16, " 40 140-ABCDEFGHIJKLMNOPQR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(entry_text(c.entry, c.width), c.text);
    EXPECT_EQ(entry_text(c.entry, c.width).size(), c.entry.typed ? c.width + 10u : 26u);
  }
  EXPECT_EQ(typed_field_width(39), 20);
  EXPECT_EQ(typed_field_width(40), 16);
}

// With 40 entries the typed fields are narrower, so a typed answer in the
// first column leaves the second column at 27; with 39 it pushes it to 31.
TEST(PrintoutLayout, TypedFieldsNarrowBeyond39Entries) {
  for (const auto& [n, second_col] : {std::pair{39, 31}, std::pair{40, 27}}) {
    Attempt a = attempt_of(n, 0);
    a.question_kinds[static_cast<std::size_t>(n - 1)] = QuestionKind::typed;  // graded position 1
    answer(a, 1, 1, 0, "OK");
    const auto pages = printout_pages(a, nullptr, kHeading, PageLayout::from_byte(0));  // 0-51-0: 33 rows
    const std::string& row1 = pages[0][16];
    EXPECT_EQ(row1.substr(0, 10), "  1  " + std::to_string(n) + "+OK") << n;
    EXPECT_EQ(row1.substr(static_cast<std::size_t>(second_col - 1), 7), " 34   " + std::to_string(n - 33))
        << n;
  }
}

// Reads the entries of a page's list back, column by column, as (A, B).
std::vector<std::pair<int, int>> listed(const PrintoutPage& page, std::size_t first_row, int rows) {
  std::vector<std::pair<int, int>> out;
  for (int column = 0; column < 3; ++column) {
    for (int r = 0; r < rows; ++r) {
      const std::string& line = page[first_row + static_cast<std::size_t>(r)];
      const std::size_t at = static_cast<std::size_t>(column) * 26;
      if (line.size() <= at) continue;
      out.emplace_back(std::stoi(line.substr(at, 3)), std::stoi(line.substr(at + 4, 3)));
    }
  }
  return out;
}

// Every layout's pages are exactly top + lines + bottom long, with L - 18
// rows on the first page and L - 7 on the others, and every entry of a
// long attempt appears once, in order.
TEST(PrintoutLayout, PagesOfEveryLayoutHoldEveryEntryOnceInOrder) {
  struct Case {
    int layout, questions, survey;
    std::size_t pages;
  };
  const Case cases[] = {
      {249, 350, 5, 3},   // 3-60-3: 126 + 159 + 159
      {0, 350, 0, 3},     // 0-51-0: 99 + 132 + 132
      {255, 350, 12, 3},  // 3-66-3: 144 + 177 + 177
      {249, 126, 0, 1},   // exactly the first page's 3 x 42
      {249, 127, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    SCOPED_TRACE(c.questions);
    const Attempt a = attempt_of(c.questions, c.survey);
    const auto pages = printout_pages(a, nullptr, kHeading, PageLayout::from_byte(c.layout));
    EXPECT_EQ(pages.size(), c.pages);
    const int top = c.layout >> 4 & 3, lines = (c.layout & 15) + 51;
    std::vector<std::pair<int, int>> all;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(pages[i].size(), static_cast<std::size_t>(page_size(c.layout))) << "page " << i + 1;
      const std::size_t heading = static_cast<std::size_t>(top) + (i == 0 ? 15 : 4);
      ASSERT_EQ(pages[i][heading].substr(0, 10), "(A) (B)(C)");
      EXPECT_EQ(pages[i][static_cast<std::size_t>(top)], header_names_line(kHeading));
      const int rows = i == 0 ? lines - 18 : lines - 7;
      const auto on_page = listed(pages[i], heading + 1, rows);
      all.insert(all.end(), on_page.begin(), on_page.end());
    }
    std::vector<std::pair<int, int>> expected;
    for (int e = 1; e <= c.survey; ++e) expected.emplace_back(e, e);
    for (int p = 1; p <= c.questions - c.survey; ++p) expected.emplace_back(p, c.questions + 1 - p);
    EXPECT_EQ(all, expected);
  }
}

// Names are centred over their 18 columns (halves to even), cut to 18 so
// that they never run into the next column.
TEST(PrintoutLayout, HeaderNamesCentredAndCut) {
  struct Case {
    PrintoutHeading heading;
    std::string line;
  };
  const Case cases[] = {
      {{"AB", "ABC", "A", "01-02-2027"},
       blanks(9) + "AB" + blanks(17) + "ABC" + blanks(16) + "A" + blanks(16) + "01-02-2027"},
      {{"ABCDEFGHIJKLMNOPQRSTUV", "  BIOLOGY  ", "", "01-02-2027"},
       " ABCDEFGHIJKLMNOPQR" + blanks(7) + "BIOLOGY" + blanks(31) + "01-02-2027"},
      {{"X", "COURSE TITLE THAT IS FAR TOO LONG", "QUIZ TITLE THAT IS TOO LONG", "01-02-2027"},
       blanks(9) + "X" + blanks(10) + "COURSE TITLE THAT " + " QUIZ TITLE THAT IS" + blanks(7) +
           "01-02-2027"},
  };
  for (const Case& c : cases) EXPECT_EQ(header_names_line(c.heading), c.line);
}

}  // namespace
}  // namespace velmar::quiz
