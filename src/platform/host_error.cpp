/*
 * Sorts errno values into the few codes callers act on; the exact cause survives only in the
 * message text.
 */
#include "platform/host_error.h"

#include <cerrno>
#include <cstring>

namespace velmar::platform {

Error host_error(std::string_view object, std::string_view what, int err, ErrorCode missing) {
  // An errno without a case below, such as EISDIR, keeps this code.
  ErrorCode code = ErrorCode::io_error;
  switch (err) {
    case ENOENT: code = missing; break;
    case EACCES:
    case EPERM:
    case EROFS: code = ErrorCode::access_denied; break;
    case ENOSPC:
    case EDQUOT: code = ErrorCode::disk_full; break;
    default: break;
  }
  std::string message(object);
  message += ": ";
  message += what;
  message += ": ";
  message += std::strerror(err);
  return Error{code, std::move(message)};
}

}  // namespace velmar::platform
