// Two small file-system helpers: the settings read once at start-up (the
// printer ready code in PRINTER.DAT, the drive and directory the program
// works in) and the listing of the file names with one extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/program.h"

namespace velmar::text {

// The printer ready code at the start of PRINTER.DAT's text: the first
// number after leading blanks, when it is a status byte value 1 to 255;
// else 0 (not set).
int parse_printer_code(std::string_view text);

// Loads printer_ready_code from PRINTER.DAT in the current directory when it
// is 0 (a missing or unreadable file leaves it at 0), then sets data_drive
// to the drive it names (the current drive when empty) as letter and colon
// and data_dir to that drive's current directory ("\" or "\TESTER").
void read_start_settings(Program& program, std::string& data_drive, std::string& data_dir);

// A file or directory name (code page 437, as the file system gives it) as
// the lists show it: ASCII letters in capitals.
std::string display_name(std::string_view name);

// Fills names from index 0 with the names (up to their first ".", as shown
// by display_name) of the files matching prefix + "*." + extension, in the
// order the directory search gives them, and sets count. Stops when names
// is full. full_names, when given, receives at the same indices each file's
// name as the file system gave it, without its last extension, which opens
// the file even when the shown name was cut. A failing search goes to the installed
// error handler; count is then 0.
void list_file_names(Program& program, std::vector<std::string>& names,
                     const std::string& extension, const std::string& prefix, int& count,
                     std::vector<std::string>* full_names = nullptr);

// The full name behind a name picked in a list: chosen is the chooser's
// result (padded, cut to 8 characters); shown and full are the list's shown
// names and full names at the same indices, as they were before the chooser
// sorted them. The full name comes back with its ASCII letters in capitals,
// which still opens it (names are matched without regard to case); a name
// not in the list comes back trimmed.
std::string resolve_listed_name(const std::vector<std::string>& shown,
                                const std::vector<std::string>& full, std::string_view chosen);

}  // namespace velmar::text
