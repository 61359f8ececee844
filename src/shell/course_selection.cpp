/*
 * Settles which course the student takes and stores it in the shell state. select_course runs the
 * start screens, then takes the course from "F:" or has list_courses gather folders. That first
 * calls check_data_directory, which offers a menu when TESTER cannot be entered. Disk operations
 * run under guarded, and the handler installed at that moment decides what a failure does: it sets
 * a mark in the menu and shows a dialog during the listing.
 */
#include "shell/course_selection.h"

#include <optional>

#include "platform/codepage/ascii.h"
#include "shell/command_line.h"
#include "shell/start_screens.h"
#include "state/error_recovery.h"
#include "ui/chooser.h"
#include "ui/error_dialogs.h"
#include "ui/file_names.h"
#include "ui/quiz_lists.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::shell {

namespace {

using platform::Console;

// Waits until a digit from 1 to highest is typed. Every other key is ignored, so the caller always
// gets a value it can switch on.
int read_menu_digit(platform::Keyboard& keys, int highest) {
  for (;;) {
    const int value = ui::digit_value(keys.wait_any_key());
    if (value >= 1 && value <= highest) return value;
  }
}

void draw_missing_directory_menu(Console& con, ColourDisplay colour_display, const std::string& data_drive) {
  ui::set_screen_colours(con, colour_display, 15, 7);
  con.clear();
  ui::draw_framed_window(con, colour_display, {.row = 5, .col = 17, .width = 48, .height = 8}, 1);
  con.print_at(6, 21, "There is no TESTER directory on drive " + data_drive);
  con.print_at(8, 28, "1. May I make one?");
  con.print_at(9, 28, "2. Use root directory.");
  con.print_at(10, 28, "3. Use current directory.");
  con.print_at(11, 28, "4. View current directory.");
  ui::draw_framed_window(con, colour_display, {.row = 15, .col = 18, .width = 45, .height = 5}, 4);
  con.print_at(16, 21, "NOTE; If you already have questions on");
  con.print_at(17, 21, "this disk you must choose the directory");
  con.print_at(18, 21, "where these files are located!");
}

// The names in the current directory of the drive, five to a row of 16
// columns (folders marked with a trailing "\"), as many as rows 1 to 23
// hold; then "PRESS ANY KEY" and a key.
void view_current_directory(Program& program, ColourDisplay colour_display, const std::string& data_drive) {
  auto& con = program.con();
  ui::set_screen_colours(con, colour_display, 15, 1);
  con.clear();
  std::vector<platform::DirEntry> entries;
  guarded_value<std::vector<platform::DirEntry>>(
      program, [&] { return program.io.files.find(data_drive + "*.*"); }, entries);
  constexpr int kPerRow = 5, kWidth = 16, kRows = 23;
  // Five names on each of 23 rows make 115 places; further entries are left out, which keeps row
  // 25 free for the prompt.
  for (std::size_t i = 0; i < entries.size() && i < static_cast<std::size_t>(kPerRow) * kRows; ++i) {
    std::string shown = ui::display_name(entries[i].name);
    if (entries[i].is_dir) shown += '\\';
    // Cutting to 15 characters keeps one blank column between names. A folder name that fills the
    // place loses its trailing backslash.
    shown = shown.substr(0, kWidth - 1);
    // Entry 7 lands in row 2, column 33: 7 / 5 is 1 and 7 % 5 is 2.
    con.print_at(1 + static_cast<int>(i) / kPerRow, 1 + kWidth * (static_cast<int>(i) % kPerRow), shown);
  }
  con.print_at(25, 30, "PRESS ANY KEY");
  program.keys().wait_any_key();
}

// The make-TESTER dialog; true when the student chose to make it.
bool confirm_make_directory(Program& program, ColourDisplay colour_display) {
  auto& con = program.con();
  ui::set_screen_colours(con, colour_display, 15, 7);
  con.clear();
  ui::draw_framed_window(con, colour_display, {.row = 8, .col = 17, .width = 46, .height = 9}, 4);
  const char* const lines[] = {
      "NOTE; If you already have questions on",
      "this disk and make a TESTER directory,",
      "this program will be unable to find your",
      "old files until you remove it!",
      "",
      "      A. Make TESTER directory.",
      "      B. Quit.",
  };
  // The bound must match the number of lines above. The seven rows, 9 to 15, just fill the inside
  // of the frame that starts at row 8 with height 9.
  for (int i = 0; i < 7; ++i) con.print_at(9 + i, 20, lines[i]);
  for (;;) {
    const std::string key = upper_case(program.keys().wait_any_key());
    if (key == "A") return true;
    if (key == "B" || key == "\x1b") return false;
  }
}

}  // namespace

