/*
 * Settles which quiz of a course is to be taken, asking the student only when there are several.
 * It changes into the course folder, lists the quiz files and goes back to the data directory
 * before anything is offered. Failures reach this code through a flag in program.errors, and an
 * empty folder sets the same flag, so both end at one box.
 */
#include "ui/quiz_lists.h"

#include <optional>

#include "platform/codepage/ascii.h"
#include "state/error_recovery.h"
#include "ui/chooser.h"
#include "ui/file_names.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::ui {

namespace {

constexpr int kQuizListPlaces = 131;

// The box for a course without quizzes; waits for a key.
void show_no_quizzes(platform::Console& con, platform::Keyboard& keys, ColourDisplay colour_display) {
  set_screen_colours(con, colour_display, 0, 7);
  con.clear();
  draw_framed_window(con, colour_display, {.row = 10, .col = 22, .width = 38, .height = 6}, 5);
  con.locate(11, 25);
  con.print_line("There are no quizzes on file for");
  con.locate(12, 35);
  con.print_line("this course.");
  con.locate(14, 34);
  con.print_line("Press any key.");
  keys.wait_any_key();
  con.clear();
}

}  // namespace

// Returns with the box still on screen and the cursor hidden; nothing here restores either.
void show_please_wait(platform::Console& con, ColourDisplay colour_display) {
  set_screen_colours(con, colour_display, 15, 7);
  con.clear();
  draw_framed_window(con, colour_display, {.row = 10, .col = 17, .width = 47, .height = 3}, 1);
  con.locate(11, 20);
  con.show_cursor(false);
  con.set_cursor_shape(8, 8);
  con.print_line("Please wait while I read some file names.");
}

QuizListResult list_course_quizzes(Program& program, ColourDisplay colour_display,
                                   const std::string& data_drive, const std::string& data_dir,
                                   const std::string& course_name) {
  auto& con = program.con();
  auto& files = program.io.files;
  // Set when the course folder cannot be changed into or listed.
  bool& list_failed = program.errors.list_error_flag;
  set_screen_colours(con, colour_display, 7, 7);
  con.set_border(0);
  show_please_wait(con, colour_display);
  ListedFiles listed;

  // Must come before the directory change, so that a failure there sets the flag and does not end
  // the program.
  install_handler(program, Handler::flag_list_error);
  // The root directory is dropped because the join adds its own backslash: "C:" with "\" and MATHS
  // gives "C:\MATHS", with "\TESTER" it gives "C:\TESTER\MATHS".
  const std::string sub = data_dir == "\\" ? std::string() : data_dir;
  guarded(program, [&] { return files.change_directory(data_drive + sub + "\\" + course_name); });
  // Skipped after a failed change, since the listing would then read some other directory.
  if (!list_failed) listed = list_file_names(program, "QIZ", data_drive, kQuizListPlaces);
  if (!list_failed) {
    remove_handlers(program);
    // Back to the data directory; with no handler installed a failure here
    // ends the program with its message.
    guarded(program, [&] { return files.change_directory(data_drive + ".."); });
    if (listed.shown.empty()) list_failed = true;
  }
  if (list_failed) {
    // The flag lives in program.errors and outlasts this call, so it is put back to false.
    list_failed = false;
    remove_handlers(program);
    show_no_quizzes(con, program.keys(), colour_display);
    return {QuizListEnd::none_usable, {}};
  }
  if (listed.shown.size() == 1) return {QuizListEnd::only_quiz, platform::upper_case(listed.full[0])};
  // The chooser gets its own copy, so listed.shown keeps the order that pairs it with listed.full
  // below.
  std::vector<std::string> names = listed.shown;
  const std::optional<std::string> chosen =
      choose_from_list(con, program.keys(), colour_display, names, ListKind::file,
                       {.total = listed.total, .plural = "quizzes"});
  set_screen_colours(con, colour_display, 15, 7);
  con.clear();
  if (!chosen) return {QuizListEnd::escaped, {}};
  return {QuizListEnd::chosen, resolve_listed_name(listed.shown, listed.full, *chosen)};
}

}  // namespace velmar::ui
