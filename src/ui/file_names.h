// The listing of the file names with one extension, as the lists show them,
// and the way back from a picked name to the file's full name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "state/program.h"

namespace velmar::ui {

// A file or directory name (code page 437, as the file system gives it) as
// the lists show it: ASCII letters in capitals.
std::string display_name(std::string_view name);

// The files of one extension as a list shows them, in the order the
// directory search gives them. shown and full hold the same files at the
// same indices: shown the name up to its first "." (as display_name shows
// it), full the name as the file system gave it without its last extension,
// which opens the file even when the shown name was cut. total counts every
// file found, also those past the list's places.
struct ListedFiles {
  std::vector<std::string> shown;
  std::vector<std::string> full;
  int total = 0;
};

// Lists the files (not directories) matching prefix + "*." + extension, at
// most places of them. A failing search goes to the installed error
// handler; the list is then empty.
ListedFiles list_file_names(Program& program, const std::string& extension, const std::string& prefix,
                            std::size_t places);

// The full name behind a name picked in a list: chosen is the chooser's
// result (padded, cut to 8 characters); shown and full are the list's shown
// names and full names at the same indices, as they were before the chooser
// sorted them. The full name comes back with its ASCII letters in capitals,
// which still opens it (names are matched without regard to case); a name
// not in the list comes back trimmed.
std::string resolve_listed_name(const std::vector<std::string>& shown, const std::vector<std::string>& full,
                                std::string_view chosen);

}  // namespace velmar::ui
