// Fill-in-the-blank questions: the keyed answer, the alternatives after
// "FITB", the note, and the survey and broken-key cases.
#include <gtest/gtest.h>

#include "format_fixture.h"

namespace velmar::text::testing {
namespace {

// Holds every part in order: the question, the answer list, the "FITB" marker, the alternatives
// separated by "*", and the note after "::".
const std::string kOcean =
    "The largest ocean is the ____ Ocean. A) Pacific FITB Pacific Ocean*The Pacific :: It "
    "covers about a third of the earth.";

TEST(FillInTest, OceanExample) {
  Formatter fm;
  // Set to true beforehand, so that an unwanted clearing would show.
  fm.reuse = true;
  fm.run(kOcean);
  EXPECT_EQ(fm.answer_lines(), (std::vector<std::string>{"PACIFIC", "PACIFIC OCEAN", "THE PACIFIC"}));
  EXPECT_EQ(fm.question_lines(), std::vector<std::string>{"The largest ocean is the ____ Ocean."});
  EXPECT_EQ(fm.f.note_text, "It covers about a third of the earth.");
  EXPECT_EQ(fm.f.typed_answer, 49);  // where "FITB" stands
  EXPECT_EQ(fm.f.answer_indent, 30);
  // Counts the written answers, here only "A) Pacific"; the accepted alternatives add lines but no
  // answers.
  EXPECT_EQ(fm.f.answer_count, 1);
  EXPECT_EQ(fm.f.correct_letter, 'A');
  EXPECT_TRUE(fm.reuse);  // only the choice layout clears it
}

TEST(FillInTest, AcceptedAnswers) {
  struct Case {
    const char* name;
    std::string text;
    char key;
    // The keyed answer comes first, then the alternatives, all in capitals. A key without an
    // answer still takes the first line, as an empty one. With b to k there are ten alternatives:
    // B to H get their own lines and the eighth line keeps the rest, "I*J*K".
    std::vector<std::string> accepted;
  } cases[] = {
      {"no alternatives", "Q? A) Paris B) Rome FITB", 'B', {"ROME"}},
      {"lower-case marker", "Q? A) Paris fitb paree", 'A', {"PARIS", "PAREE"}},
      {"EXACT is an accepted answer", "Q? A) Paris FITB exact*Paree", 'A', {"PARIS", "EXACT", "PAREE"}},
      {"nine or more: seven and the remainder",
       "Q? A) a FITB b*c*d*e*f*g*h*i*j*k",
       'A',
       {"A", "B", "C", "D", "E", "F", "G", "H", "I*J*K"}},
      {"exactly eight alternatives",
       "Q? A) a FITB b*c*d*e*f*g*h*i",
       'A',
       {"A", "B", "C", "D", "E", "F", "G", "H", "I"}},
      {"blanks around alternatives, empty ones skipped",
       "Q? A) Paris FITB  Paree * *  Lutece *",
       'A',
       {"PARIS", "PAREE", "LUTECE"}},
      {"key beyond the answers gives an empty first answer", "Q? A) Paris FITB Paree", 'C', {"", "PAREE"}},
      {"key that is no letter A-T", "Q? A) Paris FITB Paree", '[', {"", "PAREE"}},
      {"answers cut to the limit",
       "Q? A) " + repeat('k', 25) + " FITB " + repeat('m', 22),
       'A',
       {repeat('K', 20), repeat('M', 20)}},
  };
  for (const Case& c : cases) {
    Formatter fm;
    fm.run(c.text, {.key = c.key});
    EXPECT_EQ(fm.answer_lines(), c.accepted) << c.name;
  }
}

// The limit cuts each answer separately, "PACIFIC OCEAN" to its first ten characters, and the
// indent falls from 30 to 20 with it.
TEST(FillInTest, SmallerLimitCutsAndIndentsLess) {
  Formatter fm;
  fm.run(kOcean, {.fill_in_limit = 10});
  EXPECT_EQ(fm.answer_lines(), (std::vector<std::string>{"PACIFIC", "PACIFIC OC", "THE PACIFI"}));
  EXPECT_EQ(fm.f.answer_indent, 20);
}

// With a survey key the line keeps its letter, its case and its trailing blank, and the
// alternatives are left out.
TEST(FillInTest, SurveyKeyShowsTheFirstAnswerAsWritten) {
  for (char key : {'Z', ' '}) {
    Formatter fm;
    fm.run(kOcean, {.key = key});
    EXPECT_EQ(fm.answer_lines(), std::vector<std::string>{"A) Pacific "});
    EXPECT_EQ(fm.f.correct_letter, key);
  }
}

// "Paris" follows the marker, but without a written answer the alternatives are not used either.
// The marker and the note are still recognised.
TEST(FillInTest, WithoutAnswerListNothingIsAccepted) {
  Formatter fm;
  fm.run("Name the capital. FITB Paris :: Think of France.");
  EXPECT_NE(fm.f.typed_answer, 0);
  EXPECT_EQ(fm.f.answer_count, 0);
  EXPECT_EQ(fm.f.answer_line_count, 0);
  EXPECT_EQ(fm.f.note_text, "Think of France.");
}

TEST(FillInTest, LinkBeforeTheMarkerDoesNotShiftItsPart) {
  Formatter fm;
  fm.run("See [CHAP1.TXT]. A) Paris FITB Paree");
  EXPECT_EQ(fm.answer_lines(), (std::vector<std::string>{"PARIS", "PAREE"}));
  // In the text as passed the marker stands at 27; taking out the 11 characters of "[CHAP1.TXT]"
  // moves it to 16. Cutting at the old position would miss the alternatives.
  EXPECT_EQ(fm.f.typed_answer, 16);  // counted in the text without the link
}

}  // namespace
}  // namespace velmar::text::testing
