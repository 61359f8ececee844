// The listing of the file names with one extension, as the lists show them,
// and the way back from a picked name to the file's full name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/program.h"

namespace velmar::text {

// A file or directory name (code page 437, as the file system gives it) as
// the lists show it: ASCII letters in capitals.
std::string display_name(std::string_view name);

// Fills names from index 0 with the names (up to their first ".", as shown
// by display_name) of the files matching prefix + "*." + extension, in the
// order the directory search gives them, and sets count. Stops when names
// is full. full_names, when given, receives at the same indices each file's
// name as the file system gave it, without its last extension, which opens
// the file even when the shown name was cut. total, when given, receives the
// number of files found, also those past the end of names. A failing search
// goes to the installed error handler; count is then 0.
void list_file_names(Program& program, std::vector<std::string>& names, const std::string& extension,
                     const std::string& prefix, int& count, std::vector<std::string>* full_names = nullptr,
                     int* total = nullptr);

// The full name behind a name picked in a list: chosen is the chooser's
// result (padded, cut to 8 characters); shown and full are the list's shown
// names and full names at the same indices, as they were before the chooser
// sorted them. The full name comes back with its ASCII letters in capitals,
// which still opens it (names are matched without regard to case); a name
// not in the list comes back trimmed.
std::string resolve_listed_name(const std::vector<std::string>& shown, const std::vector<std::string>& full,
                                std::string_view chosen);

}  // namespace velmar::text
