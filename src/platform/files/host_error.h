// Host errors in the program's terms: errno turned into an ErrorCode and a
// message naming the object. The DOS drives and the files they open report
// "<object>: <plain words>"; host calls made outside the drives (the
// settings file, the instructors' tool's own files) also say what was being
// done and give the system's words.
#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace velmar::platform {

// ENOENT gives `missing` (a missing file, or a missing folder on the way, as
// the caller knows); a missing folder on the way (ENOTDIR) path_not_found;
// refused permission, a read-only file system, a directory or a running
// program where a file was wanted access_denied; no space or quota left
// disk_full; an existing name already_exists; a name too long bad_name;
// anything else io_error.
ErrorCode errno_code(int err, ErrorCode missing = ErrorCode::not_found);

// "<object>: <plain words for code>" ("C:\TESTER\Q1.QIZ: access denied").
Error file_error(ErrorCode code, std::string_view object);

// errno as a file_error, with the system's words for an io_error.
Error errno_error(int err, std::string_view object, ErrorCode missing = ErrorCode::not_found);

// "<object>: <what>: <strerror(err)>", with the code of errno_code.
Error host_error(std::string_view object, std::string_view what, int err,
                 ErrorCode missing = ErrorCode::not_found);

}  // namespace velmar::platform
