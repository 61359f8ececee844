#include "ui/quiz_lists.h"

#include <algorithm>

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

void show_please_wait(platform::Console& con, ColourDisplay colour_display) {
  set_screen_colours(con, colour_display, 15, 7);
  con.clear();
  draw_framed_window(con, colour_display, {.row = 10, .col = 17, .width = 47, .height = 3}, 1);
  con.locate(11, 20);
  con.show_cursor(false);
  con.set_cursor_shape(8, 8);
  con.print_line("Please wait while I read some file names.");
}

void list_course_quizzes(Program& program, std::vector<std::string>& names, ColourDisplay colour_display,
                         const std::string& data_drive, const std::string& data_dir,
                         const std::string& course_name, std::string& quiz_name, int& count) {
  auto& con = program.con();
  auto& files = program.io.files;
  auto& error_mark = program.errors.error_mark;
  set_screen_colours(con, colour_display, 7, 7);
  con.set_border(0);
  show_please_wait(con, colour_display);
  names.assign(kQuizListPlaces, std::string());
  ListedFiles listed;
  count = 0;

  install_handler(program, Handler::mark_error_kill);
  const std::string sub = data_dir == "\\" ? std::string() : data_dir;
  guarded(program, [&] { return files.change_directory(data_drive + sub + "\\" + course_name); });
  if (error_mark != "KILL") {
    listed = list_file_names(program, "QIZ", data_drive, names.size());
    std::copy(listed.shown.begin(), listed.shown.end(), names.begin());
    count = static_cast<int>(listed.shown.size());
  }
  if (error_mark != "KILL") {
    remove_handlers(program);
    // Back to the data directory; with no handler installed a failure here
    // ends the program with its message.
    guarded(program, [&] { return files.change_directory(data_drive + ".."); });
    if (count == 0) error_mark = "KILL";
  }
  if (error_mark == "KILL") {
    error_mark.clear();
    quiz_name = "KILL";
    remove_handlers(program);
    show_no_quizzes(con, program.keys(), colour_display);
    return;
  }
  if (count == 1) {
    quiz_name = platform::upper_case(listed.full[0]);
    return;
  }
  const std::vector<std::string> shown = names;
  std::string chosen;
  choose_from_list(con, program.keys(), chosen, colour_display, names, count, 3,
                   {.total = listed.total, .plural = "quizzes"});
  quiz_name = count == 13 ? resolve_listed_name(shown, listed.full, chosen) : chosen;
  set_screen_colours(con, colour_display, 15, 7);
  con.clear();
}

}  // namespace velmar::ui