void check_data_directory(Program& program, ColourDisplay colour_display, const std::string& data_drive,
                          bool win95_mode) {
  auto& con = program.con();
  auto& files = program.io.files;
  // An old mark would look like a failure below, so it is cleared before the directory is tried.
  program.errors.main_error_mark.clear();
  // The handler that marks main_error_mark stays installed for the menu
  // below: its directory operations fail quietly and the selection goes on
  // where it stands.
  install_handler(program, Handler::mark_main_error);
  // Entering TESTER is both the test and the result: when it works, the current directory is
  // already the wanted one and no menu is needed.
  guarded(program, [&] { return files.change_directory(data_drive + "\\TESTER"); });
  if (program.errors.main_error_mark.empty()) return;
  if (!win95_mode) con.set_pages(2, 2);
  for (bool done = false; !done;) {
    draw_missing_directory_menu(con, colour_display, data_drive);
    switch (read_menu_digit(program.keys(), 4)) {
      case 1:
        // Answering B or Escape leaves done false, so the menu is drawn again.
        if (confirm_make_directory(program, colour_display)) {
          guarded(program, [&] { return files.change_directory(data_drive + "\\"); });
          guarded(program, [&] { return files.make_directory(data_drive + "\\TESTER"); });
          guarded(program, [&] { return files.change_directory(data_drive + "\\TESTER"); });
          // Set whatever the three steps above did; a failed one doesn't bring the menu back.
          done = true;
        }
        break;
      case 2:
        guarded(program, [&] { return files.change_directory(data_drive + "\\"); });
        done = true;
        break;
      case 3: done = true; break;
      default: view_current_directory(program, colour_display, data_drive); break;
    }
  }
  // Outside win95_mode the menu was drawn on page 2, so going back to page 0 is enough. In
  // win95_mode no page was switched, and the menu has to be cleared away.
  if (!win95_mode) {
    con.set_pages(0, 0);
  } else {
    ui::set_screen_colours(con, colour_display, 15, 7);
    con.clear();
  }
}

void list_courses(Program& program, CourseList& list) {
  auto& s = program.shell;
  auto& files = program.io.files;
  // Every place exists from the start, so the loop below can write by index; places from count on
  // stay empty.
  list.names.assign(kCourseListPlaces, std::string());
  list.full_names.assign(kCourseListPlaces, std::string());
  check_data_directory(program, s.colour_display, s.data_drive, s.win95_mode);
  list.count = 0;
  program.on_disk_failure = [](Program& p) {
    return ui::disk_error_dialog(p, p.shell.colour_display, p.shell.win95_mode, p.shell.data_drive);
  };
  // Replaces the marking handler that check_data_directory left installed, so that a failure from
  // here on asks the student.
  install_handler(program, Handler::disk_error_dialog);
  std::string listed;
  std::vector<platform::DirEntry> entries;
  for (;;) {
    // Reset on each round; a 1 left from the last failure would repeat the listing forever.
    program.errors.start_error_flag = 0;
    const char drive = s.data_drive.empty() ? '\0' : s.data_drive[0];
    guarded(program, [&]() -> platform::Status {
      auto directory = files.full_current_directory(drive);
      if (!directory.ok()) return directory.error();
      auto found = files.find(s.data_drive + "*.*");
      if (!found.ok()) return found.error();
      // Both results are stored only after both calls worked, so the directory and the entries
      // come from the same attempt.
      listed = std::move(*directory);
      entries = std::move(*found);
      return platform::ok_status();
    });
    if (program.errors.start_error_flag == 1) continue;
    if (program.errors.start_error_flag == 2) throw EndProgram{0, {}};
    break;
  }
  if (listed.size() >= 2) {
    // "C:\TESTER" is split into data_drive "C:" and data_dir "\TESTER". A text shorter than two
    // characters leaves both as they were.
    s.data_drive = listed.substr(0, 2);
    s.data_dir = listed.substr(2);
    while (!s.data_dir.empty() && s.data_dir.back() == ' ') s.data_dir.pop_back();
  }
  list.total = 0;
  for (const auto& entry : entries) {
    // Leaves out files and any folder with a dot in its name, which covers "." and ".." as well as
    // BIO.OLD.
    if (!entry.is_dir || entry.name.find('.') != std::string::npos) continue;
    ++list.total;
    // Counting goes on after the list is full: 140 course folders give total 140 and count 131.
    if (list.count == kCourseListPlaces) continue;
    // Two folders can look alike here, as BIOLOGY1A and BIOLOGY1B both give BIOLOGY1. The full
    // name at the same index tells them apart.
    list.names[list.count] = ui::display_name(entry.name).substr(0, 8);
    list.full_names[list.count] = entry.name;
    ++list.count;
  }
  remove_handlers(program);
}

void select_course(Program& program, SelectionStart start) {
  start_course_selection(program, start);
  auto& s = program.shell;
  auto& con = program.con();
  // A course named this way skips the data directory check and the listing altogether.
  if (!program.command_line.empty() && has_switch(program.command_line, "F:")) {
    s.course_name = switch_value(program.command_line, "F:");
    return;
  }
  ui::set_screen_colours(con, s.colour_display, 15, 7);
  ui::show_please_wait(con, s.colour_display);
  CourseList list;
  list_courses(program, list);
  // A single course is taken without asking. With none, the chooser still runs, on an empty list.
  if (list.count == 1) {
    s.course_name = platform::upper_case(list.full_names[0]);
    return;
  }
  std::vector<std::string> names(list.names.begin(), list.names.begin() + list.count);
  // Keeps the names in the order of list.full_names, whatever happens to names in the chooser, so
  // that the choice can be matched to its folder by index.
  const std::vector<std::string> shown = names;
  const std::optional<std::string> chosen =
      ui::choose_from_list(con, program.keys(), s.colour_display, names, ui::ListKind::course,
                           {.total = list.total, .plural = "courses"});
  if (!chosen) return;  // course_name stays empty
  s.course_name = ui::resolve_listed_name(shown, list.full_names, *chosen);
  ui::set_screen_colours(con, s.colour_display, 15, 7);
  con.clear();
}

}  // namespace velmar::shell
