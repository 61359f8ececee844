// Key waits with the clocks of the graded section.
#include "quiz/timed_wait.h"

#include <cmath>

#include "quiz/time_display.h"
#include "shell/program.h"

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
  const int colour = program.shell.colour_display;
  const double now = program.io.clock.seconds_since_midnight();
  if (clocks.quiz_timed) {
    const QuizClockUpdate update = update_quiz_clock(run.quiz_clock, now);
    for (int i = 0; i < update.beeps; ++i) con.beep();
    if (update.text != clocks.shown_line || update.bar_length != clocks.shown_bar) {
      const int fg = con.foreground(), bg = con.background();
      draw_time_limit_bar(con, colour, update);
      con.set_colour(fg, bg);
      clocks.shown_line = update.text;
      clocks.shown_bar = update.bar_length;
    }
    if (update.remaining < 1) return false;
  }
  if (clocks.countdown && !clocks.expired) {
    const int fg = con.foreground(), bg = con.background();
    if (question_expired(run.question_clock, now)) {
      clocks.expired = true;
      draw_question_expired(con, colour);
      if (clocks.on_expired) clocks.on_expired();
    } else {
      const int seconds = question_seconds_shown(run.question_clock, now);
      if (seconds != clocks.shown_seconds) {
        draw_question_seconds(con, colour, seconds);
        clocks.shown_seconds = seconds;
      }
    }
    con.set_colour(fg, bg);
  }
  return true;
}

std::string wait_section_key(Program& program, QuizRun& run, SectionClocks& clocks, bool& time_up) {
  time_up = false;
  for (;;) {
    if (!tick_clocks(program, run, clocks)) {
      time_up = true;
      return {};
    }
    const bool running = clocks.quiz_timed || (clocks.countdown && !clocks.expired);
    if (!running) return program.keys().wait_key(-1.0);
    const double wait = time_to_next_second(program.io.clock.seconds_since_midnight());
    std::string key = program.keys().wait_key(wait);
    if (!key.empty()) return key;
  }
}

}  // namespace velmar::quiz
