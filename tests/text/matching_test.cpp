// Matching questions: the description table, the key, the width check and
// where the table goes.
#include <gtest/gtest.h>

#include "format_fixture.h"

namespace velmar::text::testing {
namespace {

// Each "\\" is a single backslash in the text and parts a description from its answer, so these
// are three pairs, each written with its right answer.
const std::string kAuthors =
    "Match each author with a work. A) Homer \\ The Odyssey B) Virgil \\ The Aeneid C) Dante \\ "
    "The Divine Comedy";

TEST(MatchingTest, AuthorsExampleWithAStoredOrder) {
  Formatter fm;
  fm.table[0] = {3, 1, 2};  // positions 1-3 hold the answers written third, first, second
  fm.reuse = true;
  // With the stored order 3, 1, 2, Homer's answer (written first) stands at position 2, Virgil's
  // at 3 and Dante's at 1, which makes the key "BCA".
  fm.run(kAuthors, {.key = 'Z'});
  // The table is 32 characters wide, trailing blank included, and 35 - 32 / 2 = 19.
  const std::string indent(19, ' ');
  EXPECT_EQ(fm.question_lines(), (std::vector<std::string>{
                                     "Match each author with a work.",
                                     indent + "a) Homer   A) The Divine Comedy ",
                                     indent + "b) Virgil  B) The Odyssey       ",
                                     indent + "c) Dante   C) The Aeneid        ",
                                 }));
  EXPECT_EQ(fm.answer_lines(), (std::vector<std::string>{"BCA", "EXACT"}));
  EXPECT_EQ(fm.f.answer_indent, 19);
  EXPECT_EQ(fm.f.typed_answer, 1);
  EXPECT_EQ(fm.f.answer_count, 3);
  EXPECT_EQ(fm.f.answer_columns, 1);
  EXPECT_EQ(fm.f.beeps, 0);
  EXPECT_TRUE(fm.reuse);  // only the choice layout clears it
}

TEST(MatchingTest, KeyNamesWhereEachAnswerWentWhateverTheDraw) {
  const char* works[] = {"The Odyssey", "The Aeneid", "The Divine Comedy"};
  for (int i = 0; i < 30; ++i) {
    Formatter fm;
    // The clock differs on every pass, from 300 up to 633.5, so a draw that depends on the time is
    // tried with many values.
    fm.clock.set(300.0 + i * 11.5);
    fm.run(kAuthors, {.key = 'Z'});  // matching shuffles without the randomize flag
    const std::string key = fm.f.answer_lines[1];
    // Asserted, not expected, because the loop below indexes the key by description.
    ASSERT_EQ(key.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      const int position = key[k] - 'A';  // 0-2; table lines follow the question line
      EXPECT_NE(fm.f.question_lines[2 + position].find(works[k]), std::string::npos)
          << "description " << k << " key " << key;
      EXPECT_EQ(fm.table[0][position], k + 1);
    }
  }
}

// The second pair is kept tiny so that the first alone decides both column widths.
std::string pair_text(std::size_t description, std::size_t answer) {
  return "Match. A) " + repeat('d', description) + " \\ " + repeat('m', answer) + " B) x \\ y";
}

TEST(MatchingTest, DescriptionAndAnswerUpToSixtyEightFit) {
  // Widths with "a) " and "A) ": 33 + 35 = 68.
  Formatter fm;
  fm.run(pair_text(30, 32), {.key = 'Z'});
  EXPECT_EQ(fm.f.typed_answer, 1);
  EXPECT_EQ(fm.f.answer_indent, 0);  // 35 - 71 / 2
  EXPECT_EQ(fm.f.question_line_count, 3);
  EXPECT_EQ(fm.f.question_lines[2].size(), 71u);
  EXPECT_EQ(fm.f.beeps, 0);

  // One more character makes 33 + 36 = 69. The table is dropped, the two message lines take the
  // place of the key, and the question text stays.
  fm.run(pair_text(30, 33), {.key = 'Z'});
  EXPECT_EQ(fm.answer_lines(),
            (std::vector<std::string>{std::string(kMatchingTooWide1), std::string(kMatchingTooWide2)}));
  EXPECT_EQ(fm.f.answer_indent, 4);
  EXPECT_EQ(fm.f.beeps, 1);
  EXPECT_EQ(fm.question_lines(), std::vector<std::string>{"Match."});
}

TEST(MatchingTest, SinglePairIsNotShuffled) {
  Formatter fm;
  fm.run("Match. A) Homer \\ The Odyssey", {.key = 'Z'});
  EXPECT_EQ(fm.answer_lines(), (std::vector<std::string>{"A", "EXACT"}));
  // No order is stored for a single pair, so the entry keeps its zero.
  EXPECT_EQ(fm.table[0][0], 0);
}

// Every "@" starts a new line, so the text fills exactly the requested number of question lines.
std::string question_of(int lines) {
  std::string text = "q1";
  for (int k = 2; k <= lines; ++k) text += "@q" + std::to_string(k);
  return text;
}

TEST(MatchingTest, LongQuestionIsReplacedByTheTable) {
  const std::string pairs = " A) x \\ y B) x2 \\ y2";  // table width 13, indent 29
  Formatter fm;
  fm.table[0] = {1, 2};
  fm.reuse = true;
  // 16 question lines and 2 table lines make 18, which still fits.
  fm.run(question_of(16) + pairs, {.key = 'Z'});
  EXPECT_EQ(fm.f.question_line_count, 18);
  EXPECT_EQ(fm.f.question_lines[17], std::string(29, ' ') + "a) x   A) y  ");

  fm.run(question_of(17) + pairs, {.key = 'Z'});
  EXPECT_EQ(fm.f.question_line_count, 2);
  EXPECT_EQ(fm.f.question_lines[1], std::string(25, ' ') + "a) x   A) y  ");
  EXPECT_EQ(fm.f.question_lines[2], std::string(29, ' ') + "b) x2  B) y2 ");

  // With a table too wide to leave four blanks, no text is lost.
  fm.run(question_of(18) + " A) " + repeat('d', 30) + " \\ " + repeat('m', 32) + " B) x \\ y", {.key = 'Z'});
  // This table is 71 wide and has indent 0, so there are no blanks to take away and the line must
  // still begin with its letter.
  EXPECT_EQ(fm.f.question_lines[1].substr(0, 3), "a) ");
}

TEST(MatchingTest, BraceDelimiterAndAnswersWithoutMatch) {
  Formatter fm;
  fm.table[0] = {1, 2};
  fm.reuse = true;
  // With "}" after the letters, the ")" inside f(x) stays text. The second item has no backslash,
  // so it becomes an answer with an empty description, and the key still has a letter for it.
  fm.run("Match. A} f(x) \\ g(x) B} plain", {.key = 'Z'});
  EXPECT_EQ(fm.question_lines(), (std::vector<std::string>{
                                     "Match.",
                                     std::string(26, ' ') + "a) f(x)  A) g(x)   ",
                                     std::string(26, ' ') + "b)       B) plain  ",
                                 }));
  EXPECT_EQ(fm.answer_lines(), (std::vector<std::string>{"AB", "EXACT"}));
}

}  // namespace
}  // namespace velmar::text::testing
