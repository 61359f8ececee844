// The pieces of the question screen: where lines go, centring, answer keys,
// the typed-answer field, and the frame in colour and monochrome.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen_golden.h"
#include "quiz/answer_input.h"
#include "quiz/legend.h"
#include "quiz/question_screen.h"
#include "quiz_files/question_records.h"
#include "section_fixture.h"

namespace velmar::quiz {
namespace {

namespace scan = platform::scan;
using platform::extended_key;
using platform::testing::Legend;

// Runs place_question over both spacings, a typed answer, and a long question split into halves.
// Besides the literal rows, it checks two rules common to the layouts with answers: the last
// answer row is at most 20, and the verdict row follows from where the separator is.
TEST(QuestionPlacement, RowsOfEachLayout) {
  struct Case {
    const char* what;
    int q, a;
    bool typed;
    QuestionHalf half;
    // Rows count from 1, so 0 stands for a part that the layout leaves out. Two rows are kept for
    // the question and for the answers because their difference shows the spacing: 7 and 9 is
    // double, 5 and 6 is single.
    int first_question, second_question, separator, first_answer, second_answer, box;
  };
  // The parts follow each other without a gap. In the first case the question takes rows 7 and 9,
  // the separator 10 and the answers 11, 13 and 15. The full screen case is the tightest: question
  // on 2 to 11, separator on 12, eight answers on 13 to 20.
  const Case cases[] = {
      // Double spacing: 2 + 3 < 11, first row 12 - 2 - 3 = 7.
      {"short choice", 2, 3, false, QuestionHalf::whole, 7, 9, 10, 11, 13, 0},
      // A typed answer counts 3 for the first row: 12 - 2 - 3 = 7; the box
      // is below the separator.
      {"short typed", 2, 0, true, QuestionHalf::whole, 7, 9, 10, 0, 0, 11},
      // Single spacing: 11 - (6 + 6 + 1) / 2 = 5, answers after the separator.
      {"single spaced", 6, 6, false, QuestionHalf::whole, 5, 6, 11, 12, 13, 0},
      // Never above row 2: 11 - (10 + 8 + 1) / 2 = 2.
      {"full screen", 10, 8, false, QuestionHalf::whole, 2, 3, 12, 13, 14, 0},
      // The question of a long question alone, single spaced from
      // 11 - (18 + 1) / 2 = 2.
      {"long, question half", 18, 3, false, QuestionHalf::question_only, 2, 3, 20, 0, 0, 0},
      // Its 3 answers alone, double spaced from 12 - 3 = 9; verdict above.
      {"long, answers half", 18, 3, false, QuestionHalf::answers_only, 0, 0, 0, 9, 11, 0},
      // 12 answers alone, single spaced from 12 - 11 / 2 = 7.
      {"long, many answers", 10, 12, false, QuestionHalf::answers_only, 0, 0, 0, 7, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QuestionPlacement p = place_question(c.q, c.a, c.typed, c.half);
    // A zero here demands an empty row list. A zero first answer below only skips the answer
    // checks, so those cases say nothing about answer_rows.
    if (c.first_question) {
      // ASSERT rather than EXPECT, because indexing a shorter vector on the next lines would be
      // undefined behaviour. A case that expects question rows therefore needs at least two
      // question lines.
      ASSERT_GE(p.question_rows.size(), 2u);
      EXPECT_EQ(p.question_rows[0], c.first_question);
      EXPECT_EQ(p.question_rows[1], c.second_question);
    } else {
      EXPECT_TRUE(p.question_rows.empty());
    }
    EXPECT_EQ(p.separator_row, c.separator);
    if (c.first_answer) {
      ASSERT_GE(p.answer_rows.size(), 2u);
      EXPECT_EQ(p.answer_rows[0], c.first_answer);
      EXPECT_EQ(p.answer_rows[1], c.second_answer);
      EXPECT_LE(p.answer_rows.back(), 20);
      // With a separator the verdict is written over it. The answers half has none, so the verdict
      // goes on the row just above the first answer, for example row 8 when the answers start on
      // 9.
      EXPECT_EQ(p.verdict_row, c.separator ? c.separator : c.first_answer - 1);
    }
    // Compared in every case, so the choice layouts must leave the box row at 0 and not at some
    // leftover value.
    EXPECT_EQ(p.box_row, c.box);
  }
}

// The answers half of a long list: every line on the screen and the verdict
// on a row of its own; only lists that need it take the note row.
TEST(QuestionPlacement, AnswersHalfOfLongLists) {
  struct Case {
    int lines;
    int first, last, verdict_row, verdict_col;
    bool on_note_row;
  };
  // All are single spaced: last is first + lines - 1. The centring rule 12 - (n - 1) / 2 gives 5
  // for 16 lines and 4 for 17, but 18 lines from row 4 would end on 21, so they start on 3. With
  // 19 lines ending on row 20 the verdict would fall on row 1, the header's, so the list runs to
  // row 21 instead. With 20 lines no row is left above, and the verdict moves to row 22, column
  // 13.
  const Case cases[] = {
      {16, 5, 20, 4, 34, false}, {17, 4, 20, 3, 34, false}, {18, 3, 20, 2, 34, false},
      {19, 3, 21, 2, 34, true},  {20, 2, 21, 22, 13, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const QuestionPlacement p = place_question(3, c.lines, false, QuestionHalf::answers_only);
    // The size must match before front and back are read, since both are undefined on an empty
    // vector. It also proves that no answer line is dropped when the list is squeezed.
    ASSERT_EQ(p.answer_rows.size(), static_cast<std::size_t>(c.lines));
    EXPECT_EQ(p.answer_rows.front(), c.first);
    EXPECT_EQ(p.answer_rows.back(), c.last);
    EXPECT_EQ(p.verdict_row, c.verdict_row);
    EXPECT_EQ(p.verdict_col, c.verdict_col);
    EXPECT_EQ(p.answers_on_note_row, c.on_note_row);
  }
}

// Pairs on each side of the limit of 19 rows, counting question, answers and one separator. For
// typed answers 14 + 5 + 1 = 20 is too long, while 13 + 5 + 1 = 19 still fits.
TEST(QuestionPlacement, LongQuestionMode) {
  EXPECT_TRUE(is_long_question(18, 3, false));   // 3 + 18 + 1 > 19
  EXPECT_FALSE(is_long_question(15, 3, false));  // 19 rows fit
  EXPECT_TRUE(is_long_question(14, 1, true));    // a typed answer takes 5 rows
  EXPECT_FALSE(is_long_question(13, 1, true));
}

// The lengths are chosen so that simpler rounding fails. Truncating would put length 11 at column
// 45 instead of 46, and rounding halves up would put length 9 at 27 instead of 26.
TEST(Centring, HalvesGoToTheEvenNeighbour) {
  // (18 - n) / 2: 4.5 -> 4, 2.5 -> 2, 3.5 -> 4.
  EXPECT_EQ(centred_column(9, 22), 26);
  EXPECT_EQ(centred_column(13, 63), 65);
  EXPECT_EQ(centred_column(11, 42), 46);
  // A text as wide as the 18-column field gets no offset and starts on the field's first column.
  EXPECT_EQ(centred_column(18, 22), 22);
  // 40 - n / 2: 40 - 2.5 -> 38, 40 - 3.5 -> 36, 40 - 5 = 35.
  EXPECT_EQ(note_column(5), 38);
  EXPECT_EQ(note_column(7), 36);
  EXPECT_EQ(note_column(10), 35);
}

// The number of answers decides which keys count: a digit is refused once there are ten answers,
// and a letter is refused below ten. Zero is the result for a key that chooses nothing, so answers
// are numbered from 1.
TEST(AnswerKeys, DigitsBelowTenAnswersLettersFromTen) {
  // Only answer_count is filled in; the key and label functions are tested on that field alone.
  text::FormattedQuestion nine, ten;
  nine.answer_count = 9;
  ten.answer_count = 10;
  EXPECT_EQ(chosen_answer(nine, "9"), 9);
  EXPECT_EQ(chosen_answer(nine, "1"), 1);
  // The key 0 is a digit but no answer's number, so it gives the same result as a key that is not
  // an answer.
  EXPECT_EQ(chosen_answer(nine, "0"), 0);
  EXPECT_EQ(chosen_answer(nine, "A"), 0);
  // Letters count in either case: lower-case j is the tenth letter and so answer 10.
  EXPECT_EQ(chosen_answer(ten, "j"), 10);
  EXPECT_EQ(chosen_answer(ten, "C"), 3);
  EXPECT_EQ(chosen_answer(ten, "K"), 0);  // beyond the answers
  EXPECT_EQ(chosen_answer(ten, "1"), 0);
  EXPECT_EQ(chosen_answer(ten, extended_key(scan::f1)), 0);
  // The label is the reverse of the key lookup: answer 9 of nine is chosen by 9, and answer 10 of
  // ten by J. The two must switch at the same count, or the screen would show keys that do not
  // work.
  EXPECT_EQ(answer_label(nine, 9), '9');
  EXPECT_EQ(answer_label(ten, 10), 'J');
}

// Each case types its keys into an empty field, then checks text and cursor. The cursor counts
// from 1 and starts on 1, so after three letters it is on 4. Overwriting is the initial mode:
// after A, B, C and two lefts it is on 2, and X replaces B and moves it to 3.
TEST(TypedField, EditingKeys) {
  const std::string left = extended_key(scan::left), right = extended_key(scan::right);
  const std::string ins = extended_key(scan::insert), del = extended_key(scan::del);
  const std::string cl = extended_key(scan::ctrl_left), cr = extended_key(scan::ctrl_right);
  struct Case {  // NOLINT(clang-analyzer-optin.performance.Padding): fields in the order a case reads
    const char* what;
    // The limit bounds the cursor as well as the text. With limit 3 the cursor stays on 3 after C,
    // so D replaces C and gives ABD.
    int limit;
    std::vector<std::string> keys;
    std::string text;
    int cursor;
  };
  const Case cases[] = {
      {"upper-cased", 20, {"p", "a", "r"}, "PAR", 4},
      {"overwrite", 20, {"A", "B", "C", left, left, "X"}, "AXC", 3},
      {"insert", 20, {"A", "B", "C", left, left, ins, "X"}, "AXBC", 3},
      {"backspace", 20, {"A", "B", "C", "\b"}, "AB", 3},
      {"backspace at the start", 20, {"A", left, "\b"}, "A", 1},
      {"delete", 20, {"A", "B", "C", left, left, del}, "AC", 2},
      {"limit keeps the last place", 3, {"A", "B", "C", "D"}, "ABD", 3},
      {"insert at the limit drops the last", 3, {"A", "B", "C", left, ins, "X"}, "AXB", 3},
      {"right stops at the limit", 3, {right, right, right, right}, "", 3},
      {"ctrl+left to the word start", 20, {"O", "N", "E", " ", "T", "W", "O", cl}, "ONE TWO", 5},
      {"ctrl+left twice", 20, {"O", "N", "E", " ", "T", "W", "O", cl, cl}, "ONE TWO", 1},
      {"ctrl+right to the next word", 20, {"O", "N", "E", " ", "T", "W", "O", cl, cl, cr}, "ONE TWO", 5},
      {"code 128 is typed", 20, {"\x80"}, "\x80", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TypedField field = make_typed_field("", c.limit);
    // The result tells whether the key belongs to the field, not whether it changed anything:
    // backspace at the start and right at the limit also return true.
    for (const std::string& key : c.keys) EXPECT_TRUE(edit_typed_field(field, key));
    EXPECT_EQ(field.text, c.text);
    EXPECT_EQ(field.cursor, c.cursor);
  }
  // Keys that the field does not take return false and leave the text alone, so a caller can act
  // on Enter or Page Down itself.
  TypedField field = make_typed_field("AB", 20);
  EXPECT_FALSE(edit_typed_field(field, "\x81"));  // above 128
  EXPECT_FALSE(edit_typed_field(field, "\r"));
  EXPECT_FALSE(edit_typed_field(field, extended_key(scan::page_down)));
  EXPECT_EQ(field.text, "AB");
}

// An empty field has two stored forms: entered_text gives a full stop, typed_text an empty string.
// Reading the full stop back must give an empty field, or it would show up as part of the answer.
TEST(TypedField, StoredTexts) {
  EXPECT_EQ(entered_text(make_typed_field("", 20)), ".");
  EXPECT_EQ(typed_text(make_typed_field("", 20)), "");
  EXPECT_EQ(make_typed_field(".", 20).text, "");  // an entered blank shows as a blank field
  // Blanks at the end are cut from the stored text, although they were typed into the field.
  TypedField field = make_typed_field("", 20);
  for (const char* key : {"A", " ", " "}) edit_typed_field(field, key);
  EXPECT_EQ(typed_text(field), "A");
}

using testing::SectionWorld;

// The question screen's colours: 'c' the cyan header and panels, '.' the
// question area, 'm' the legend, 'k' the row below.
const Legend kQuestionColours{{'c', 0, 3}, {'.', 15, 1}, {'m', 15, 5}, {'k', 7, 0}};

// The answers stand inside the question text under letters, and B marks Mercury as correct. With
// three answers the screen labels them by digit, so the correct one is shown as 2.
std::vector<QuestionRecord> one_choice_question() {
  return {testing::question('B', "Which planet is closest to the sun? A) Venus B) Mercury C) Mars")};
}

// The rows agree with the placement rule for one question line and three answers: the first row is
// 12 - 1 - 3 = 8, the separator is on 9 and the answers are on 10, 12 and 14.
TEST(Frame, ColourFrameOfTheGradedSection) {
  SectionWorld w(one_choice_question());
  w.option(1, true);  // the name is recorded: [F1]
  // Escape asks for confirmation and Y gives it, which ends the section.
  w.script().key(testing::esc()).key("Y");
  w.section(Section::graded);
  // The page seen with the first key is compared, because the Escape that follows brings the quit
  // prompt over the legend.
  const auto& first = w.keys.seen.front().page;

  // The header with the name [F1] records, the question at column 8 with its
  // separator and the answers labelled by digit, and below the legend of the
  // graded section with review off ([F1], [PG DN], [ESC]) between the score
  // panel and the calculator hint.
  EXPECT_SCREEN(first, R"(
 QUEST.   1 OF   1       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL






       Which planet is closest to the sun?
                   ────────────────────────────────────────
                                 1) Venus

                                 2) Mercury

                                 3) Mars







  Score    [F1] = Type name                                           Press [F5]
     0                                                                   for
 Correct                     [PG DN] = Next     [ESC] = Quit & Grade  calculator)");
  EXPECT_COLOURS(first, kQuestionColours, R"(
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
ccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcccccccccc
ccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcccccccccc
ccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcccccccccc
kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk)");
}

TEST(Frame, ReviewOnShowsMovesAndHidesTheScoreWithoutCorrectAnswers) {
  SectionWorld w(one_choice_question());
  w.option(6, true);
  w.script().key(testing::esc()).key("Y");
  w.section(Section::graded);
  const auto& first = w.keys.seen.front().page;
  // No [F1]; [F2], [PG UP], [HOME] and [END]; the score panel blank and in
  // the legend's colours.
  EXPECT_SCREEN(first, R"(
 QUEST.   1 OF   1       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL






       Which planet is closest to the sun?
                   ────────────────────────────────────────
                                 1) Venus

                                 2) Mercury

