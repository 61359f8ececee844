// Waiting for a quiz or score file that another program (the instructors'
// tool, another student's quiz) has locked: the keyboard stays alive, the
// lock is tried again every fifth of a second, and after about a second a
// one-line message on row 25 says what the student is waiting for.
#pragma once

#include <array>
#include <string>

#include "platform/console.h"
#include "quiz_files/record_source.h"

namespace velmar {
struct Program;
}

namespace velmar::quiz {

class LockWaiter {
 public:
  // Shows the screen as drawn so far. `message` is shown after the first
  // second of waiting; with escape_gives_up ESC ends the waiting (wait()
  // returns false).
  LockWaiter(Program& program, std::string message, bool escape_gives_up);
  // Puts back row 25 if the message covered it.
  ~LockWaiter();
  LockWaiter(const LockWaiter&) = delete;
  LockWaiter& operator=(const LockWaiter&) = delete;

  // One wait between two tries of the lock: true = try again.
  bool wait();
  // For the calls that take a LockWait.
  LockWait callback() {
    return [this] { return wait(); };
  }
  bool gave_up() const { return gave_up_; }

 private:
  static constexpr int kRow = 25;
  static constexpr int kColumns = 80;

  Program& program_;
  std::string message_;
  bool escape_gives_up_;
  bool started_ = false;
  double start_ = 0;
  bool shown_ = false;
  bool gave_up_ = false;
  std::array<platform::Cell, kColumns> covered_{};
};

}  // namespace velmar::quiz
