// One question on the screen: reading and formatting it, where its lines
// go, drawing it (whole, or one half of a long question), the answer
// labels and their marking, the verdict, the note, the box of a typed
// answer and the correct typed answer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "quiz/attempt.h"
#include "quiz/quiz_run.h"
#include "quiz_files/question_records.h"
#include "text/format_question.h"

namespace velmar {
struct Program;
}

namespace velmar::quiz {

// Where the lines of a question go. Rows are screen rows.
struct QuestionPlacement {
  std::vector<int> question_rows;  // one per question line shown
  int separator_row = 0;           // the 40 "─" at column 20; 0 = none
  std::vector<int> answer_rows;    // one per answer line (choice questions)
  int verdict_row = 0;             // 0 = none
  int verdict_col = 34;
  int box_row = 0;  // typed answer: top row of the answer box
  // The answers half of a long list also fills row 21, the note row; the
  // note then waits for the question half.
  bool answers_on_note_row = false;
};

// Which part of the question is on the screen.
enum class QuestionHalf { whole, question_only, answers_only };

// A question takes the long-question mode when A + Q + 1 > 19, where A is 5
// for a typed answer and otherwise the number of answer lines.
bool is_long_question(int question_lines, int answer_lines, bool typed);

// The rows of each line for the given half.
//  - whole: fewer than 11 lines (A + Q) are double-spaced from row 12 - Q - A
//    (a typed answer counts 3 rows there), others single-spaced from row
//    11 - (A + Q + 1) / 2 but not above row 2; the separator (the verdict
//    row) is on the row after the last question line and the answers start
//    on the row after it.
//  - question_only: the same with no answers.
//  - answers_only: the n answers (a typed answer counts 3) from row 12 - n
//    double-spaced (n < 11) or 12 - (n - 1) / 2 single-spaced; no separator;
//    the verdict row is the row above the first answer. Up to 18 lines and
//    their verdict row stay inside rows 2-20. 19 and 20 lines also take row
//    21 (the note row), so that every answer is on the screen: 19 lines
//    stand on rows 3-21 below their verdict; 20 lines fill rows 2-21 and
//    their verdict goes to row 22 at column 13, left of the TAB prompt.
QuestionPlacement place_question(int question_lines, int answer_lines, bool typed, QuestionHalf half);

// A question read and formatted for display.
struct QuestionView {
  Section section = Section::graded;
  int position = 0;
  int question = 0;
  QuestionRecord record;
  text::FormattedQuestion formatted;
  bool typed = false;   // fill-in or matching
  int matching = 0;     // matching item count m (0 = fill-in or choice)
  std::string graphic;  // the graphic link's name ("" = none, or no graphics can be shown)
  bool long_question = false;
  QuestionHalf half = QuestionHalf::whole;
  QuestionPlacement placement;
};

// Reads the question of `position` and formats it (reusing the answer order
// it was shuffled into before; answers shuffled only in the graded section
// with option 4). An answer code below "A" gives `improper` set and nothing
// formatted. Records the question's kind in the attempt. Sounds the
// formatter's beeps.
struct PreparedQuestion {
  bool improper = false;
  QuestionView view;
};
Result<PreparedQuestion> prepare_question(Program& program, QuizRun& run, Section section, int position);

// Clears the question area and draws the current half of the question:
// question lines (line 1 at column 8, the others at 4), the separator, the
// answer lines at column answer_indent + 4 or the typed-answer box.
void draw_question(platform::Console& con, platform::ColourDisplay colour_display, QuestionView& view);

// The label character of displayed answer n: "1".."9" with fewer than 10
// answers, otherwise "A".."T".
char answer_label(const text::FormattedQuestion& formatted, int n);
// Displayed answer number of a label character (0 = none).
int answer_of_label(const text::FormattedQuestion& formatted, char label);

// The screen cell of the label of displayed answer n, found by reading the
// screen at the start of each answer column of each answer row.
struct LabelCell {
  int row = 0;
  int col = 0;  // column of the label character
};
std::vector<LabelCell> label_cells(const platform::Console& con, const QuestionView& view);

enum class LabelMark { normal, chosen, correct };
// Reprints the label of displayed answer n as " X)" one column to its left.
void mark_label(platform::Console& con, platform::ColourDisplay colour_display, const QuestionView& view,
                int n, LabelMark mark);
// All labels normal, then `chosen` (when not 0) marked.
void mark_selection(platform::Console& con, platform::ColourDisplay colour_display, const QuestionView& view,
                    int chosen);

// The displayed number of the correct answer (0 = none, as in the survey).
int correct_answer_number(const QuestionView& view);

// "  CORRECT  " / " INCORRECT " at column 34 of the verdict row.
void draw_verdict(platform::Console& con, platform::ColourDisplay colour_display, const QuestionView& view,
                  bool correct);
// The question's note centred on row 21 (nothing for an empty note, or
// while answers stand on row 21).
void draw_note(platform::Console& con, platform::ColourDisplay colour_display, const QuestionView& view);

// Typed answers: the field is the middle row of the box, columns 29-48.
inline constexpr int kFieldColumn = 29;
inline constexpr int kFieldWidth = 20;
int field_row(const QuestionView& view);
// The box with its texts; `show_enter_hint` adds "then press [ENTER]".
void draw_answer_box(platform::Console& con, platform::ColourDisplay colour_display, const QuestionView& view,
                     bool show_enter_hint);
// The field text padded to 20 columns.
void draw_field_text(platform::Console& con, platform::ColourDisplay colour_display, const QuestionView& view,
                     std::string_view text);
// "Correct answer" and the second box joined to the first, with the match
// letters on the joint and accepted answer 1 inside. label_column: 10 on the
// question screen, 13 in the review.
void draw_correct_typed_answer(platform::Console& con, platform::ColourDisplay colour_display,
                               const QuestionView& view, int label_column);

}  // namespace velmar::quiz
