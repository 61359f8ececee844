// Reading, formatting, placing and drawing one question.
#include "quiz/question_screen.h"

#include <algorithm>

#include "platform/codepage/cp437.h"
#include "quiz/legend.h"
#include "state/program.h"
#include "text/document_link.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::quiz {

namespace {

// The area holds 19 rows, the figure that is_long_question compares against.
constexpr int kTopRow = 2, kBottomRow = 20;
constexpr int kNoteRow = 21;
// The long-question prompts stand on the legend's first row, both in the
// same span, so that the longer one leaves nothing behind the shorter.
constexpr int kPromptRow = 22, kPromptCol = 25, kPromptWidth = 29;
// The 11-character verdict fills columns 13-23 here and so ends before the prompt at column 25.
constexpr int kPromptRowVerdictCol = 13;
constexpr int kVerdictWidth = 11;  // "  CORRECT  " and " INCORRECT "
constexpr std::string_view kAnswerPrompt = "Press TAB to answer question.";  // columns 25-53
constexpr std::string_view kReadPrompt = "Press TAB to read question.";      // columns 26-52
// Two boxes of three rows each share one border row, which makes five. Both must fit, because the
// correct answer may be drawn below the typed one later.
constexpr int kTypedRows = 5;       // the answer box and the correct-answer box below it
constexpr int kTypedStartRows = 3;  // what a typed answer counts when the first row is chosen
constexpr std::string_view kMatchLetters = "abcdefghijklmnopqrst";

// A count of zero or less gives an empty list; the clamp keeps a negative count from becoming a
// huge size in reserve.
std::vector<int> spaced_rows(int first, int count, int step) {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) rows.push_back(first + i * step);
  return rows;
}

void set_legend_colours(platform::Console& con, ColourDisplay colour_display) {
  ui::set_colours(con, colour_display, 15, 5, 7, 0);
}

}  // namespace

// The 1 is the separator row. Nine question lines and nine answer lines need 19 rows and still
// fit; one more line splits the question into halves.
bool is_long_question(int question_lines, int answer_lines, bool typed) {
  const int a = typed ? kTypedRows : answer_lines;
  return a + question_lines + 1 > 19;
}

// Only computes rows and touches no screen. Rows left at 0 mean that the item is not shown, so
// callers test for 0 before they print.
QuestionPlacement place_question(int question_lines, int answer_lines, bool typed, QuestionHalf half) {
  QuestionPlacement p;
  const int q = question_lines;
  if (half == QuestionHalf::answers_only) {
    // Three rows counted at step 2 span five screen rows, just what the two joined boxes need:
    // first is 9 and the boxes cover rows 9-13.
    const int n = typed ? kTypedStartRows : answer_lines;
    int first = 0, step = 1;
    if (n < 11) {
      first = 12 - n;
      step = 2;
    } else {
      first = 12 - (n - 1) / 2;
    }
    // The answers and the verdict row above them stay inside the question
    // area when they fit; a longer list also takes the note row, so that
    // its last answer is still on the screen.
    const int span = (n - 1) * step + 1;
    // The extra 1 is the verdict row. 18 single-spaced lines need 19 rows and fit; 19 lines need
    // 20 and take the note row as well.
    const bool fits_area = span + 1 <= kBottomRow - kTopRow + 1;
    const int bottom = fits_area ? kBottomRow : kNoteRow;
    // Moves the list up when it would pass the bottom row, but not above the top row. With 18
    // lines the start is 4, the limit is 20 + 1 - 18 = 3, and so the list stands on rows 3-20 with
    // the verdict on row 2.
    first = std::max(kTopRow, std::min(first, bottom + 1 - span));
    p.answers_on_note_row = first + span - 1 == kNoteRow;
    if (first > kTopRow) {
      p.verdict_row = first - 1;
    } else {
      // Twenty lines leave no row above them: the verdict stands on the
      // prompt row, left of the prompt.
      p.verdict_row = kPromptRow;
      p.verdict_col = kPromptRowVerdictCol;
    }
    if (typed) {
      p.box_row = first;
    } else {
      p.answer_rows = spaced_rows(first, n, step);
    }
    return p;
  }

  const bool with_answers = half == QuestionHalf::whole;
  const int a = with_answers ? (typed ? kTypedRows : answer_lines) : 0;
  int first = 0, step = 1;
  // Two question lines and four answers make 6, so the start is 12 - 2 - 4 = 6: questions on rows
  // 6 and 8, separator on 9, answers on 10, 12, 14 and 16.
  if (a + q < 11) {
    step = 2;
    first = 12 - q - (with_answers && typed ? kTypedStartRows : a);
  } else {
    // Six question lines and eight answers start at 11 - 15 / 2 = 4: questions on rows 4-9,
    // separator on 10, answers on 11-18. At the limit of 18 lines in all, the start is 2 and the
    // last answer is on row 20.
    first = 11 - (a + q + 1) / 2;
  }
  first = std::max(first, kTopRow);
  p.question_rows = spaced_rows(first, q, step);
  const int last_question_row = first + (q - 1) * step;
  const int separator = std::max(last_question_row + 1, kTopRow);
  // A question half of 19 or more lines reaches row 20 and leaves no room for a separator. Both
  // rows then stay 0, and draw_verdict prints nothing.
  if (separator <= kBottomRow) p.separator_row = separator;
  p.verdict_row = p.separator_row;
  if (!with_answers) return p;
  const int first_answer = last_question_row + 2;
  if (typed) {
    p.box_row = separator + 1;
  } else {
    p.answer_rows = spaced_rows(std::max(first_answer, separator + 1), answer_lines, step);
  }
  return p;
}

