// The welcome screen: its instructions in pages, the data drive letter, the
// colour / black-and-white switch, [ENTER] to start and [ESC] to quit.
#include "shell/start_screens.h"

#include "platform/codepage/cp437.h"
#include "platform/keyboard.h"
#include "shell/command_line.h"
#include "state/error_recovery.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::shell {

namespace {

using platform::Console;

// A window of the welcome screen's bottom row: on colour a shadow window in
// window_bg with bright white text, on monochrome a double box in its place.
void draw_bottom_window(Console& con, ColourDisplay colour_display, int col, int width, int window_bg) {
  if (is_colour(colour_display)) {
    ui::draw_shadow_window(con, {.row = 21, .col = col, .width = width, .height = 4}, window_bg);
    con.set_foreground(15);
  } else {
    ui::draw_double_box(con, {.row = 21, .col = col, .width = width, .height = 4});
  }
}

// Page 2 of 3 gives "╡ Page 2 of 3 ╞═"; only the parts with line-drawing characters need the _cp
// suffix.
std::string page_label(int page, int page_count) {
  return "╡ Page"_cp + " " + std::to_string(page) + " of " + std::to_string(page_count) + " " + "╞═"_cp;
}

// The page keys on row 3 and the page itself on rows 4 to 19.
void draw_welcome_page(Console& con, ColourDisplay colour_display, const WelcomeText& text, int page) {
  if (is_colour(colour_display)) con.set_colour(9, 1);
  // Paging does not clear the screen, so where a label does not apply, blanks wipe the one from
  // the previous page: 11 over the 9 characters of [PAGE UP], 15 over the 11 of [PAGE DOWN].
  con.print_at(3, 11, page > 1 ? "[PAGE UP]" : std::string(11, ' '));
  con.print_at(3, 61, text.page_count > page ? "[PAGE DOWN]" : std::string(15, ' '));
  if (is_colour(colour_display)) con.set_colour(15, 1);
  ui::set_screen_colours(con, colour_display, 11, 1);
  // Lines differ in length, so the rows are blanked first; otherwise the ends of longer lines from
  // the previous page would remain.
  for (int row = 4; row <= 19; ++row) con.print_at(row, 5, std::string(72, ' '));
  // Page 2 starts at slot 17 and runs to 32; page 9 runs from 129 to 144, still inside the array.
  // The index is not checked, so page must be from 1 to 9.
  const int first = kPageRows * (page - 1) + 1;
  for (int i = 0; i < kPageRows; ++i) con.print_at(4 + i, 5, text.slots[first + i]);
  // The built-in text has a page_count of 0 and gets no label, just like a file text of a single
  // page.
  if (text.page_count > 1) {
    if (is_colour(colour_display)) con.set_foreground(15);
    con.print_at(20, 5, page_label(page, text.page_count));
  }
}

}  // namespace

// A file that cannot be read does not stop the program: the handler turns the failure into a flag,
// and the built-in text takes its place.
WelcomeSource load_welcome_text(Program& program) {
  WelcomeSource source;
  if (!has_switch(program.command_line, "T:")) {
    source.text = built_in_welcome_text();
    return source;
  }
  source.file_name = switch_value(program.command_line, "T:");
  std::string bytes;
  // The handler only sets this flag and never clears it, so a value left from an earlier failure
  // would look like a failed read here.
  program.errors.start_error_flag = 0;
  install_handler(program, Handler::flag_start_error);
  guarded_value<std::string>(
      program, [&] { return program.io.files.read_text(source.file_name, kInstructionBytes); }, bytes);
  remove_handlers(program);
  if (program.errors.start_error_flag == 1) {
    source.cannot_find = true;
    source.text = built_in_welcome_text();
  } else {
    // A file that was read but holds no usable text also ends up as the built-in text, but without
    // the cannot_find notice.
    source.text = welcome_text_from_file(bytes);
  }
  return source;
}

