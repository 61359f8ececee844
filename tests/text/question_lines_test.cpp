// Question lines: breaking at blanks and at "@", the line limit, and the
// preparation of the text (links, code-0 records).
#include <gtest/gtest.h>

#include "format_fixture.h"

namespace velmar::text::testing {
namespace {

// One text and the complete list of lines expected from it; the name is printed when a case fails.
struct LineCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

TEST(QuestionLinesTest, BreaksAtBlanksAndAtMarks) {
  const std::string x30 = repeat('x', 30), y35 = repeat('y', 35);
  const std::string line66 = x30 + " " + y35;
  const LineCase cases[] = {
      {"66 characters fit line 1", line66, {line66}},
      {"one more word moves to line 2", line66 + " zz", {line66, "zz"}},
      {"later lines hold 71",
       repeat('x', 66) + " " + repeat('y', 71) + " z",
       {repeat('x', 66), repeat('y', 71), "z"}},
      {"@ at 71 ends line 1 at 70", repeat('x', 70) + "@next", {repeat('x', 70), "     next"}},
      {"@ at 72 is out of reach", x30 + " " + repeat('y', 40) + "@z", {x30, repeat('y', 40), "     z"}},
      {"@ first gives an empty line", "@Read this", {"", "     Read this"}},
      {"@@ gives a line of five blanks", "a@@b", {"a", "     ", "     b"}},
      {"instructions text",
       "Read each question carefully.@Press the number or letter of your answer.@Ask your "
       "instructor if anything is unclear.",
       {"Read each question carefully.", "     Press the number or letter of your answer.",
        "     Ask your instructor if anything is unclear."}},
      {"a word longer than the line is cut", repeat('x', 100), {repeat('x', 66), repeat('x', 34)}},
      {"outer blanks trimmed, inner kept", "   two  blanks   ", {"two  blanks"}},
      {"links removed, unmatched [ kept", "See [READ1.TXT]the [MAP.BMP]map [open", {"See the map [open"}},
      {"blank text gives no lines", "      ", {}},
  };
  for (const LineCase& c : cases) {
    Formatter fm;
    fm.run(c.text);
    EXPECT_EQ(fm.question_lines(), c.lines) << c.name;
    EXPECT_EQ(fm.f.answer_count, 0) << c.name;
    EXPECT_EQ(fm.f.answer_line_count, 0) << c.name;
  }
}

// Joins l1, l2 and so on with "@", giving exactly n question lines whose text tells their number.
std::string numbered_lines(int n) {
  std::string text;
  for (int k = 1; k <= n; ++k) text += (k > 1 ? "@l" : "l") + std::to_string(k);
  return text;
}

TEST(QuestionLinesTest, MoreThanTwentyLinesReplaceLineOneWithTheMessage) {
  Formatter fm;
  // Twenty is the last count that passes without a message or a beep.
  fm.run(numbered_lines(20));
  EXPECT_EQ(fm.f.question_line_count, 20);
  EXPECT_EQ(fm.f.question_lines[1], "l1");
  EXPECT_EQ(fm.f.question_lines[20], "     l20");
  EXPECT_EQ(fm.f.beeps, 0);

  fm.run(numbered_lines(21) + " A) yes B) no");
  EXPECT_EQ(fm.f.question_line_count, 20);
  EXPECT_EQ(fm.f.question_lines[1], kTooManyQuestionLines);
  EXPECT_EQ(fm.f.question_lines[2], "     l2");
  EXPECT_EQ(fm.f.beeps, 1);
  // Formatting goes on with the answers.
  EXPECT_EQ(fm.answer_lines(), (std::vector<std::string>{"1) yes ", "2) no "}));
}

TEST(QuestionLinesTest, LinesAboveTheCountKeepWhatTheyHeld) {
  Formatter fm;
  fm.f.question_lines[2] = "old two";
  fm.f.answer_lines[3] = "old answer";
  // Question lines past the count are stale, so a reader has to go by question_line_count.
  fm.run("One line.");
  EXPECT_EQ(fm.f.question_line_count, 1);
  EXPECT_EQ(fm.f.question_lines[2], "old two");
  EXPECT_EQ(fm.f.answer_lines[3], "");  // answer lines are always emptied
}

TEST(QuestionLinesTest, RecordNeverFilledGivesNothing) {
  Formatter fm;
  fm.f.question_lines[1] = "old";
  // The string is built by count because a literal would end at its first zero byte. The answers
  // and the key after the zeros must have no effect.
  fm.run(std::string(40, '\0') + " A) one B) two", {.key = 'B'});
  EXPECT_EQ(fm.f.question_line_count, 0);
  EXPECT_EQ(fm.f.question_lines[1], "old");
  EXPECT_EQ(fm.f.answer_count, 0);
  EXPECT_EQ(fm.f.answer_line_count, 0);
}

TEST(QuestionLinesTest, NoteIsCutAtSeventyOneAndTrimmed) {
  Formatter fm;
  // The note is 73 characters long, so the cut at 71 keeps the 70 n's and the x. The "::" and what
  // follows it stay out of the question lines.
  fm.run("Question? ::" + repeat('n', 70) + "xyz");
  EXPECT_EQ(fm.f.note_text, repeat('n', 70) + "x");
  EXPECT_EQ(fm.question_lines(), std::vector<std::string>{"Question?"});
  // A text without a note must clear the one left by the run before.
  fm.run("Question?");
  EXPECT_EQ(fm.f.note_text, "");
}

}  // namespace
}  // namespace velmar::text::testing
