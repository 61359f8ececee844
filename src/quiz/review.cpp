/*
 * Lets the student page through the graded questions that earned less than full marks. The list of
 * positions is built once on entry, and the key loop moves an index through it, redrawing frame,
 * key legend and question for each move. Entering with at least one wrong answer overwrites typed
 * matching answers in the attempt, so the score record, which needs the letters in the question's
 * own order, has to be made first.
 */
#include "quiz/review.h"

#include "platform/keyboard.h"
#include "quiz/section_runner.h"
#include "state/program.h"
#include "ui/windows.h"

namespace velmar::quiz {

namespace {

namespace scan = platform::scan;

// Both columns are included: 12 to 65 writes 54 blanks. to_col must not lie left of from_col, or
// the count could go negative and turn into a huge size.
void fill(platform::Console& con, int row, int from_col, int to_col) {
  con.print_at(row, from_col, std::string(static_cast<std::size_t>(to_col - from_col + 1), ' '));
}

// The review's bottom rows in place of the question screen's legend and
// panels: its keys in the middle, "Correct" on the left, "Your answer" on
// the right, row 25 blank.
void draw_review_keys(platform::Console& con, ColourDisplay colour_display) {
  const bool colour = is_colour(colour_display);
  con.reset_print_region();
  colour ? con.set_colour(15, 5) : con.set_colour(7, 0);
  // The three panels tile the 80 columns: 1-11, 12-65 and 66-80. Each is filled before its text or
  // box is drawn, since the blanks would wipe them out.
  for (int row = 22; row <= 24; ++row) fill(con, row, 12, 65);
  con.print_at(22, 15, "[PG UP] = Previous incorrectly answered question.");
  con.print_at(23, 15, "[PG DN] = Next incorrectly answered question.");
  con.print_at(24, 17, "[HOME] = First   [END] = Last   [ESC]= Quit");

  colour ? con.set_colour(0, 3) : con.set_colour(7, 0);
  for (int row = 22; row <= 24; ++row) fill(con, row, 1, 11);
  ui::draw_double_box(con, {.row = 22, .col = 2, .width = 9, .height = 3});
  colour ? con.set_colour(0, 3) : con.set_colour(7 + 16, 0);
  con.print_at(23, 3, "Correct");

  colour ? con.set_colour(15, 4) : con.set_colour(7, 0);
  for (int row = 22; row <= 24; ++row) fill(con, row, 66, 80);
  ui::draw_double_box(con, {.row = 22, .col = 67, .width = 13, .height = 3});
  colour ? con.set_colour(15, 4) : con.set_colour(0, 7);
  con.print_at(23, 68, "Your answer");

  con.set_colour(7, 0);
  fill(con, 25, 1, 80);
}

}  // namespace

std::vector<int> wrong_positions(const Attempt& attempt) {
  std::vector<int> out;
  for (std::size_t i = 0; i < attempt.graded_answers.size(); ++i) {
    // A partly correct answer, say 0.5, is listed too. Index 0 is stored as position 1.
    if (attempt.graded_answers[i].correctness < 1) out.push_back(static_cast<int>(i) + 1);
  }
  return out;
}

void restore_displayed_match_letters(Attempt& attempt) {
  for (PositionAnswer& answer : attempt.graded_answers) {
    if (!answer.displayed_letters.empty()) answer.typed = answer.displayed_letters;
  }
}

void review_wrong_answers(Program& program, ColourDisplay colour_display, QuizRun& run) {
  auto& con = program.con();
  auto& keys = program.keys();
  const std::vector<int> wrong = wrong_positions(run.attempt);
  if (wrong.empty()) return;
  restore_displayed_match_letters(run.attempt);
  const int last = static_cast<int>(wrong.size());

  int k = 1;
  bool show = true;
  ReviewQuestion shown;
  for (;;) {
    if (show) {
      const int position = wrong[static_cast<std::size_t>(k - 1)];
      // The frame comes first because the review's keys replace its bottom rows.
      draw_section_frame(program, run, Section::graded, position);
      draw_review_keys(con, colour_display);
      auto question = show_question_for_review(program, run, position);
      // A question that cannot be read does not end the review. The state is replaced even then,
      // so that [TAB] does not act on the question shown before.
      shown = question ? std::move(*question) : ReviewQuestion{};
      show = false;
    }
    const std::string key = keys.wait_any_key();
    // An extended key is a zero byte followed by its scan code. The cast keeps codes above 127
    // from turning negative, and -1 stands for an ordinary key.
    const int sc = key.size() == 2 && key[0] == '\0' ? static_cast<unsigned char>(key[1]) : -1;
    int target = 0;  // set by every key that moves
    if (sc == scan::page_up || sc == scan::up) {
      target = k - 1;
    } else if (sc == scan::page_down || sc == scan::down || key == " ") {
      target = k + 1;
    } else if (sc == scan::home) {
      target = 1;
    } else if (sc == scan::end) {
      target = last;
    } else if (key == "\t") {
      toggle_review_half(program, run, shown);
      continue;
    } else if (key == "\x1b") {
      return;
    } else {
      continue;
    }
    // With three wrong answers, [PG DN] on the third gives target 4: a beep, and k stays 3.
    if (target < 1 || target > last) {
      con.beep();
      continue;
    }
    // [HOME] on the first question or [END] on the last redraws nothing, so a half chosen with
    // [TAB] stays on the screen.
    show = target != k;
    k = target;
  }
}

}  // namespace velmar::quiz
