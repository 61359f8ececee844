// The settings read once at start-up: the printer ready code in PRINTER.DAT
// and the drive and directory the program works in.
#pragma once

#include <string>
#include <string_view>

#include "state/program.h"

namespace velmar::ui {

// The printer ready code at the start of PRINTER.DAT's text: the first
// number after leading blanks, when it is a status byte value 1 to 255;
// else 0 (not set).
int parse_printer_code(std::string_view text);

// Loads printer_ready_code from PRINTER.DAT in the current directory when it
// is 0 (a missing or unreadable file leaves it at 0), then sets data_drive
// to the drive it names (the current drive when empty) as letter and colon
// and data_dir to that drive's current directory ("\" or "\TESTER").
void read_start_settings(Program& program, std::string& data_drive, std::string& data_dir);

}  // namespace velmar::ui