// Fills the view in a fixed order: the record first, then the formatted lines, then the typed and
// long-question flags derived from them. Nothing is drawn here; draw_question computes the
// placement later.
Result<PreparedQuestion> prepare_question(Program& program, QuizRun& run, Section section, int position) {
  PreparedQuestion prepared;
  QuestionView& view = prepared.view;
  view.section = section;
  view.position = position;
  view.question = question_at(run.attempt, section, position);
  auto record = run.quiz->read_question(view.question);
  if (!record) return record.error();
  view.record = std::move(*record);
  // This is a successful result, so callers must test `improper` as well as the error. The view
  // then has its record but no formatted lines, and the question's kind is not recorded.
  if (view.record.answer_code < 'A') {
    prepared.improper = true;
    return prepared;
  }
  // [F3] is offered only when the pictures can be shown in this attempt.
  if (run.has_graphics() && run.graphics_available) view.graphic = text::scan_links(view.record.text).graphic;

  bool reuse_order = true;
  const text::QuestionToFormat question{.question_text = view.record.text,
                                        .answer_code = view.record.code_field,
                                        .shuffle_limit = static_cast<char>(view.record.shuffle_limit),
                                        .randomize = section == Section::graded && run.option_yes(4),
                                        .question_number = view.question,
                                        .fill_in_limit = run.fill_in_limit};
  text::format_question(question, reuse_order, run.answer_order, view.formatted, program.random,
                        program.io.clock);
  for (int i = 0; i < view.formatted.beeps; ++i) program.con().beep();

  view.typed = view.formatted.typed_answer != 0;
  view.matching = view.typed ? view.record.matching_items() : 0;
  auto& kinds = run.attempt.question_kinds;
  // Question numbers count from 1 and the table from 0; a number outside the table is left
  // unrecorded.
  if (view.question >= 1 && view.question <= static_cast<int>(kinds.size())) {
    kinds[static_cast<std::size_t>(view.question - 1)] =
        view.typed ? QuestionKind::typed : QuestionKind::choice;
  }
  // The line counts exist only after format_question has run. A long question opens on its
  // question half.
  view.long_question =
      is_long_question(view.formatted.question_line_count, view.formatted.answer_line_count, view.typed);
  view.half = view.long_question ? QuestionHalf::question_only : QuestionHalf::whole;
  return prepared;
}

