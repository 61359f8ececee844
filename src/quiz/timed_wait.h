// Waiting for a key while the clocks of the graded section run: the wait is
// cut at every whole second of the time of day, and at each cut the quiz
// clock and the per-question countdown are brought up to date and shown.
#pragma once

#include <functional>
#include <string>

#include "quiz/quiz_run.h"

namespace velmar {
struct Program;
}

namespace velmar::quiz {

struct SectionClocks {
  bool quiz_timed = false;  // the time-limit line on row 25 runs
  bool countdown = false;   // the per-question countdown runs
  // What row 25 and the countdown show now; drawn again only on a change.
  std::string shown_line;
  int shown_bar = -1;
  int shown_seconds = -1;
  // The countdown of the current position has run out.
  bool expired = false;
  // Called once when the countdown runs out (the question then shows
  // "has run" / " out!  " and its consequences).
  std::function<void()> on_expired;
};

// Forget what row 25 and the countdown show (after the frame was drawn).
void clocks_redrawn(SectionClocks& clocks);

// One look at the clocks: updates them and draws what changed (nothing
// else), sounds the warning beeps, runs on_expired when the countdown runs
// out. The colours and the cursor's place are put back after drawing.
// Returns false when the quiz time is up (R < 1).
bool tick_clocks(Program& program, QuizRun& run, SectionClocks& clocks);

// The next key. Without running clocks this blocks until a key comes;
// otherwise it blocks until the next whole second at most, ticks and waits
// again. Returns "" with time_up set when the quiz time runs out.
std::string wait_section_key(Program& program, QuizRun& run, SectionClocks& clocks, bool& time_up);

// The same for an entry field opened in the section (the [F1] name, the [F2]
// jump): the field's cursor stays as the field left it while the clocks are
// drawn.
std::string wait_field_key(Program& program, QuizRun& run, SectionClocks& clocks, bool& time_up);

}  // namespace velmar::quiz
