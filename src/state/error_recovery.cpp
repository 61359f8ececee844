/*
 * Decides how the program goes on after an operation fails. guarded runs the operation and passes
 * a failure to handle_failure, which acts on the handler recorded in program.errors: it sets a
 * flag, calls a dialog callback, or throws for run_program to catch. A handler stays in force
 * until it is replaced or removed, so callers install it just before the guarded call and remove
 * it right after.
 */
#include "state/error_recovery.h"

namespace velmar {

namespace {

// The disk error dialog's answer goes to start_error_flag for the caller;
// answers 3 and 4 restart or end the program at once.
Recovery after_disk_error_dialog(Program& program) {
  auto& shell = program.shell;
  const int answer = program.on_disk_failure(program);
  program.errors.start_error_flag = static_cast<std::int16_t>(answer);
  auto& con = program.con();
  con.show_cursor(true);
  // The display is put back before the answer is examined, so a restart or an end also leaves from
  // page 0 with the cursor on.
  con.set_pages(0, 0);
  if (is_colour(shell.colour_display)) con.set_colour(0, 7);
  if (answer == 3) throw RestartProgram{};
  if (answer == 4) throw EndProgram{0, {}};
  return Recovery::continue_after;
}

}  // namespace

// There is one slot and no stack: installing replaces the previous handler, and removing does not
// bring it back.
void install_handler(Program& program, Handler handler) { program.errors.installed = handler; }

void remove_handlers(Program& program) { program.errors.installed = Handler::none; }

std::string unhandled_failure_message(const platform::Error& error) {
  return "velmar-quiz: stopped after a failure nothing could recover from: " + error.message;
}

Recovery handle_failure(Program& program, const platform::Error& error) {
  auto& errors = program.errors;
  switch (errors.installed) {
    case Handler::none: break;
    case Handler::switch_to_single_page:
      if (!program.on_single_page) break;
      program.shell.win95_mode = true;
      program.on_single_page(program);
      return Recovery::continue_after;
    case Handler::mark_main_error: errors.main_error_mark = "ERROR"; return Recovery::continue_after;
    case Handler::flag_main_error: errors.main_error_flag = true; return Recovery::continue_after;
    case Handler::printer_error_dialog:
      if (program.on_printing_failure) {
        const Recovery decided = program.on_printing_failure(program, error);
        // Restart and end leave by exception; a retry goes back to guarded, which runs the
        // operation again.
        if (decided == Recovery::restart) throw RestartProgram{};
        if (decided == Recovery::end) throw EndProgram{0, {}};
        return decided;
      }
      break;
    case Handler::disk_error_dialog:
      if (program.on_disk_failure) return after_disk_error_dialog(program);
      break;
    case Handler::flag_start_error: errors.start_error_flag = 1; return Recovery::continue_after;
    case Handler::flag_soft_error: errors.soft_error_flag = true; return Recovery::continue_after;
    case Handler::flag_list_error: errors.list_error_flag = true; return Recovery::continue_after;
    case Handler::flag_text_error: errors.text_error_flag = true; return Recovery::continue_after;
  }
  // Reached with no handler installed, and also when the installed handler needs a callback that
  // is not set.
  throw EndProgram{1, unhandled_failure_message(error)};
}

bool guarded(Program& program, const std::function<platform::Status()>& op) {
  for (;;) {
    // A retry runs op again from its beginning, with no limit on attempts, so op must be
    // repeatable.
    const platform::Status status = op();
    if (status.ok()) return true;
    if (handle_failure(program, status.error()) != Recovery::retry) return false;
  }
}

}  // namespace velmar