// Placement is recomputed from view.half on each call, so changing the half and calling again
// switches the display. Call this before label_cells, draw_verdict or draw_answer_box, which all
// rely on the placement stored here.
void draw_question(platform::Console& con, ColourDisplay colour_display, QuestionView& view) {
  const auto& f = view.formatted;
  view.placement = place_question(f.question_line_count, f.answer_line_count, view.typed, view.half);
  const QuestionPlacement& p = view.placement;
  clear_question_area(con, colour_display);
  if (view.long_question) clear_note_row(con, colour_display);
  set_question_colours(con, colour_display);
  // Answers on the note row replace its monochrome frame line.
  if (p.answers_on_note_row) con.print_at(kNoteRow, 1, std::string(80, ' '));
  // Formatted lines are numbered from 1, hence i + 1, while the row list starts at 0.
  for (std::size_t i = 0; i < p.question_rows.size(); ++i) {
    // Lines past row 21 are dropped, since they would overwrite the legend that starts on row 22.
    if (p.question_rows[i] > kNoteRow) break;
    con.print_at(p.question_rows[i], i == 0 ? 8 : 4, f.question_lines[i + 1]);
  }
  if (p.separator_row) {
    std::string rule;
    for (int i = 0; i < 40; ++i) rule += "─"_cp;
    con.print_at(p.separator_row, 20, rule);
  }
  for (std::size_t i = 0; i < p.answer_rows.size(); ++i) {
    if (p.answer_rows[i] > kNoteRow) break;
    con.print_at(p.answer_rows[i], f.answer_indent + 4, f.answer_lines[i + 1]);
  }
  if (view.long_question) {
    set_legend_colours(con, colour_display);
    // A verdict on the prompt row gets blank cells of its own.
    if (p.verdict_row == kPromptRow) {
      // The 13 blanks cover columns 12-24: one cell on each side of the verdict, ending right
      // before the prompt.
      con.print_at(kPromptRow, kPromptRowVerdictCol - 1, std::string(kVerdictWidth + 2, ' '));
    }
    std::string prompt(kPromptWidth, ' ');
    if (view.half == QuestionHalf::question_only) {
      prompt.replace(0, kAnswerPrompt.size(), kAnswerPrompt);
    } else {
      // The 27-character text goes in at offset 1, leaving one blank at each end of the 29-cell
      // span. Replacing equal lengths keeps the span's width, so the other prompt is fully
      // overwritten.
      prompt.replace(1, kReadPrompt.size(), kReadPrompt);
    }
    con.print_at(kPromptRow, kPromptCol, prompt);
    set_question_colours(con, colour_display);
  }
}

// The number of answers, not n, picks the style: with 9 answers the ninth is "9", with 10 the
// first is "A" and the tenth "J". The caller keeps n within 1..answer_count.
char answer_label(const text::FormattedQuestion& formatted, int n) {
  if (formatted.answer_count < 10) return static_cast<char>('0' + n);
  return static_cast<char>('A' + n - 1);
}

// Inverts answer_label by trying each answer, so the two cannot disagree. The comparison is
// case-sensitive: a lower-case letter gives 0.
int answer_of_label(const text::FormattedQuestion& formatted, char label) {
  for (int n = 1; n <= formatted.answer_count; ++n) {
    if (answer_label(formatted, n) == label) return n;
  }
  return 0;
}

// The result is indexed by answer number, with element 0 unused. A cell whose row is 0 was not
// found. The answers must already be drawn, because the screen itself is searched.
std::vector<LabelCell> label_cells(const platform::Console& con, const QuestionView& view) {
  const auto& f = view.formatted;
  std::vector<LabelCell> cells(static_cast<std::size_t>(std::max(f.answer_count, 0) + 1));
  if (view.half == QuestionHalf::question_only) return cells;
  const int columns = std::clamp(f.answer_columns, 1, 4);
  // The 72 text columns are shared out evenly: 36, 24 or 18 cells for two, three or four columns.
  // With no indent, four columns start at 4, 22, 40 and 58.
  const int width = columns == 1 ? 72 : (72 + columns / 2) / columns;
  for (int row : view.placement.answer_rows) {
    if (row < 1 || row > 21) continue;
    for (int k = 0; k < columns; ++k) {
      const int col = f.answer_indent + 4 + k * width;
      // mark_label prints from one column left of the label to one column right of it, so 2..79
      // keeps all three cells on the screen.
      if (col < 2 || col > 79) continue;
      const char label = static_cast<char>(con.cell_char(row, col));
      const int n = answer_of_label(f, label);
      // A label counts only when ")" follows it, and the first cell found is kept, so similar text
      // further on cannot replace it.
      if (n > 0 && con.cell_char(row, col + 1) == ')' && cells[static_cast<std::size_t>(n)].row == 0) {
        cells[static_cast<std::size_t>(n)] = LabelCell{row, col};
      }
    }
  }
  return cells;
}

void mark_label(platform::Console& con, ColourDisplay colour_display, const QuestionView& view, int n,
                LabelMark mark) {
  const auto cells = label_cells(con, view);
  // An n of 0, or an answer not on the screen, is silently ignored, so callers may pass the result
  // of correct_answer_number unchecked.
  if (n < 1 || n >= static_cast<int>(cells.size()) || cells[static_cast<std::size_t>(n)].row == 0) return;
  const LabelCell cell = cells[static_cast<std::size_t>(n)];
  switch (mark) {
    case LabelMark::normal: set_question_colours(con, colour_display); break;
    case LabelMark::chosen: ui::set_colours(con, colour_display, 15, 4, 0, 7); break;
    case LabelMark::correct: ui::set_colours(con, colour_display, 15, 3, 23, 0); break;
  }
  // The same label and ")" are printed again, so later searches of the screen still find them.
  con.print_at(cell.row, cell.col - 1, std::string{' ', answer_label(view.formatted, n), ')'});
}

