// The time limits on screen while the questions run: row 25 and the
// countdown.
#include "quiz/time_display.h"

#include <algorithm>
#include <string>

#include "platform/codepage/cp437.h"
#include "state/program.h"
#include "text/printed_numbers.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::quiz {

// Paints row 25 and the two-row countdown panel at fixed places, each text overwriting the last.
// The row 25 functions reset the print region first, the countdown functions do not. None of them
// puts the colours back; tick_clocks does that for its own calls.
void clear_status_line(platform::Console& con) {
  con.reset_print_region();
  con.set_colour(7, 0);
  con.print_at(25, 1, std::string(80, ' '));
}

void draw_time_limit_line(platform::Console& con, ColourDisplay colour_display, const QuizRun& run) {
  if (!run.quiz_timed) return clear_status_line(con);
  con.reset_print_region();
  ui::set_colours(con, colour_display, 15, 4, 0, 7);
  con.print_at(25, 1, frame_time_limit_line(run.quiz_clock));
}

void draw_time_limit_bar(platform::Console& con, ColourDisplay colour_display,
                         const QuizClockUpdate& update) {
  con.reset_print_region();
  const std::string& line = update.text;
  // The clamp keeps both substr calls in range: a bar_length of 90 on an 80-character line gives
  // 80, and the second print is then skipped.
  const auto dark = static_cast<std::size_t>(std::clamp(update.bar_length, 0, static_cast<int>(line.size())));
  ui::set_colours(con, colour_display, 15, 0, 7, 0);
  con.print_at(25, 1, line.substr(0, dark));
  ui::set_colours(con, colour_display, 15, 7, 0, 7);
  if (dark < line.size()) con.print_at(25, static_cast<int>(dark) + 1, line.substr(dark));
}

void draw_question_seconds(platform::Console& con, ColourDisplay colour_display, int seconds) {
  ui::set_colours(con, colour_display, 0, 3, 7, 0);
  con.print_at(23, 72, "  " + text::number3(seconds) + "  ");
  con.print_at(24, 73, "seconds");
}

void draw_question_expired(platform::Console& con, ColourDisplay colour_display) {
  ui::set_colours(con, colour_display, 0, 3, 7, 0);
  // Both texts are 7 characters wide, as are the padded number and "seconds", so nothing of the
  // countdown shows through.
  con.print_at(23, 72, "has run");
  con.print_at(24, 73, " out!  ");
}

}  // namespace velmar::quiz
