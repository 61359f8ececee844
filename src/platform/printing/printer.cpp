// Printers chosen on the command line or in the settings file: a host file
// that printouts are appended to, a Linux parallel-port device whose status
// register is read with LPGETSTATUS, and the print spooler (cups_printer.cpp).
#include "platform/printing/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include "platform/codepage/cp437.h"
#include "platform/printing/cups_printer.h"
#include "platform/printing/spooler_printer.h"

namespace velmar::platform {

namespace {

constexpr int kNotReady = kPrinterNotReady;
constexpr int kReady = kPrinterReady;

Error device_failure(const std::string& what, int err) {
  return Error{ErrorCode::device_error, what + ": " + std::strerror(err)};
}

Error not_started(const std::string& what) {
  return Error{ErrorCode::device_error, what + ": no printout started"};
}

// Writes everything from bytes[*done] on, advancing *done. The program
// ignores SIGPIPE (signals::ignore_write_signals), so a printer file that is
// a pipe whose reader went away fails the write with EPIPE.
Status write_all(int fd, std::string_view bytes, std::size_t* done, const std::string& what) {
  while (*done < bytes.size()) {
    ssize_t r = ::write(fd, bytes.data() + *done, bytes.size() - *done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return device_failure(what, errno);
    *done += static_cast<std::size_t>(r);
  }
  return ok_status();
}

// A host file: each printout is appended as UTF-8 with LF line ends, under
// an exclusive lock from start() to finish(), so two programs printing at
// once never mix their printouts. A failed write is undone (the file is cut
// back to where the piece began), so the piece is simply written again.
class FilePrinter final : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  ~FilePrinter() override { close(); }

  int status() override {
    // O_NONBLOCK: a FIFO without a reader is "not ready" instead of a hang.
    int fd = ::open(path_.c_str(), kFlags | O_NONBLOCK, 0666);
    if (fd < 0) return kNotReady;
    ::close(fd);
    return kReady;
  }

  Status start(std::string_view /*title*/, const PageFormat& /*format*/) override {
    close();
    int fd = ::open(path_.c_str(), kFlags, 0666);
    if (fd < 0) return device_failure(describe(), errno);
    int r;
    while ((r = ::flock(fd, LOCK_EX)) < 0 && errno == EINTR) {
    }
    if (r < 0) {
      int err = errno;
      ::close(fd);
      return device_failure(describe(), err);
    }
    fd_ = fd;
    start_ = end_of_file();
    return ok_status();
  }

  Status write(std::string_view bytes) override {
    if (fd_ < 0) return not_started(describe());
    const std::string text = printer_text_to_utf8(bytes);
    const off_t before = end_of_file();
    std::size_t done = 0;
    Status written = write_all(fd_, text, &done, describe());
    if (!written.ok() && before >= 0) cut_to(before);
    return written;
  }

  // The file keeps its pages by their lines, as it always has: no form feed.
  Status end_page() override { return fd_ < 0 ? Status(not_started(describe())) : ok_status(); }

  Status finish() override {
    if (fd_ < 0) return ok_status();
    int fd = std::exchange(fd_, -1);
    if (::close(fd) < 0 && errno != EINTR) return device_failure(describe(), errno);
    return ok_status();
  }

  void abandon() override {
    if (fd_ < 0) return;
    if (start_ >= 0) cut_to(start_);
    ::close(std::exchange(fd_, -1));
  }

  bool printing() const override { return fd_ >= 0; }
  std::string describe() const override { return "file:" + path_; }

 private:
  static constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;

  off_t end_of_file() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : -1;
  }
  void cut_to(off_t size) {
    if (::ftruncate(fd_, size) < 0) {
      // A pipe or device cannot be cut back; what went out stays out.
    }
  }

  const std::string path_;
  int fd_ = -1;
  off_t start_ = -1;  // the file's size when the printout started (-1: not a plain file)
};

// A parallel-port device: the bytes go out as they are. After a failed
// write the device is opened anew for the next try (a printer switched off
// and on may come back as a new device), and the part of the failed piece
// that got through is not sent again when that piece is repeated.
class DevicePrinter final : public Printer {
 public:
  explicit DevicePrinter(std::string path) : path_(std::move(path)) {}
  ~DevicePrinter() override { close(); }

  int status() override {
    // O_NONBLOCK also keeps the lp driver from refusing the open of a
    // printer that is off line, whose status is exactly what is wanted.
    int fd = fd_;
    if (fd < 0) fd = ::open(path_.c_str(), kFlags | O_NONBLOCK);
    if (fd < 0) return kNotReady;
    int value = 0;
    int r = ::ioctl(fd, LPGETSTATUS, &value);
    if (fd != fd_) ::close(fd);
    return r == 0 ? (value & 0xFF) : kNotReady;
  }

  Status start(std::string_view /*title*/, const PageFormat& /*format*/) override {
    close();
    printing_ = true;
    failed_.clear();
    return reopen();
  }

  Status write(std::string_view bytes) override {
    if (!printing_) return not_started(describe());
    std::size_t done = 0;
    if (!failed_.empty() && bytes == failed_) done = failed_done_;
    failed_.clear();
    if (fd_ < 0) {
      if (Status opened = reopen(); !opened.ok()) return remember(bytes, done, opened);
    }
    Status written = write_all(fd_, bytes, &done, describe());
    if (!written.ok()) return remember(bytes, done, written);
    return ok_status();
  }

  // The bytes stay those the PC sent: the page layout itself counts the
  // lines of each sheet of tractor paper.
  Status end_page() override { return printing_ ? ok_status() : Status(not_started(describe())); }

  Status finish() override {
    if (!printing_) return ok_status();
    printing_ = false;
    failed_.clear();
    if (fd_ >= 0 && ::close(std::exchange(fd_, -1)) < 0 && errno != EINTR) {
      return device_failure(describe(), errno);
    }
    return ok_status();
  }

  void abandon() override {
    printing_ = false;
    failed_.clear();
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }

  bool printing() const override { return printing_; }
  std::string describe() const override { return "device:" + path_; }

 private:
  static constexpr int kFlags = O_WRONLY | O_CLOEXEC;

  Status reopen() {
    fd_ = ::open(path_.c_str(), kFlags);
    if (fd_ < 0) return device_failure(describe(), errno);
    return ok_status();
  }
  Status remember(std::string_view bytes, std::size_t done, Status failure) {
    failed_.assign(bytes);
    failed_done_ = done;
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    return failure;
  }

  const std::string path_;
  int fd_ = -1;
  bool printing_ = false;
  std::string failed_;           // the piece whose write failed, if any,
  std::size_t failed_done_ = 0;  // and how much of it went out
};

}  // namespace

std::unique_ptr<Printer> make_printer(std::string_view spec, std::string* error) {
  auto path_after = [&](std::string_view prefix) -> std::string {
    return spec.starts_with(prefix) ? std::string(spec.substr(prefix.size())) : std::string();
  };
  if (auto path = path_after("file:"); !path.empty()) return std::make_unique<FilePrinter>(path);
  if (auto path = path_after("device:"); !path.empty()) return std::make_unique<DevicePrinter>(path);
  if (spec == "lp") return make_spooler_printer("");
  if (auto destination = path_after("lp:"); valid_cups_destination(destination)) {
    return make_spooler_printer(destination);
  }
  if (error != nullptr) {
    *error = "unknown printer \"" + std::string(spec) +
             "\": use lp, lp:DEST (a print spooler destination), file:PATH or device:PATH";
  }
  return nullptr;
}

}  // namespace velmar::platform
