// Quiz clock and per-question countdown.
#include "quiz/quiz_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmar::quiz {
namespace {

// The time-limit line must stay 80 characters long: the number takes three places, and the
// last-minute text is as long as the "### minutes" it covers, 11 characters.
constexpr std::size_t kNumberAt = 39;                    // character 40, counted from 0
constexpr std::string_view kLastMinute = " 60 SECONDS";  // characters 40-50
constexpr int kBarWidth = 79;
constexpr double kHalfDay = kSecondsPerDay / 2;

}  // namespace

// Keeps now - anchor right when the time of day drops. From 86390 to 5 the step back is 86385,
// more than half a day, so a whole day comes off the anchor: a start of 86300 becomes -100 and 105
// seconds have passed. From 7200 to 3600 only the 3600 come off, so the time already counted
// stands.
void follow_time_of_day(double& last_seen, double now, double& anchor) {
  if (now < last_seen) {
    const double back = last_seen - now;
    anchor -= back > kHalfDay ? kSecondsPerDay : back;
  }
  last_seen = now;
}

std::string fill_time_limit_number(std::string_view line, int number) {
  std::string text(line);
  text.resize(kTimeLimitLine.size(), ' ');
  char digits[8];
  // The clamp keeps the number to exactly three characters, so the replacement never shifts the
  // text after it.
  std::snprintf(digits, sizeof digits, "%3d", std::clamp(number, 0, 999));
  text.replace(kNumberAt, 3, digits);
  return text;
}

QuizClock start_quiz_clock(int minutes, double now) {
  QuizClock clock;
  clock.total_seconds = 60 * minutes;
  clock.start = std::round(now);
  // Kept unrounded: a last_seen rounded up could lie ahead of the next reading and pass for a
  // clock set back.
  clock.last_seen = now;
  clock.remaining = clock.total_seconds;
  // Nothing has been crossed yet: the first update warns only when it finds
  // fewer whole minutes than the quiz started with.
  clock.last_minutes = minutes;
  return clock;
}

QuizClockUpdate update_quiz_clock(QuizClock& clock, double now) {
  // Past midnight the start moves to yesterday; this also counts the time
  // between the last update before midnight and midnight, however long ago
  // that update was.
  follow_time_of_day(clock.last_seen, now, clock.start);
  // The start may have been rounded up past the first reading, hence the floor of 0.
  const auto elapsed = std::max<std::int32_t>(0, static_cast<std::int32_t>(std::lround(now - clock.start)));

  QuizClockUpdate update;
  const std::int32_t total = clock.total_seconds;
  update.remaining = total - elapsed;
  clock.remaining = update.remaining;
  // Rounds down below zero too: -1 second gives minute -1, where integer division would give 0
  // again.
  update.minutes = static_cast<int>(std::floor(update.remaining / 60.0));
  // With 600 seconds in all, 300 elapsed give floor(39.5) + 1 = 40; the start gives 1 and the full
  // time 80.
  update.bar_length =
      total > 0 ? std::clamp(static_cast<int>(std::floor(double(kBarWidth) * elapsed / total)) + 1, 1, 80)
                : 80;

  if (update.minutes != clock.last_minutes) {
    if (update.minutes == 4) update.beeps = 2;
    if (update.minutes == 0) {
      // Changes the stored line, so later updates keep the wording and only overwrite the " 60".
      clock.line.replace(kNumberAt, kLastMinute.size(), kLastMinute);
      update.beeps = 3;
    }
    clock.last_minutes = update.minutes;
  }

  // With 60 to 119 seconds left this is 2; from 59 down it is the seconds themselves.
  const int number = update.minutes >= 1 ? update.minutes + 1 : std::max(update.remaining, 0);
  update.text = fill_time_limit_number(clock.line, number);
  return update;
}

std::string frame_time_limit_line(const QuizClock& clock) {
  return fill_time_limit_number(clock.line, clock.total_seconds / 60);
}

bool time_question(QuestionClock& clock, int position, double now, int seconds) {
  if (position == clock.position) return false;
  clock.position = position;
  clock.deadline = now + seconds;
  clock.last_seen = now;
  return true;
}

// A deadline set at 86390 for 30 seconds is 86420; seen at 5 after midnight it becomes 20, leaving
// 15.
double question_seconds_left(QuestionClock& clock, double now) {
  follow_time_of_day(clock.last_seen, now, clock.deadline);
  return clock.deadline - now;
}

int question_seconds_shown(QuestionClock& clock, double now) {
  return std::max(0, static_cast<int>(std::floor(question_seconds_left(clock, now))));
}

// Expires just when the shown number reaches 0, since both turn at one second.
bool question_expired(QuestionClock& clock, double now) { return question_seconds_left(clock, now) < 1; }

}  // namespace velmar::quiz