                                 3) Mars







                                               [HOME] = First         Press [F5]
           [F2] = Jump to    [PG UP] = Before   [END] = Last             for
                             [PG DN] = Next     [ESC] = Quit & Grade  calculator)");
  // Only the three legend rows are spelled out. The first ten columns carry the legend's colour
  // here, where the graded frame without review has a cyan score panel.
  EXPECT_COLOURS(first, kQuestionColours, R"(





















mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcccccccccc
mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcccccccccc
mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmcccccccccc)");
}

// Unlike the two tests above, this one compares the console after the section has ended, so the
// confirmation box is still over the legend.
TEST(Frame, MonochromeUsesBlackAndWhiteOnly) {
  SectionWorld w(one_choice_question());
  // Set before the section runs, so that the whole frame is drawn for this display.
  w.program.shell.colour_display = ColourDisplay::monochrome;
  w.option(7, true);
  // Key 1 chooses Venus while the record's correct answer is B, which brings up the INCORRECT
  // verdict. It starts at column 34 and takes 11 of the separator's 40 columns.
  w.script().key("1").key(testing::esc()).key("Y");
  w.section(Section::graded);
  // The frame drawn in lines instead of colours; the chosen label inverse,
  // the correct one blinking, the verdict black on white.
  EXPECT_SCREEN(w.con, R"(
 QUEST.   1 OF   1       SMITH, JO           BIOLOGY 101        BIOLOGY FINAL






       Which planet is closest to the sun?
                   ────────────── INCORRECT ───────────────
                                 1) Venus

                                 2) Mercury

                                 3) Mars






══════════╦══════════════════════════════════════════════════════════╦══════════
  Score   ╔═════════════════════════════════════════════════════════╗║Press [F5]
     0    ║       Are you sure you want to quit & grade? Y-N        ║║   for
 Correct  ╚═════════════════════════════════════════════════════════╝║calculator)");
  // Three colour pairs must cover the whole screen, prompt included: white on black, its inverse,
  // and blinking white, where 23 is colour 7 plus 16 for blinking.
  const Legend colours{{'.', 7, 0}, {'i', 0, 7}, {'B', 23, 0}};
  EXPECT_COLOURS(w.con, colours, R"(
iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
.................................iiiiiiiiiii....................................
................................iii.............................................
................................................................................
................................BBB.............................................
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
................................................................................
................................................................................
................................................................................)");
}

}  // namespace
}  // namespace velmar::quiz
