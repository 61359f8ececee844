// Error recovery: an operation that may fail runs as a guarded operation with
// one handler installed. On failure the handler runs instead of the rest of
// the operation and decides: retry it, continue after it, restart the
// program, or end it. A failure with no handler installed ends the program
// with a message that names the failure.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/result.h"
#include "state/program.h"

namespace velmar {

// Unwinds to the top of the program, which starts again from program entry.
struct RestartProgram {};
// Unwinds to the top of the program, which ends with this exit status; a
// nonzero status comes with a message for standard error.
struct EndProgram {
  int status = 0;
  std::string message;
};

// The message that ends the program after a failure with no handler.
std::string unhandled_failure_message(const platform::Error& error);

void install_handler(Program& program, Handler handler);
void remove_handlers(Program& program);

// Runs the installed handler for a failure and returns what it decided.
// Restart and end are carried out by throwing RestartProgram / EndProgram.
// With no handler installed this throws EndProgram{1, message}.
Recovery handle_failure(Program& program, const platform::Error& error);

// Runs op until it succeeds or the handler says otherwise. Returns true when
// op succeeded, false when the handler chose to continue after it.
bool guarded(Program& program, const std::function<platform::Status()>& op);

// Same for an operation that produces a value: on continue, `out` keeps the
// value it had.
template <class T>
bool guarded_value(Program& program, const std::function<platform::Result<T>()>& op, T& out) {
  for (;;) {
    auto result = op();
    if (result.ok()) {
      out = std::move(result.value());
      return true;
    }
    if (handle_failure(program, result.error()) != Recovery::retry) return false;
  }
}

}  // namespace velmar
