// Host file descriptors for the code that calls the system directly: a
// call retried while a signal interrupts it, a descriptor closed by its
// owner, and a whole write.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files/host_error.h"
#include "platform/result.h"

namespace velmar::platform {

template <class F>
auto retry_eintr(F f) {
  decltype(f()) r;
  do {
    r = f();
  } while (r < 0 && errno == EINTR);
  return r;
}

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes the descriptor held and holds fd instead.
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// Writes all of `bytes`, `write_from(done)` writing what is left after the
// first `done`; a write that takes nothing means the disk is full.
template <class WriteFrom>
Status write_fully(std::string_view bytes, const std::string& name, WriteFrom write_from) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t r = retry_eintr([&] { return write_from(done); });
    if (r < 0) return errno_error(errno, name);
    if (r == 0) return file_error(ErrorCode::disk_full, name);
    done += static_cast<std::size_t>(r);
  }
  return ok_status();
}

}  // namespace velmar::platform
