// Printer setup: the printer ready code screen with PRINTER.DAT, the page
// layout dialog and the box showing the page layout.
#pragma once

#include <string>

#include "platform/box.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "quiz_files/quiz_header.h"
#include "state/program.h"

namespace velmar::ui {

// The bytes of PRINTER.DAT for a code: " 223 \r\n" for 223.
std::string printer_dat_text(int code);

// Shows the printer's status now, the stored code (PRINTER.DAT in the current
// directory of the current drive, 223 when there is none) and the default;
// [2] stores the current status as the ready code, [3] deletes the file and
// goes back to the default, [1] reads the status again, [ESC] leaves.
// Uses the caller's colours. Sets shell.printer_ready_code on [2] and [3].
void printer_ready_setup(Program& program);

// The page-layout box the options, name and instructions screens show: a
// blue window at row 2, column 66 holding the top margin, printed lines and
// bottom margin, "printer" and "setup.".
void draw_page_layout_box(platform::Console& con, ColourDisplay colour_display,
                          const quiz::PageLayout& layout);

// The page layout dialog, 37 columns by 7 rows from its top-left corner.
// layout is written only when the values are confirmed with [TAB];
// esc_allowed set lets [ESC] cancel and is cleared by [TAB].
void printer_page_setup(platform::Console& con, platform::Keyboard& keys, ColourDisplay colour_display,
                        platform::Point corner, quiz::PageLayout& layout, bool& esc_allowed);

}  // namespace velmar::ui
