// Errors of host calls made outside the DOS drives (the settings file, the
// instructors' tool's own files): errno turned into an ErrorCode and a
// message naming the object, what was being done and the system's words.
#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace velmar::platform {

// "<object>: <what>: <strerror(err)>". ENOENT gives `missing` (a missing
// file, or a missing folder on the way, as the caller knows); refused
// permission or a read-only file system give access_denied, no space or quota
// left gives disk_full, anything else io_error.
Error host_error(std::string_view object, std::string_view what, int err,
                 ErrorCode missing = ErrorCode::not_found);

}  // namespace velmar::platform
