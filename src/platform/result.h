// Error values of the platform layer. Every operation that can fail returns
// one of these instead of throwing, so that the caller's error recovery
// decides what happens next.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace velmar::platform {

enum class ErrorCode {
  not_found,       // file or directory does not exist
  path_not_found,  // a directory on the way does not exist
  no_such_drive,   // the drive letter is not mapped
  outside_drive,   // the path would leave the drive's folder
  access_denied,   // permission refused, read-only file system
  disk_full,       // no space left
  already_exists,  // a directory or file that must be new exists
  bad_name,        // a name the platform cannot represent
  bad_record,      // a record number or length outside the file
  device_error,    // the terminal, printer or other device failed
  io_error,        // anything else reported by the operating system
};

struct Error {
  ErrorCode code = ErrorCode::io_error;
  std::string message;  // names the failure and the object, e.g. "C:\TESTER: no such directory"
};

// A value or an error. Small on purpose: the compiler in use has no std::expected.
template <class T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error error) : v_(std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

struct Done {};
using Status = Result<Done>;
inline Status ok_status() { return Done{}; }

}  // namespace velmar::platform
