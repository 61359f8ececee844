#include "shell/main_loop.h"

#include "shell/command_line.h"
#include "shell/course_selection.h"
#include "shell/next_quiz_menu.h"
#include "state/error_recovery.h"
#include "ui/windows.h"

namespace velmar::shell {

namespace {

platform::Status select_second_page(platform::Console& con) {
  if (con.set_pages(1, 1)) return platform::ok_status();
  return platform::Error{platform::ErrorCode::device_error, "the display has no second text page"};
}

// What the page probe shows when the display has no second text page: the
// program goes on in single-page (Windows '95) mode. Always drawn in the
// monochrome colours, because the display has not been detected yet.
void show_single_page_message(Program& program) {
  auto& con = program.con();
  con.set_colour(7, 0);
  con.clear();
  con.beep();
  ui::draw_double_box(con, {.row = 8, .col = 6, .width = 68, .height = 9});
  con.set_foreground(15);
  con.print_at(9, 8, "This computer does not have a CGA, EGA, or VGA graphics adapter.");
  con.print_at(11, 8, "Some functions may run slower and some error messages may be");
  con.print_at(13, 8, "shortened.");
  con.print_at(15, 34, "Press any key.");
  program.keys().wait_any_key();
}

// Every program-wide record back to zero (an error handler still installed
// goes too), and the screen to page 0, the whole screen as print region and
// colours 7/0: the state both a start and the reset between quizzes begin from.
void discard_program_state(Program& program) {
  program.shell = ShellState{};
  program.errors = ErrorState{};
  program.modules = ModuleState{};
  program.on_printing_failure = nullptr;
  auto& con = program.con();
  con.set_pages(0, 0);
  con.reset_print_region();
  con.set_colour(7, 0);
}

[[noreturn]] void main_loop(Program& program, const TakeQuizFn& take_quiz) {
  auto& s = program.shell;
  // The first course selection begins at the title screen; once the student
  // has left a course (or backed out of the course list) the selection
  // begins again at the welcome screen.
  SelectionStart start = SelectionStart::title_screen;
  for (;;) {
    // A course, or the welcome screen again.
    s.fill_in_limit = 20;
    select_course(program, start);
    start = SelectionStart::welcome_screen;
    if (s.course_name.empty()) continue;
    // Quizzes of this course until the student leaves it.
    s.entry_mode = EntryMode::normal;
    for (;;) {
      s.fill_in_limit = 20;
      const quiz::QuizEnd end = take_quiz(program);
      if (end == quiz::QuizEnd::left_quiz_list || end == quiz::QuizEnd::no_usable_quiz) break;
      reset_between_quizzes(program);
      if (end == quiz::QuizEnd::take_again) {
        s.entry_mode = EntryMode::same_student_again;  // the same quiz at once, no menu
        continue;
      }
      s.entry_mode = EntryMode::normal;
      s.menu_choice = next_quiz_menu(program.con(), program.keys(), s.colour_display);
      switch (s.menu_choice) {
        case NextQuiz::another_student: break;  // the same quiz
        case NextQuiz::another_quiz: s.quiz_name.clear(); break;
        case NextQuiz::another_course: throw RestartProgram{};
        case NextQuiz::not_asked:
        case NextQuiz::quit: say_goodbye(program);
      }
    }
  }
}

}  // namespace

void probe_video_pages(Program& program) {
  auto& con = program.con();
  program.on_single_page = show_single_page_message;
  install_handler(program, Handler::switch_to_single_page);
  guarded(program, [&] { return select_second_page(con); });
  remove_handlers(program);
  con.set_pages(0, 0);
}

void start_program(Program& program) {
  discard_program_state(program);
  auto& con = program.con();
  con.show_cursor(true);
  probe_video_pages(program);
  program.shell.pages_unavailable = program.shell.win95_mode;
}

void reset_between_quizzes(Program& program) {
  const ShellState old = program.shell;
  program.io.printer.close();
  discard_program_state(program);
  auto& s = program.shell;
  s.colour_display = old.colour_display;
  s.data_drive = trim_blanks(old.data_drive);
  s.course_name = trim_blanks(old.course_name);
  s.quiz_name = trim_blanks(old.quiz_name);
  s.data_dir = trim_blanks(old.data_dir);
  s.entry_mode = old.entry_mode;
  s.printer_ready_code = old.printer_ready_code;
  s.win95_mode = old.win95_mode;
  program.con().clear();
}

ProgramEnd run_program(Program& program, const TakeQuizFn& take_quiz) {
  const platform::FileSystem files_at_start = program.io.files;
  for (;;) {
    try {
      start_program(program);
      main_loop(program, take_quiz);
    } catch (const RestartProgram&) {
      program.io.files = files_at_start;
    } catch (const EndProgram& end) {
      return ProgramEnd{end.status, end.message};
    }
  }
}

}  // namespace velmar::shell
