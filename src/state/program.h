// The one program-state object: the platform the program runs on, the
// program-wide record of the main loop, and the program-wide values of the
// other modules (error-recovery variables, quick printer trap, generator).
// Everything is passed explicitly from here; there are no other globals.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files/file_system.h"
#include "platform/keyboard.h"
#include "platform/printing/printer.h"
#include "platform/system_log.h"

namespace velmar {

using platform::ColourDisplay;

// The machine the program runs on. Owned by main() or by a test.
struct Io {
  platform::Console& console;
  platform::Keyboard& keyboard;
  platform::Clock& clock;
  platform::FileSystem& files;
  platform::Printer& printer;
};

// How the main loop starts the next quiz run.
enum class EntryMode {
  // A try-out: the access number is asked and checked, but not used up (the
  // access-number screen says so).
  no_lock_out,
  // The password and the access number are asked; the number is used up.
  normal,
  // The same student takes the same quiz again at once: neither the
  // password nor the access number is asked.
  same_student_again,
};

// The student's answer to the menu after a quiz (keys 1 to 4).
enum class NextQuiz : std::uint8_t {
  not_asked,
  another_student,  // the same quiz for another student
  another_quiz,     // another quiz of this course
  another_course,   // the course selection again
  quit,
};

struct ShellState {
  ColourDisplay colour_display = ColourDisplay::monochrome;
  bool win95_mode = false;
  bool pages_unavailable = false;
  std::string data_drive;
  std::string data_dir;
  std::string course_name;
  std::string quiz_name;
  EntryMode entry_mode = EntryMode::normal;
  std::int16_t fill_in_limit = 0;
  std::int16_t printer_ready_code = 0;
  NextQuiz menu_choice = NextQuiz::not_asked;
};

// The error-recovery handlers. One (or none) is installed at a time. Each
// is named by what it does when the guarded operation fails; those that only
// record the failure let the program go on after the operation.
enum class Handler {
  none,
  // The display has no second text page: sets win95_mode and shows the
  // single-page notice.
  switch_to_single_page,
  mark_main_error,  // main_error_mark = "ERROR"
  flag_main_error,  // main_error_flag = true
  // Shows the printer error dialog: print the failed step again, or end the
  // printing (the rest of the printout is dropped).
  printer_error_dialog,
  // Shows the disk error dialog; its answer goes to start_error_flag.
  disk_error_dialog,
  flag_start_error,  // start_error_flag = 1
  flag_soft_error,   // soft_error_flag = true
  flag_list_error,   // list_error_flag = true
  flag_text_error,   // text_error_flag = true
};

// What a handler decided about a failure: run the failed step again, go on
// after it, restart the program from its entry, or end the program.
enum class Recovery { retry, continue_after, restart, end };

struct ErrorState {
  Handler installed = Handler::none;
  std::string main_error_mark;
  bool main_error_flag = false;
  std::int16_t start_error_flag = 0;
  bool soft_error_flag = false;
  bool list_error_flag = false;
  bool text_error_flag = false;
};

// Values of the other modules that live for the whole program and go back
// to zero at the reset between quizzes.
struct ModuleState {
  bool quick_trap_off = false;
  bool printer_precheck = false;
};

struct Program;

// Some handlers show a screen. The screens belong to the layers that draw
// them, which set these before installing the handler; while one is unset,
// its failure ends the program like a failure with no handler.
//
// The printing-failure handler's screen shows the printer error dialog and
// either asks for the failed output step again (Recovery::retry) or drops
// the rest of the printout and goes on (Recovery::continue_after).
using PrintingFailureFn = std::function<Recovery(Program&, const platform::Error&)>;
// The disk error dialog: returns the student's answer 1-4 (fixed / end disk
// access / restart / quit).
using DiskFailureFn = std::function<int(Program&)>;
// The notice that the display has no second page.
using SinglePageNoticeFn = std::function<void(Program&)>;

struct Program {
  explicit Program(Io io_, std::string command_line_ = {})
      : io(io_), command_line(std::move(command_line_)) {}

  Io io;
  std::string command_line;   // the DOS-style command line, as given
  std::string settings_file;  // --config: the settings file; "" = the usual place
  ShellState shell;
  ErrorState errors;
  ModuleState modules;
  platform::Random random;
  // Where failures the student is shown are noted for the instructor; none
  // in most tests. log_origin names the account and the terminal in them.
  platform::SystemLog* system_log = nullptr;
  platform::LogOrigin log_origin;
  PrintingFailureFn on_printing_failure;
  DiskFailureFn on_disk_failure;
  SinglePageNoticeFn on_single_page;

  platform::Console& con() { return io.console; }
  platform::Keyboard& keys() { return io.keyboard; }
};

}  // namespace velmar
