// The disk and printer error dialogs. The full forms are drawn on a spare
// page (2 for disk errors, 3 for printer errors) while page 0 stays in view,
// then shown; leaving them shows page 0 again exactly as it was. In
// single-page mode a short box is drawn over page 0 instead, and it puts
// back the cells it covered. Leaving a dialog shows the screen under it at
// once: the step the student answered for (the disk access or printout
// line tried again) comes next and may block.
#include "ui/error_dialogs.h"

#include <array>
#include <vector>

#include "platform/box.h"
#include "platform/codepage/cp437.h"
#include "ui/windows.h"

namespace velmar::ui {

namespace {

constexpr int kDiskPage = 2;
constexpr int kPrinterPage = 3;
constexpr int kDefaultReadyCode = 223;

const char* const kDiskCauses[] = {
    "        DISK ERROR",
    "     Possible causes",
    "",
    " 2. No disk in drive",
    " 3. Wrong disk in drive",
    " 4. Disk not formatted",
    " 5. Disk write protected",
    " 6. Disk full",
    " 7. Disk inserted wrong",
    " 8. Disk door not closed",
    " 9. The file 'COMMAND.COM'",
    "    not on the disk or bad",
    "10. Something stupid",
};

const char* const kDiskChoices[] = {
    "1. Problem is fixed, resume disk access.",
    "2. Problem unknown or insurmountable, end disk access.",
    "3. Problem unknown or insurmountable, restart program.",
    "4. Problem unknown or insurmountable, quit program.",
};

const char* const kPrinterCauses[] = {
    "1. You don't have a printer. (Oh, are you sure?)",
    "2. Printer is turned off.",
    "3. Printer is off line (not selected).",
    "4. Printer is unplugged.",
    "5. Printer is out of paper.",
    "6. Cable to printer not properly connected.",
    "7. Print data being sent to wrong comm. port.",
    "8. Quick printer error trap is bad.",
};

const char* const kShortPrinter[] = {"PRINTER ERROR", "  1 = Fixed", "  2 = Quit", "  3 = Quick", ""};
const char* const kShortDisk[] = {" DISK  ERROR", "1. Fixed", "2. End access", "3. Start prog",
                                  "4. Quit prog"};

void window_colours(platform::Console& con, ColourDisplay colour_display, int background) {
  if (is_colour(colour_display)) {
    con.set_colour(15, background);
  } else {
    con.set_colour(0, 7);
  }
}

// A filled window with a black two-column shadow (colour only) and a double
// frame one column in.
void draw_error_window(platform::Console& con, ColourDisplay colour_display, platform::Box box,
                       int background) {
  const std::string blanks(static_cast<std::size_t>(box.width), ' ');
  window_colours(con, colour_display, background);
  con.print_at(box.row, box.col, blanks);
  for (int r = box.row + 1; r <= box.bottom(); ++r) {
    con.print_at(r, box.col, blanks);
    if (is_colour(colour_display)) {
      con.set_background(0);
      con.print("  ");
      con.set_background(background);
    }
  }
  if (is_colour(colour_display)) {
    con.set_background(0);
    con.print_at(box.bottom() + 1, box.col + 2, blanks);
  }
  window_colours(con, colour_display, background);
  draw_double_box(con, {.row = box.row, .col = box.col + 1, .width = box.width - 2, .height = box.height});
}

void print_rows(platform::Console& con, int row, int col, const char* const* texts, int n) {
  for (int i = 0; i < n; ++i) con.print_at(row + i, col, texts[i]);
}

// Reads keys until one is a digit from 1 to highest; other keys are ignored
// without a sound.
int read_choice(platform::Keyboard& keys, int highest) {
  for (;;) {
    const int digit = digit_value(keys.wait_key(-1.0));
    if (digit >= 1 && digit <= highest) return digit;
  }
}

void beep_three_times(platform::Console& con) {
  for (int i = 0; i < 3; ++i) con.beep();
}

// Draw on `page` from a copy of page 0 while page 0 stays visible. False
// when the display has no such page.
bool open_spare_page(platform::Console& con, int page) {
  if (!con.set_pages(page, 0)) return false;
  con.copy_page(0, page);
  return true;
}

}  // namespace

int disk_error_dialog(Program& program, ColourDisplay colour_display, bool win95_mode,
                      const std::string& drive) {
  auto& con = program.con();
  // A display without spare pages gets the short box even when single-page
  // mode is off, so that the screen under the dialog is never lost.
  if (win95_mode || !open_spare_page(con, kDiskPage)) {
    return short_error_box(program, colour_display, 1);
  }
  con.show_cursor(false);

  draw_error_window(con, colour_display, {.row = 2, .col = 25, .width = 32, .height = 15}, 4);
  print_rows(con, 3, 28, kDiskCauses, static_cast<int>(std::size(kDiskCauses)));
  con.print_at(5, 29, "1. No such disk drive (" + drive + ")");

  draw_error_window(con, colour_display, {.row = 18, .col = 8, .width = 62, .height = 6}, 1);
  print_rows(con, 19, 12, kDiskChoices, static_cast<int>(std::size(kDiskChoices)));

  con.set_pages(kDiskPage, kDiskPage);
  beep_three_times(con);
  const int choice = read_choice(program.keys(), 4);
  con.set_pages(0, 0);
  program.keys().present();
  return choice;
}

void printer_error_dialog(Program& program, int& choice, ColourDisplay colour_display, bool win95_mode) {
  choice = 0;
  auto& modules = program.modules;
  const int ready =
      program.shell.printer_ready_code != 0 ? program.shell.printer_ready_code : kDefaultReadyCode;
  if (modules.printer_precheck) {
    if (modules.quick_trap_off || program.io.printer.status() == ready) return;
  }
  auto& con = program.con();
  if (win95_mode || !open_spare_page(con, kPrinterPage)) {
    choice = short_error_box(program, colour_display, 0);
    return;
  }
  draw_error_window(con, colour_display, {.row = 3, .col = 13, .width = 54, .height = 13}, 4);
  if (is_colour(colour_display)) con.set_foreground(31);
  con.print_at(4, 33, "PRINTER  ERROR!");
  if (is_colour(colour_display)) con.set_foreground(15);
  con.print_at(4, 60, "#" + std::to_string(program.io.printer.status()));
  con.print_at(6, 33, "Possible causes");
  print_rows(con, 7, 16, kPrinterCauses, static_cast<int>(std::size(kPrinterCauses)));

  draw_error_window(con, colour_display, {.row = 18, .col = 11, .width = 58, .height = 6}, 1);
  con.print_at(19, 15, "                   Choose......");
  con.print_at(20, 15, "1. Problem is fixed, resume printing.");
  con.print_at(21, 15, "2. Problem unknown or insurmountable, end printing.");
  con.print_at(22, 15,
               modules.quick_trap_off ? "3. Turn on quick printer error trap."
                                      : "3. Turn off quick printer error trap. (See page 59)");

  con.set_pages(kPrinterPage, kPrinterPage);
  beep_three_times(con);
  choice = read_choice(program.keys(), 3);
  if (choice == 3) {
    modules.quick_trap_off = !modules.quick_trap_off;
    choice = 1;
  }
  con.set_pages(0, 0);
  program.keys().present();
}

int short_error_box(Program& program, ColourDisplay colour_display, int kind) {
  auto& con = program.con();
  const int extra = kind == 1 ? 2 : 1;
  constexpr int kTop = 9, kLeft = 30, kRight = 48;
  const int bottom = 13 + extra;

  const int cursor_row = con.cursor_row(), cursor_col = con.cursor_col();
  const bool cursor_visible = con.cursor_visible();
  const std::uint8_t cursor_attr = con.cell_attr(cursor_row, cursor_col);
  std::vector<platform::Cell> saved;
  for (int r = kTop; r <= bottom; ++r)
    for (int c = kLeft; c <= kRight; ++c) saved.push_back({con.cell_char(r, c), con.cell_attr(r, c)});

  window_colours(con, colour_display, 2);
  con.show_cursor(false);
  for (int r = kTop; r <= bottom; ++r) con.print_at(r, kLeft, std::string(kRight - kLeft + 1, ' '));
  draw_double_box(con, {.row = 9, .col = 31, .width = 17, .height = 5 + extra});
  const char* const* texts = kind == 1 ? kShortDisk : kShortPrinter;
  for (int i = 0; i < 5; ++i) {
    con.locate(10 + i, 33);
    con.print_line(texts[i]);
  }

  con.beep();
  int choice = read_choice(program.keys(), 2 + extra);
  if (kind == 0 && choice == 3) {
    program.modules.quick_trap_off = !program.modules.quick_trap_off;
    choice = 1;
  }

  // Put back every covered cell exactly (character and attribute, blink
  // included), then the colours found under the cursor and the cursor.
  std::size_t k = 0;
  for (int r = kTop; r <= bottom; ++r)
    for (int c = kLeft; c <= kRight; ++c, ++k) con.put_cell(r, c, saved[k].ch, saved[k].attr);
  con.set_colour((cursor_attr & 15) + (cursor_attr & 0x80 ? 16 : 0), (cursor_attr >> 4) & 7);
  con.locate(cursor_row, cursor_col);
  con.show_cursor(cursor_visible);
  program.keys().present();
  return choice;
}

}  // namespace velmar::ui