void mark_selection(platform::Console& con, ColourDisplay colour_display, const QuestionView& view,
                    int chosen) {
  // Every label is reset first, which removes an earlier choice without having to remember it.
  for (int n = 1; n <= view.formatted.answer_count; ++n)
    mark_label(con, colour_display, view, n, LabelMark::normal);
  if (chosen > 0) mark_label(con, colour_display, view, chosen, LabelMark::chosen);
}

int correct_answer_number(const QuestionView& view) {
  // "C" gives 3. A letter that does not fall on a displayed answer gives 0.
  const int n = view.formatted.correct_letter - 'A' + 1;
  return n >= 1 && n <= view.formatted.answer_count ? n : 0;
}

void draw_verdict(platform::Console& con, ColourDisplay colour_display, const QuestionView& view,
                  bool correct) {
  if (view.placement.verdict_row == 0) return;
  if (correct) {
    ui::set_colours(con, colour_display, 15, 3, 7, 0);
    con.print_at(view.placement.verdict_row, view.placement.verdict_col, "  CORRECT  ");
  } else {
    ui::set_colours(con, colour_display, 15, 4, 0, 7);
    con.print_at(view.placement.verdict_row, view.placement.verdict_col, " INCORRECT ");
  }
}

void draw_note(platform::Console& con, ColourDisplay colour_display, const QuestionView& view) {
  const std::string& note = view.formatted.note_text;
  if (note.empty() || view.placement.answers_on_note_row) return;
  ui::set_colours(con, colour_display, 15, 6, 0, 7);
  con.print_at(21, note_column(static_cast<int>(note.size())), note);
}

int field_row(const QuestionView& view) { return view.placement.box_row + 1; }

void draw_answer_box(platform::Console& con, ColourDisplay colour_display, const QuestionView& view,
                     bool show_enter_hint) {
  const int top = view.placement.box_row;
  set_question_colours(con, colour_display);
  ui::draw_double_box(con, {.row = top, .col = 28, .width = 22, .height = 3});
  con.print_at(top + 1, 10, "Type your answer");
  if (show_enter_hint) con.print_at(top + 2, 8, "then press [ENTER]");
  if (view.matching > 0) {
    // Letters go on the box's bottom border, each below its field column. The cap of 20 matches
    // both the field width and the number of letters.
    con.print_at(top + 2, 29, kMatchLetters.substr(0, static_cast<std::size_t>(std::min(view.matching, 20))));
    if (view.section == Section::graded) con.print_at(top + 1, 52, "Each match scores 1 point.");
  }
}

void draw_field_text(platform::Console& con, ColourDisplay colour_display, const QuestionView& view,
                     std::string_view text) {
  // Long text is cut and short text padded, so every call overwrites the whole field and leaves no
  // old characters behind.
  std::string shown(text.substr(0, kFieldWidth));
  shown.resize(kFieldWidth, ' ');
  set_question_colours(con, colour_display);
  con.print_at(field_row(view), kFieldColumn, shown);
}

void draw_correct_typed_answer(platform::Console& con, ColourDisplay colour_display, const QuestionView& view,
                               int label_column) {
  // The second box's top border falls on the first one's bottom border. With box_row 11 the joint
  // is row 13, the answer row 14 and the last border row 15.
  const int joint = view.placement.box_row + 2;
  set_question_colours(con, colour_display);
  con.print_at(joint + 1, label_column, "Correct answer");
  ui::draw_double_box(con, {.row = joint, .col = 28, .width = 22, .height = 3});
  // The box must be drawn first: its top corners are then replaced by these joints, and the match
  // letters are printed again over its border.
  con.print_at(joint, 28, "╠"_cp);
  con.print_at(joint, 49, "╣"_cp);
  if (view.matching > 0) {
    con.print_at(joint, 29, kMatchLetters.substr(0, static_cast<std::size_t>(std::min(view.matching, 20))));
  }
  // Cut to 20 characters so that a long answer stops at column 48, before the right border.
  con.print_at(joint + 1, 29, view.formatted.answer_lines[1].substr(0, kFieldWidth));
}

}  // namespace velmar::quiz
