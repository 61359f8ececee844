/*
 * Paces the retries of a file step that is held up by a lock. The caller alternates its attempt
 * with wait(), which pauses briefly and returns false once the user gives up with [ESC]. Short
 * waits stay invisible; after a second a message covers one screen row, and the destructor puts
 * the covered cells back.
 */
#include "quiz/lock_wait.h"

#include <utility>

#include "state/program.h"

namespace velmar::quiz {

namespace {

constexpr double kRetrySeconds = 0.2;
constexpr double kQuietSeconds = 1.0;
constexpr double kDaySeconds = 86400.0;
const std::string kEscKey(1, '\x1b');

}  // namespace

LockWaiter::LockWaiter(Program& program, std::string message, bool escape_gives_up)
    : program_(program), message_(std::move(message)), escape_gives_up_(escape_gives_up) {
  // The file steps it waits between may block before the first wait (a
  // lock held elsewhere, a slow network drive): the screen is shown first.
  program_.keys().present();
}

LockWaiter::~LockWaiter() {
  if (!shown_) return;
  platform::Console& con = program_.con();
  for (int col = 1; col <= kColumns; ++col) {
    const platform::Cell& cell = covered_[static_cast<std::size_t>(col - 1)];
    con.put_cell(kRow, col, cell.ch, cell.attr);
  }
}

bool LockWaiter::wait() {
  platform::Console& con = program_.con();
  const double now = program_.io.clock.seconds_since_midnight();
  // Time counts from the first wait, not from construction.
  if (!started_) {
    started_ = true;
    start_ = now;
  }
  double waited = now - start_;
  // The clock restarts at midnight: from 86399.5 to 0.3 gives -86399.2, corrected to 0.8 seconds.
  if (waited < 0) waited += kDaySeconds;  // past midnight
  if (!shown_ && waited >= kQuietSeconds) {
    // The row is saved before it is overwritten, and only once; a second save would store the
    // message itself.
    for (int col = 1; col <= kColumns; ++col) {
      covered_[static_cast<std::size_t>(col - 1)] =
          platform::Cell{con.cell_char(kRow, col), con.cell_attr(kRow, col)};
    }
    const std::uint8_t attr = platform::make_attr(0, 7);
    for (int col = 1; col <= kColumns; ++col) {
      const auto i = static_cast<std::size_t>(col - 1);
      // A short message is padded with blanks to the full row, a long one cut off.
      const auto ch = static_cast<std::uint8_t>(i < message_.size() ? message_[i] : ' ');
      con.put_cell(kRow, col, ch, attr);
    }
    shown_ = true;
  }
  // The key wait doubles as the pause between attempts. Keys other than an accepted [ESC] are read
  // and dropped.
  const std::string key = program_.keys().wait_key(kRetrySeconds);
  if (escape_gives_up_ && key == kEscKey) {
    gave_up_ = true;
    return false;
  }
  return true;
}

}  // namespace velmar::quiz
