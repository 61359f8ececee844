/*
 * Prints the outcome of an attempt from its totals, and the warning line for a score that was not
 * recorded. Both draw straight to the console and return without waiting, so the caller decides
 * how long the text stays up.
 */
#include "quiz/results_screen.h"

#include <string_view>

#include "platform/keyboard.h"
#include "quiz/grading.h"
#include "text/printed_numbers.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::quiz {

void show_results_screen(platform::Console& con, platform::Keyboard& keys,
                         platform::ColourDisplay colour_display, const Attempt& attempt) {
  const AttemptTotals totals = attempt_totals(attempt);
  ui::clear_plain_screen(con, colour_display);
  con.show_cursor(false);
  ui::draw_framed_window(con, colour_display, {.row = 6, .col = 10, .width = 60, .height = 5}, 1);
  con.print_at(7, 15,
               "You have correctly answered" + text::spaced_number(totals.score) + "out of" +
                   text::spaced_number(totals.points) + "questions.");
  if (graded_positions(attempt) > 0) {
    con.print_at(9, 30, "Your grade is " + text::number3(screen_percent(totals.score, totals.points)) + "%");
  }
  // Dropped only after drawing, so that keys typed ahead do not answer whatever reads the keyboard
  // next.
  platform::discard_pending_keys(keys, 16);
}

void show_score_not_recorded(platform::Console& con, platform::ColourDisplay colour_display) {
  constexpr std::string_view kLine = " Your score could not be recorded. Please tell your instructor. ";
  ui::set_colours(con, colour_display, 15, 4, 0, 7);
  // Centres the line on 80 columns: its 64 characters start at column 41 - 32 = 9 and end at 72.
  con.print_at(22, static_cast<int>(41 - kLine.size() / 2), std::string(kLine));
  con.beep();
}

}  // namespace velmar::quiz
