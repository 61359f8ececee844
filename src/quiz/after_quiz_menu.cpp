/*
 * Decides which of the three choices apply after an attempt and runs the menu until one of them
 * ends it. The enabled flags are worked out once on entry and serve both drawing and key handling,
 * so the two agree. Repeating or quitting leaves the loop, while a review comes back to the menu.
 */
#include "quiz/after_quiz_menu.h"

#include "quiz/grading.h"
#include "quiz/review.h"
#include "state/program.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::quiz {

namespace {

constexpr std::array<const char*, 3> kEntries = {
    "1. Review questions answered incorrectly.",
    "2. Take this quiz again.",
    "3. Quit.",
};

void draw_menu(platform::Console& con, ColourDisplay colour_display, const std::array<bool, 3>& enabled) {
  if (!is_colour(colour_display)) {
    // No window fill in monochrome: clear the inside so the box stands on
    // blanks whatever the screen showed.
    con.set_colour(7, 0);
    for (int row = 13; row <= 19; ++row) con.print_at(row, 16, std::string(48, ' '));
  }
  ui::draw_framed_window(con, colour_display, {.row = 13, .col = 16, .width = 48, .height = 7}, 5);
  con.print_at(14, 35, "Choose....");
  for (std::size_t i = 0; i < kEntries.size(); ++i) {
    ui::set_colours(con, colour_display, enabled[i] ? 15 : 13, 5, enabled[i] ? 7 : 0, 0);
    // The entries take rows 16 to 18, inside the window's rows 13 to 19.
    con.print_at(16 + static_cast<int>(i), 20, kEntries[i]);
  }
  con.show_cursor(false);
}

}  // namespace

std::array<bool, 3> after_quiz_entries(const QuizRun& run) {
  // With 10 questions that are all survey questions, 10 > 10 fails and there is nothing to review.
  const bool graded = run.attempt.question_count > run.attempt.survey_count;
  const bool review = graded && wrong_answer_count(run.attempt) > 0 && run.option_yes(9);
  return {review, run.option_yes(8), true};
}

AfterQuiz run_after_quiz_menu(Program& program, ColourDisplay colour_display, QuizRun& run,
                              const std::function<void()>& show_results) {
  auto& con = program.con();
  const std::array<bool, 3> enabled = after_quiz_entries(run);
  draw_menu(con, colour_display, enabled);
  for (;;) {
    const int choice = ui::digit_value(program.keys().wait_any_key());
    // This range check must come before the lookup below, which uses choice - 1 as an index.
    if (choice < 1 || choice > 3) continue;
    if (!enabled[static_cast<std::size_t>(choice - 1)]) {
      con.beep();
      continue;
    }
    if (choice == 2) return AfterQuiz::repeat;
    if (choice == 3) return AfterQuiz::quit;
    review_wrong_answers(program, colour_display, run);
    // The results go first because the menu is drawn on top of them.
    show_results();
    draw_menu(con, colour_display, enabled);
  }
}

}  // namespace velmar::quiz
