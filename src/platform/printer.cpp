// Printers chosen on the command line: a host file that printouts are
// appended to, or a Linux parallel-port device whose status register is read
// with LPGETSTATUS.
#include "platform/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <utility>

namespace velmar::platform {

namespace {

// What a printer reports when it cannot take output: the status register of
// a printer out of paper (bit 7 clear = busy, bit 5 set = paper out, bit 4
// set = selected, bit 3 clear = error, reserved bits 0-2 set). Never equal to
// the usual ready code 223.
constexpr int kNotReady = 0x37;
constexpr int kReady = 223;

Error device_failure(const std::string& what, int err) {
  return Error{ErrorCode::device_error, what + ": " + std::strerror(err)};
}

// Writes everything, with SIGPIPE held back for the call: a printer file that
// is a pipe whose reader went away must fail the write, not end the program.
Status write_all(int fd, std::string_view bytes, const std::string& what) {
  sigset_t pipe_only, previous;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe_only, &previous);

  Status result = ok_status();
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t r = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      int err = errno;
      if (err == EPIPE && !was_pending) {
        timespec zero{0, 0};
        sigtimedwait(&pipe_only, nullptr, &zero);  // the SIGPIPE this write raised
      }
      result = device_failure(what, err);
      break;
    }
    done += static_cast<std::size_t>(r);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

// What both printers share: a host path and, between open() and close(), a
// descriptor that output is written to. They differ in how the path is
// opened and how the status is found.
class PathPrinter : public Printer {
 public:
  ~PathPrinter() override { close(); }

  Status open() final {
    if (fd_ >= 0) return ok_status();
    fd_ = ::open(path_.c_str(), open_flags_, 0666);
    if (fd_ < 0) return device_failure(describe(), errno);
    return ok_status();
  }

  Status write(std::string_view bytes) final {
    if (fd_ < 0) return Error{ErrorCode::device_error, describe() + ": not open"};
    return write_all(fd_, bytes, describe());
  }

  void close() final {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::string describe() const final { return kind_ + path_; }

 protected:
  PathPrinter(std::string kind, std::string path, int open_flags)
      : kind_(std::move(kind)), path_(std::move(path)), open_flags_(open_flags) {}

  const std::string kind_;
  const std::string path_;
  const int open_flags_;
  int fd_ = -1;
};

class FilePrinter final : public PathPrinter {
 public:
  explicit FilePrinter(std::string path)
      : PathPrinter("file:", std::move(path), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC) {}

  int status() override {
    // O_NONBLOCK: a FIFO without a reader is "not ready" instead of a hang.
    int fd = ::open(path_.c_str(), open_flags_ | O_NONBLOCK, 0666);
    if (fd < 0) return kNotReady;
    ::close(fd);
    return kReady;
  }
};

class DevicePrinter final : public PathPrinter {
 public:
  explicit DevicePrinter(std::string path) : PathPrinter("device:", std::move(path), O_WRONLY | O_CLOEXEC) {}

  int status() override {
    // O_NONBLOCK also keeps the lp driver from refusing the open of a
    // printer that is off line, whose status is exactly what is wanted.
    int fd = fd_;
    if (fd < 0) fd = ::open(path_.c_str(), open_flags_ | O_NONBLOCK);
    if (fd < 0) return kNotReady;
    int value = 0;
    int r = ::ioctl(fd, LPGETSTATUS, &value);
    if (fd != fd_) ::close(fd);
    return r == 0 ? (value & 0xFF) : kNotReady;
  }
};

}  // namespace

std::unique_ptr<Printer> make_printer(std::string_view spec, std::string* error) {
  auto path_after = [&](std::string_view prefix) -> std::string {
    return spec.starts_with(prefix) ? std::string(spec.substr(prefix.size())) : std::string();
  };
  if (auto path = path_after("file:"); !path.empty()) return std::make_unique<FilePrinter>(path);
  if (auto path = path_after("device:"); !path.empty()) return std::make_unique<DevicePrinter>(path);
  if (error != nullptr) {
    *error = "unknown printer \"" + std::string(spec) + "\": use file:PATH or device:PATH";
  }
  return nullptr;
}

}  // namespace velmar::platform
