/*
 * Decides what happens after a platform operation fails, according to the single handler held in
 * program.errors.installed. guarded runs the operation and passes its error to handle_failure,
 * which records a flag or mark, talks to the user, or leaves by throwing RestartProgram or
 * EndProgram. A soft handler leaves its only trace in ErrorState, so a caller clears the field,
 * installs the handler, runs the operation, removes the handler and then reads the field.
 */
#include "shell/error_recovery.h"

#include "platform/cp437.h"
#include "ui/error_dialogs.h"
#include "ui/windows.h"

namespace velmar {

namespace {

// The message of the page probe: the display has no second text page, so the
// program goes on in single-page (Windows '95) mode. Always drawn in the
// monochrome colours, because the display has not been detected yet.
void show_single_page_message(Program& program) {
  auto& con = program.con();
  con.set_colour(7, 0);
  con.clear();
  con.beep();
  ui::draw_double_box(con, 6, 8, 68, 9);
  con.set_foreground(15);
  con.print_at(9, 8, "This computer does not have a CGA, EGA, or VGA graphics adapter.");
  con.print_at(11, 8, "Some functions may run slower and some error messages may be");
  con.print_at(13, 8, "shortened.");
  con.print_at(15, 34, "Press any key.");
  program.keys().wait_any_key();
}

// H5: the disk error dialog; the answer goes to start_error_flag for the
// caller, and answers 3 and 4 restart or end the program at once.
Recovery handle_disk_error(Program& program) {
  auto& shell = program.shell;
  const int answer =
      ui::disk_error_dialog(program, shell.colour_display, shell.win95_mode, shell.data_drive);
  // Stored before the answer is acted on: with any answer but 3 and 4, guarded returns false and
  // this flag tells the caller which one was given.
  program.errors.start_error_flag = static_cast<std::int16_t>(answer);
  auto& con = program.con();
  con.show_cursor(true);
  con.set_pages(0, 0);
  if (shell.colour_display == 1) con.set_colour(0, 7);
  if (answer == 3) throw RestartProgram{};
  if (answer == 4) throw EndProgram{0, {}};
  return Recovery::continue_after;
}

}  // namespace

// There is one slot, not a stack: a new handler replaces the current one, and remove_handlers does
// not bring the earlier one back.
void install_handler(Program& program, Handler handler) { program.errors.installed = handler; }

void remove_handlers(Program& program) { program.errors.installed = Handler::none; }

std::string unhandled_failure_message(const platform::Error& error) {
  return "velmar-quiz: stopped after a failure nothing could recover from: " + error.message;
}

Recovery handle_failure(Program& program, const platform::Error& error) {
  auto& errors = program.errors;
  switch (errors.installed) {
    case Handler::none:
      break;
    case Handler::page_probe:
      program.shell.win95_mode = 1;
      show_single_page_message(program);
      return Recovery::continue_after;
    case Handler::soft_mark:
      errors.main_error_mark = "ERROR";
      return Recovery::continue_after;
    case Handler::soft_flag_main:
      errors.main_error_flag = 1;
      return Recovery::continue_after;
    case Handler::printing:
      // Without a callback the case falls out of the switch and ends the program like
      // Handler::none. Answers restart and end become exceptions here, so guarded sees neither.
      if (program.on_printing_failure) {
        const Recovery decided = program.on_printing_failure(program, error);
        if (decided == Recovery::restart) throw RestartProgram{};
        if (decided == Recovery::end) throw EndProgram{0, {}};
        return decided;
      }
      break;
    case Handler::disk_error:
      return handle_disk_error(program);
    case Handler::soft_flag_start:
      errors.start_error_flag = 1;
      return Recovery::continue_after;
    case Handler::soft_flag_dialogs:
      errors.soft_error_flag = 1;
      return Recovery::continue_after;
    case Handler::soft_mark_dialogs:
      errors.error_mark = "KILL";
      return Recovery::continue_after;
    case Handler::soft_flag_text:
      errors.text_error_flag = 1;
      return Recovery::continue_after;
  }
  throw EndProgram{1, unhandled_failure_message(error)};
}

// True means op succeeded; false means its failure was handled and the work was not done. A retry
// calls op again from its start with no limit on the rounds, so op must bear being repeated.
bool guarded(Program& program, const std::function<platform::Status()>& op) {
  for (;;) {
    const platform::Status status = op();
    if (status.ok()) return true;
    if (handle_failure(program, status.error()) != Recovery::retry) return false;
  }
}

}  // namespace velmar
