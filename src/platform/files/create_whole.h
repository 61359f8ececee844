// Making a new file that appears with all its first bytes or not at all. A
// file created empty and written after can be cut off in between (a kill, a
// full disk) and stays behind empty; here the bytes go to an unnamed file
// in the same folder first (unnamed_file.h), are synced, and the file is then
// linked into place only if no file of that name has appeared meanwhile. A
// kill on the way leaves nothing. Where the file system has no unnamed files
// a named temporary file takes its place (which a kill leaves behind).
#pragma once

#include <functional>
#include <string_view>

#include "platform/files/file_system.h"
#include "platform/result.h"

namespace velmar::platform {

// The points between the steps, where a test can make the step fail.
enum class WholeFileStep {
  opening_unnamed,  // the unnamed file comes next: a failure here is taken as
                    // a file system without them (the named temporary is used)
  created,          // the temporary file exists, nothing written yet
  written,          // the bytes are written
  synced,           // they are on the disk; the link comes next
};
using WholeFileFault = std::function<Status(WholeFileStep)>;

// Creates the file at dos_path holding `bytes`. true: this call made it;
// false: a file of that name was there already (or another writer linked
// its own first), and it is left as it is. On a failure no temporary file
// stays and no file of that name is made.
Result<bool> create_file_whole(const FileSystem& files, std::string_view dos_path, std::string_view bytes,
                               const WholeFileFault& fault = {});

}  // namespace velmar::platform
