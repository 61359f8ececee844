// The two clocks of the graded section: the quiz clock behind the time-limit
// line on row 25 (warning beeps, forced end) and the per-question countdown.
// Both work on the time of day in seconds since midnight and keep counting
// when midnight passes; when the clock is set back (the end of summer time)
// they carry on from where they were instead of counting the hour twice or
// running out at once. They only compute; the caller draws and beeps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmar::quiz {

inline constexpr double kSecondsPerDay = 86400.0;

// The time-limit line before any update: 80 characters, the number goes into
// characters 40-42 (the "###").
inline constexpr std::string_view kTimeLimitLine =
    "(Start) Time limit. You have less than ### minutes to complete this quiz. (Stop)";

struct QuizClock {
  std::int32_t total_seconds = 0;  // T = 60 * the minutes of the quiz
  double start = 0;                // time of day in whole seconds
  double last_seen = 0;            // time of day of the last update
  std::int32_t remaining = 0;      // R of the last update
  int last_minutes = 0;            // whole minutes left at the last update
  // The line with "###" at characters 40-42; in the last minute characters
  // 40-50 read " 60 SECONDS".
  std::string line{kTimeLimitLine};
};

// What one update found, for the caller to show and sound.
struct QuizClockUpdate {
  std::int32_t remaining = 0;  // R: the graded section ends when it is below 1
  int minutes = 0;             // m = floor(R / 60)
  int bar_length = 1;          // the first bar_length characters (1..80) are drawn dark
  int beeps = 0;               // 2 on reaching 4 whole minutes, 3 on reaching 0
  std::string text;            // the 80-character line with its number filled in
};

// Starts the clock of a quiz of `minutes` minutes at time of day `now`.
QuizClock start_quiz_clock(int minutes, double now);

// Brings the clock up to the time of day `now`. Characters 40-42 show m + 1
// while a minute or more is left ("less than 5 minutes" with 299 seconds
// left), then the seconds left.
QuizClockUpdate update_quiz_clock(QuizClock& clock, double now);

// The line as drawn with the frame, before the next update: the placeholder
// filled with the quiz's full number of minutes.
std::string frame_time_limit_line(const QuizClock& clock);

// `line` with `number` right-justified in characters 40-42 (0..999).
std::string fill_time_limit_number(std::string_view line, int number);

// The countdown of one graded question.
struct QuestionClock {
  int position = 0;      // the position it was set for (0 = none yet)
  double deadline = 0;   // time of day; may pass 86400
  double last_seen = 0;  // time of day of the last look at the clock
};

// Sets the deadline when `position` is not the one last timed; returns
// whether it did. Coming back to the same position keeps the old deadline.
bool time_question(QuestionClock& clock, int position, double now, int seconds);

// Seconds left at time of day `now`, counting across midnight.
double question_seconds_left(QuestionClock& clock, double now);

// floor(seconds left), never below 0, for the "  ###  " display.
int question_seconds_shown(QuestionClock& clock, double now);

// Less than one second left.
bool question_expired(QuestionClock& clock, double now);

// Follows the time of day from `last_seen` to `now`, moving `anchor` (a
// start or a deadline) so that the time between them keeps its meaning:
// a day back when midnight has passed, by the step when the clock was set
// back (a backward step of more than half a day is taken as midnight).
void follow_time_of_day(double& last_seen, double now, double& anchor);

}  // namespace velmar::quiz
