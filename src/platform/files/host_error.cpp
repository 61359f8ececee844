/*
 * Turns an errno value or an ErrorCode into an Error whose message begins with the object's name.
 * errno_code picks the code for both errno_error and host_error. They differ in wording:
 * errno_error hands known codes to file_error for plain words, while host_error uses the system's
 * words for every errno.
 */
#include "platform/files/host_error.h"

#include <cerrno>
#include <cstring>

namespace velmar::platform {

namespace {

const char* plain_words(ErrorCode code) {
  switch (code) {
    case ErrorCode::not_found: return "file not found";
    case ErrorCode::path_not_found: return "path not found";
    case ErrorCode::no_such_drive: return "no such drive";
    case ErrorCode::outside_drive: return "path leads outside the drive";
    case ErrorCode::access_denied: return "access denied";
    case ErrorCode::disk_full: return "disk full";
    case ErrorCode::already_exists: return "already exists";
    case ErrorCode::bad_name: return "invalid file name";
    case ErrorCode::bad_record: return "position outside the file";
    case ErrorCode::device_error: return "device error";
    case ErrorCode::io_error: return "input/output error";
  }
  // Reached by a code without a case above, so the message still ends in a word.
  return "error";
}

}  // namespace

ErrorCode errno_code(int err, ErrorCode missing) {
  switch (err) {
    // The caller decides: replace_file.cpp passes path_not_found, so ENOENT there reports a path,
    // not a file.
    case ENOENT: return missing;
    case ENOTDIR: return ErrorCode::path_not_found;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return ErrorCode::access_denied;
    case ENOSPC:
    case EDQUOT: return ErrorCode::disk_full;
    case EEXIST: return ErrorCode::already_exists;
    case ENAMETOOLONG: return ErrorCode::bad_name;
    default: return ErrorCode::io_error;
  }
}

Error file_error(ErrorCode code, std::string_view object) {
  std::string message(object);
  message += ": ";
  message += plain_words(code);
  return Error{code, std::move(message)};
}

Error errno_error(int err, std::string_view object, ErrorCode missing) {
  const ErrorCode code = errno_code(err, missing);
  // io_error is the catch-all, and its plain words would hide which errno occurred. EIO therefore
  // keeps the strerror text, while ENOSPC becomes "disk full".
  if (code != ErrorCode::io_error) return file_error(code, object);
  std::string message(object);
  message += ": ";
  message += std::strerror(err);
  return Error{code, std::move(message)};
}

Error host_error(std::string_view object, std::string_view what, int err, ErrorCode missing) {
  std::string message(object);
  message += ": ";
  message += what;
  message += ": ";
  message += std::strerror(err);
  return Error{errno_code(err, missing), std::move(message)};
}

}  // namespace velmar::platform
