// Printer setup: the printer ready code screen (which reads and writes
// PRINTER.DAT), the page layout dialog and the page-layout box.
#include "ui/printer_setup.h"

#include <cmath>
#include <cstdlib>

#include "platform/codepage/cp437.h"
#include "state/error_recovery.h"
#include "text/field_editor.h"
#include "text/printed_numbers.h"
#include "ui/screen_colours.h"
#include "ui/start_settings.h"
#include "ui/windows.h"

namespace velmar::ui {

namespace {

constexpr int kDefaultReadyCode = 223;
constexpr const char* kPrinterFile = "PRINTER.DAT";

const char* const kStatusTexts[] = {
    "Your printer is returning this code at this time.",
    "Is your printer ready to print? If not, get it",
    "ready and press [1].",
    "",
    "Velmar Test's printer ready code.",
    "",
    "Default printer ready code.",
};

// A status code in its screen column: three places, then four blanks.
std::string code_cell(int code) { return text::format_picture(code, "###") + "    "; }

// The stored code as the program would use it: PRINTER.DAT read under the
// handler that sets soft_error_flag; a missing or unreadable file, or one
// without a usable code, means the default.
int stored_ready_code(Program& program) {
  program.errors.soft_error_flag = false;
  install_handler(program, Handler::flag_soft_error);
  std::string text;
  guarded_value<std::string>(
      program, [&] { return program.io.files.read_text(kPrinterFile, 256); }, text);
  remove_handlers(program);
  if (program.errors.soft_error_flag) return kDefaultReadyCode;
  const int code = parse_printer_code(text);
  return code != 0 ? code : kDefaultReadyCode;
}

// Draws the screen and returns the status shown.
int draw_ready_screen(Program& program) {
  auto& con = program.con();
  for (int r = 3; r <= 23; ++r) con.print_at(r, 9, std::string(62, ' '));
  draw_double_box(con, {.row = 3, .col = 10, .width = 60, .height = 21});
  con.print_at(5, 26, "PROGRAM 'PRINTER READY' CODE");
  const int status = program.io.printer.status();
  con.print_at(7, 12, code_cell(status));
  for (int i = 0; i < 7; ++i) con.print_at(7 + i, 19, kStatusTexts[i]);
  con.print_at(11, 12, code_cell(stored_ready_code(program)));
  con.print_at(13, 12, code_cell(kDefaultReadyCode));
  con.print_at(15, 12, "════════════════════════ CHOOSE ════════════════════════"_cp);
  con.print_at(17, 12, "  1. Reread printer's status code.");
  con.print_at(18, 12, "  2. Set actual printer code as new printer ready code.");
  con.print_at(19, 12, "  3. Set default as printer ready code.");
  con.print_at(20, 12, "ESC. Cancel.");
  return status;
}

}  // namespace

std::string printer_dat_text(int code) {
  return (code < 0 ? "-" : " ") + std::to_string(std::abs(code)) + " \r\n";
}

void printer_ready_setup(Program& program) {
  for (;;) {
    const int status = draw_ready_screen(program);
    for (;;) {
      const std::string key = program.keys().wait_key(-1.0);
      if (key == "\x1b") return;
      const int choice = digit_value(key);
      if (choice == 1) break;  // read the status again
      if (choice == 2) {
        // No handler is installed here: a file that cannot be written ends
        // the program with a message naming the failure.
        const platform::Status written = program.io.files.write_text(kPrinterFile, printer_dat_text(status));
        if (!written.ok()) handle_failure(program, written.error());
        program.shell.printer_ready_code = static_cast<std::int16_t>(status);
        return;
      }
      if (choice == 3) {
        // A missing file is no failure worth a word: the handler only sets
        // soft_error_flag.
        program.errors.soft_error_flag = false;
        install_handler(program, Handler::flag_soft_error);
        guarded(program, [&] { return program.io.files.remove(kPrinterFile); });
        remove_handlers(program);
        program.shell.printer_ready_code = kDefaultReadyCode;
        return;
      }
    }
  }
}

void draw_page_layout_box(platform::Console& con, ColourDisplay colour_display,
                          const quiz::PageLayout& layout) {
  draw_framed_window(con, colour_display, {.row = 2, .col = 66, .width = 14, .height = 5}, 1);
  // Three numbers as a sentence prints them: " 3  60  3 " fills the box.
  con.print_at(3, 68,
               text::spaced_number(layout.top) + text::spaced_number(layout.printed) +
                   text::spaced_number(layout.bottom));
  con.print_at(4, 69, "printer");
  con.print_at(5, 70, "setup.");
}

void printer_page_setup(platform::Console& con, platform::Keyboard& keys, ColourDisplay colour_display,
                        platform::Point corner, quiz::PageLayout& layout, bool& esc_allowed) {
  const auto [row, col] = corner;
  for (int r = row; r <= row + 5; ++r) con.print_at(r, col, std::string(37, ' '));
  draw_double_box(con, {.row = row, .col = col, .width = 37, .height = 7});
  con.print_at(row, col + 10, "╡ Printer setup. ╞"_cp);
  con.print_at(row + 1, col + 7, "Top margin lines       0-3");
  con.print_at(row + 2, col + 7, "Printed lines         51-66");
  con.print_at(row + 3, col + 7, "Bottom margin lines    0-3");
  con.print_at(row + 5, col + 8, "Press TAB to continue.");
  if (esc_allowed) con.print_at(row + 4, col + 9, "Press [ESC] to quit");
  con.print_at(row + 6, col + 1, "╡Line = 3-60-3  Laser/Jet = 0-60-0╞"_cp);

  set_screen_colours(con, colour_display, 15, 0);
  // Fields 1-3: top margin, printed lines, bottom margin; index 0 unused.
  std::string values[4] = {"", text::format_picture(layout.top, "##"),
                           text::format_picture(layout.printed, "##"),
                           text::format_picture(layout.bottom, "##")};
  const int limits[4] = {0, 3, 15, 3};
  for (int i = 1; i <= 3; ++i) con.print_at(row + i, col + 4, values[i]);

  text::FieldParams params = text::one_row_field(2, 0, 3);
  const std::string format = "##";
  const int& key = params.key_code;  // the key that ended the last step
  text::edit_field(
      con, keys, text::FieldAction::form_keys,
      {.place = {.row = row + 1, .col = col + 4}, .colour_display = colour_display, .number_format = format},
      values[1], params);

  int field = 1;
  for (;;) {
    const text::FieldOptions at{.place = {.row = row + field, .col = col + 4},
                                .colour_display = colour_display,
                                .number_format = format};
    do {
      text::edit_field(con, keys, text::FieldAction::edit, at, values[field], params);
    } while (params.vertical_result == 0 && key != 9 && key != 27);
    text::edit_field(con, keys, text::FieldAction::end, at, values[field], params);

    if (params.vertical_result != 0) {
      field += params.vertical_result;
      if (field > 3) field = 1;
      if (field < 1) field = 3;
      continue;
    }
    if (key == 27) {
      if (esc_allowed) return;
      continue;
    }

    // Tab: from now on Esc no longer leaves the dialog.
    esc_allowed = false;
    int amounts[4] = {0, 0, 0, 0};
    int invalid = 0;
    for (int i = 1; i <= 3; ++i) {
      amounts[i] = static_cast<int>(std::lround(text::numeric_value(values[i])));
      if (i == 2) amounts[i] -= 51;
      if (amounts[i] < 0 || amounts[i] > limits[i]) invalid = i;
    }
    if (invalid != 0) {
      con.print_at(row, col + 11, " INVALID AMOUNT ");
      con.beep();
      field = invalid;
      continue;
    }
    layout = {.top = amounts[1], .printed = amounts[2] + 51, .bottom = amounts[3]};
    return;
  }
}

}  // namespace velmar::ui
