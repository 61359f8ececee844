// A file that has no name until it is whole: opened unnamed in a folder
// (O_TMPFILE), written and synced, and only then linked to its name. A kill
// at any point before the link leaves nothing in the folder, where a named
// temporary file would stay behind.
#pragma once

#include <string>
#include <string_view>

namespace velmar::platform {

// Opens an unnamed regular file for writing in the folder open as dir_fd,
// with the mode a new file gets (0666 less the umask). The descriptor, or -1
// with errno set.
int open_unnamed_file(int dir_fd);

// Whether open_unnamed_file failed because the file system or the kernel has
// no unnamed files (the caller then uses a named temporary file).
bool unnamed_files_refused(int error);

// Gives the unnamed file open as fd the name `name` in the folder open as
// dir_fd. Like link(2) it never replaces a file: EEXIST when the name is
// taken. 0, or -1 with errno set.
int link_unnamed_file(int fd, int dir_fd, const std::string& name);

// A fresh name for a temporary file: prefix, six hex digits that differ
// from call to call and from process to process, suffix. Callers choose
// prefix and suffix so that none of the program's patterns matches it.
std::string temporary_file_name(std::string_view prefix, std::string_view suffix);

}  // namespace velmar::platform
