// Key waits with the clocks of the graded section.
#include "quiz/timed_wait.h"

#include <cmath>

#include "quiz/time_display.h"
#include "state/program.h"

namespace velmar::quiz {

namespace {

// The longest wait before the clocks are looked at again: up to the next
// whole second of the time of day.
double time_to_next_second(double now) {
  const double next = std::floor(now + 1e-6) + 1.0;
  return next - now;
}

}  // namespace

void clocks_redrawn(SectionClocks& clocks) {
  clocks.shown_line.clear();
  clocks.shown_bar = -1;
  clocks.shown_seconds = -1;
}

bool tick_clocks(Program& program, QuizRun& run, SectionClocks& clocks) {
  platform::Console& con = program.con();
  const ColourDisplay colour = program.shell.colour_display;
  const double now = program.io.clock.seconds_since_midnight();
  // Whatever is drawn here, the colours and the cursor (which may stand in
  // a typed answer) are put back, and only when something was drawn.
  const int fg = con.foreground(), bg = con.background();
  const int row = con.cursor_row(), col = con.cursor_col();
  bool drawn = false;
  bool time_left = true;
  if (clocks.quiz_timed) {
    const QuizClockUpdate update = update_quiz_clock(run.quiz_clock, now);
    for (int i = 0; i < update.beeps; ++i) con.beep();
    if (update.text != clocks.shown_line || update.bar_length != clocks.shown_bar) {
      draw_time_limit_bar(con, colour, update);
      clocks.shown_line = update.text;
      clocks.shown_bar = update.bar_length;
      drawn = true;
    }
    time_left = update.remaining >= 1;
  }
  if (time_left && clocks.countdown && !clocks.expired) {
    if (question_expired(run.question_clock, now)) {
      clocks.expired = true;
      draw_question_expired(con, colour);
      con.set_colour(fg, bg);
      con.locate(row, col);
      drawn = false;
      // The expiry redraws parts of the question and places the cursor
      // itself.
      if (clocks.on_expired) clocks.on_expired();
    } else {
      const int seconds = question_seconds_shown(run.question_clock, now);
      if (seconds != clocks.shown_seconds) {
        draw_question_seconds(con, colour, seconds);
        clocks.shown_seconds = seconds;
        drawn = true;
      }
    }
  }
  if (drawn) {
    con.set_colour(fg, bg);
    con.locate(row, col);
  }
  return time_left;
}

namespace {

// The waits of both key loops: up to the next whole second while a clock
// runs, without limit otherwise. keep_cursor: an entry field is open, whose
// cursor stays shown as it was whatever the clocks do.
std::string wait_with_clocks(Program& program, QuizRun& run, SectionClocks& clocks, bool& time_up,
                             bool keep_cursor) {
  platform::Console& con = program.con();
  time_up = false;
  for (;;) {
    const bool visible = con.cursor_visible();
    const int start = con.cursor_start(), stop = con.cursor_stop();
    if (!tick_clocks(program, run, clocks)) {
      time_up = true;
      return {};
    }
    if (keep_cursor && con.cursor_visible() != visible) con.show_cursor(visible);
    if (keep_cursor && (con.cursor_start() != start || con.cursor_stop() != stop))
      con.set_cursor_shape(start, stop);
    const bool running = clocks.quiz_timed || (clocks.countdown && !clocks.expired);
    if (!running) return program.keys().wait_key(-1.0);
    const double wait = time_to_next_second(program.io.clock.seconds_since_midnight());
    std::string key = program.keys().wait_key(wait);
    if (!key.empty()) return key;
  }
}

}  // namespace

std::string wait_section_key(Program& program, QuizRun& run, SectionClocks& clocks, bool& time_up) {
  return wait_with_clocks(program, run, clocks, time_up, false);
}

std::string wait_field_key(Program& program, QuizRun& run, SectionClocks& clocks, bool& time_up) {
  return wait_with_clocks(program, run, clocks, time_up, true);
}

}  // namespace velmar::quiz