void draw_welcome_screen(Console& con, ColourDisplay colour_display, bool win95_mode,
                         const WelcomeSource& source, const std::string& data_drive, int current_page) {
  const bool colour = is_colour(colour_display);
  // The screen is built on page 1 while page 0 is displayed, and the last set_pages call shows it
  // complete. In single-page mode it is drawn in place.
  if (!win95_mode) con.set_pages(1, 0);
  con.reset_print_region();
  std::string label;
  if (colour) {
    con.set_colour(8, 7);
    con.clear();
    con.print_at(1, 55, "▄"_cp);
    ui::draw_shadow_window(con, {.row = 2, .col = 2, .width = 77, .height = 20}, 1);
    con.set_colour(15, 1);
    con.print_at(1, 25, std::string(30, ' '));
    con.set_colour(8, 7);
    // The label names the mode [TAB] switches to, not the one in use.
    label = "B & W";
  } else {
    con.set_colour(7, 0);
    con.clear();
    label = "Color";
  }
  con.print_at(1, 3, "[TAB] = " + label + " display");
  con.print_at(1, 61, "[ESC] = Quit");
  if (colour) con.set_colour(15, 1);
  ui::draw_double_box(con, {.row = 2, .col = 3, .width = 75, .height = 19});
  ui::draw_double_box(con, {.row = 1, .col = 26, .width = 28, .height = 3});
  con.print_at(2, 26, "╣ Welcome to 'Velmar Quiz' ╠"_cp);
  con.print_at(20, 60, "╡Version 5.11╞"_cp);
  // The notice shares row 20 with the page label. They do not collide, because cannot_find comes
  // only with the built-in text, which has no label.
  if (source.cannot_find) {
    con.print_at(20, 6, "Cannot find " + data_drive + source.file_name);
    con.beep();
  }
  draw_welcome_page(con, colour_display, source.text, current_page);
  draw_bottom_window(con, colour_display, 2, 50, 4);
  con.print_at(22, 4, "   If you wish to switch from the program disk");
  con.print_at(23, 4, "to a data disk do so now. Do not switch later!");
  if (colour) ui::draw_double_box(con, {.row = 21, .col = 3, .width = 48, .height = 4});
  draw_bottom_window(con, colour_display, 52, 27, 5);
  if (colour) {
    ui::draw_double_box(con, {.row = 21, .col = 53, .width = 25, .height = 4});
    con.set_foreground(8);
    con.print_at(21, 79, "█"_cp);
    con.set_foreground(15);
  }
  // The text starts just inside the frame, which is at column 53 on colour and 52 on monochrome.
  // On colour the 18 characters of the drive text fill columns 54 to 71, so the drive letter at
  // column 72 follows directly.
  const int text_col = colour ? 54 : 53;
  con.print_at(22, text_col, "    Current drive ");
  con.print_at(23, text_col, " Press ENTER to start.");
  if (!win95_mode) con.set_pages(1, 1);
}

// The outer loop prints the drive and discards waiting keys; the inner one handles keys until the
// drive field must be printed again. Both reference parameters are changed in place, so the
// caller's drive and display mode keep the student's choice. The text is loaded once and reused
// for each redraw.
WelcomeChoice show_welcome_screen(Program& program, ColourDisplay& colour_display, std::string& data_drive) {
  auto& con = program.con();
  auto& keys = program.keys();
  const WelcomeSource source = load_welcome_text(program);
  int page = 1;
  draw_welcome_screen(con, colour_display, program.shell.win95_mode, source, data_drive, page);
  for (;;) {
    // Set on each pass, because drawing the screen or a page leaves other colours behind.
    if (is_colour(colour_display)) {
      con.set_colour(15, 2);
    } else {
      con.set_colour(0, 7);
    }
    con.print_at(22, 72, data_drive);
    // Drops keys typed ahead, so that they are not taken as answers to this screen. The limit of
    // 16 keeps a steady stream of keys from holding the program here.
    for (int i = 0; i < 16 && !keys.read_key().empty(); ++i) {
    }
    bool redraw_drive = false;
    while (!redraw_drive) {
      con.locate(22, 72);
      con.show_cursor(false);
      const std::string key = upper_case(keys.wait_any_key());
      if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') {
        // The key is already in upper case, so b and B both give "B:".
        data_drive = key + ":";
        redraw_drive = true;
      } else if (key == "\t") {
        colour_display = is_colour(colour_display) ? ColourDisplay::monochrome : ColourDisplay::colour;
        draw_welcome_screen(con, colour_display, program.shell.win95_mode, source, data_drive, page);
        redraw_drive = true;
      } else if (key.size() == 2 && key[0] == '\0') {
        // An extended key is a zero byte followed by its scan code. The cast keeps codes above 127
        // from turning negative.
        const int scan = static_cast<unsigned char>(key[1]);
        if ((scan == platform::scan::up || scan == platform::scan::page_up) && page > 1) {
          // Only the page area is redrawn, and the drive field stays as it is, so the inner loop
          // simply goes on.
          draw_welcome_page(con, colour_display, source.text, --page);
        } else if ((scan == platform::scan::down || scan == platform::scan::page_down) &&
                   source.text.page_count > page) {
          draw_welcome_page(con, colour_display, source.text, ++page);
        }
      } else if (key == "\r") {
        return WelcomeChoice::start;
      } else if (key == "\x1b") {
        return WelcomeChoice::quit;
      }
    }
  }
}

}  // namespace velmar::shell
