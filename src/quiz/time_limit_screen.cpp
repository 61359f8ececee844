// The announcement of a quiz time limit, and the start of the quiz clock.
#include "quiz/time_limit_screen.h"

#include <string>

#include "platform/codepage/cp437.h"
#include "state/program.h"
#include "text/printed_numbers.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::quiz {

// Announces the time limit, holds the student until the one accepted key, then starts the quiz
// clock. start_quiz_timing sets quiz_timed before anything else, and must run before the graded
// section, whose clock updates read quiz_clock.
void show_time_limit_screen(platform::Console& con, platform::Keyboard& keys, ColourDisplay colour_display,
                            int minutes) {
  con.reset_print_region();
  ui::set_colours(con, colour_display, 0, 7, 7, 0);
  con.clear();

  ui::draw_framed_window(con, colour_display, {.row = 2, .col = 20, .width = 40, .height = 7}, 4);
  static const char* const kStop[] = {
      "█▀▀▀▀▀█  ▀▀▀█▀▀▀  █▀▀▀▀▀█  █▀▀▀▀▀█", "█           █     █     █  █     █",
      "▀▀▀▀▀▀█     █     █     █  █▀▀▀▀▀▀", "▄     █     █     █     █  █",
      "▀▀▀▀▀▀▀     ▀     ▀▀▀▀▀▀▀  ▀",
  };
  // The five rows land on 3 to 7, inside the window that starts at row 2.
  for (int i = 0; i < 5; ++i) con.print_at(3 + i, 23, platform::cp437::from_utf8(kStop[i]));

  ui::draw_framed_window(con, colour_display, {.row = 11, .col = 7, .width = 66, .height = 13}, 1);
  con.print_at(12, 19, "This quiz has a time limit of     minutes.");
  con.print_at(14, 17, "Once you leave this screen your time will begin.");
  con.print_at(16, 20, "Do not begin this quiz until instructed.");
  con.print_at(18, 20, "If you have any questions, ask them now.");
  con.print_at(20, 11, "You will receive a warning beep at the 5 and 1 minute mark.");
  con.print_at(22, 27, "To begin quiz, press [F6].");
  // Fills the gap left in the sentence above: "of" ends in column 47 and "minutes" starts in 53,
  // so three digits take 49 to 51.
  con.print_at(12, 49, text::number3(minutes));
  con.show_cursor(false);

  const std::string f6 = platform::extended_key(platform::scan::f6);
  while (keys.wait_any_key() != f6) {
  }
}

void start_quiz_timing(Program& program, QuizRun& run) {
  const int minutes = run.option_number(11);
  run.quiz_timed = minutes > 0;
  if (!run.quiz_timed) return;
  show_time_limit_screen(program.con(), program.keys(), program.shell.colour_display, minutes);
  // The time is read only after the screen has returned, so time spent reading it does not count
  // against the limit.
  run.quiz_clock = start_quiz_clock(minutes, program.io.clock.seconds_since_midnight());
}

}  // namespace velmar::quiz
