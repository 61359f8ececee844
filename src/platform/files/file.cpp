// One open host file.
#include "platform/files/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include "platform/files/descriptor.h"
#include "platform/files/host_error.h"

namespace velmar::platform {

// Reads, writes, resizes, syncs and locks one host file through a POSIX descriptor that the File
// object owns. A descriptor of -1 means closed, and the file operations test for it before making
// a system call. Byte positions from callers pass a range check before they are cast to off_t,
// whose width is asserted here. Reads and writes take no lock themselves, so callers sharing a
// file with other processes must lock first and unlock afterwards.
static_assert(sizeof(off_t) >= 8, "file offsets must be 64-bit (files of more than 2 GB)");

// Leaves -1 in the source, so its destructor does not close the descriptor that now belongs to
// this object.
File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)) {}

File& File::operator=(File&& other) noexcept {
  // Without this test, a self-move would close the file and lose its descriptor.
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
  }
  return *this;
}

File::~File() { close(); }

void File::close() {
  if (fd_ >= 0) ::close(fd_);
  // Makes a second close harmless: the system may have given the old number to another file by
  // then. The name stays for later error messages.
  fd_ = -1;
}

namespace {

Status check_offset(std::uint64_t offset, std::uint64_t length, const std::string& name) {
  constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
  // Compares by subtraction because offset + length could wrap around. With offset at max - 10 and
  // length 20, 20 > 10 is refused. The first test must come first, as it keeps max - offset from
  // wrapping.
  if (offset > max || length > max - offset) return file_error(ErrorCode::bad_record, name);
  return ok_status();
}

// A default-constructed File has no name, so its message reads "file: not open".
Error not_open(const std::string& name) {
  return Error{ErrorCode::io_error, (name.empty() ? std::string("file") : name) + ": not open"};
}

}  // namespace

Result<std::uint64_t> File::size() const {
  if (fd_ < 0) return not_open(name_);
  struct stat st;
  if (::fstat(fd_, &st) != 0) return errno_error(errno, name_);
  return static_cast<std::uint64_t>(st.st_size);
}

namespace {

// Shared by File::stamp and stamp_of, so stamps taken from a descriptor and from a path can be
// compared.
FileStamp stamp_from(const struct stat& st) {
  constexpr std::int64_t kBillion = 1'000'000'000;
  return FileStamp{.device = static_cast<std::uint64_t>(st.st_dev),
                   .inode = static_cast<std::uint64_t>(st.st_ino),
                   .size = static_cast<std::uint64_t>(st.st_size),
                   .modified_ns = std::int64_t{st.st_mtim.tv_sec} * kBillion + st.st_mtim.tv_nsec,
                   .changed_ns = std::int64_t{st.st_ctim.tv_sec} * kBillion + st.st_ctim.tv_nsec};
}

}  // namespace

Result<FileStamp> File::stamp() const {
  if (fd_ < 0) return not_open(name_);
  struct stat st;
  if (::fstat(fd_, &st) != 0) return errno_error(errno, name_);
  return stamp_from(st);
}

Result<FileStamp> stamp_of(const std::filesystem::path& host) {
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return errno_error(errno, host.string());
  return stamp_from(st);
}

Result<std::string> File::read_at(std::uint64_t offset, std::size_t n) const {
  if (fd_ < 0) return not_open(name_);
  if (auto ok = check_offset(offset, n, name_); !ok) return ok.error();
  // A caller may ask for more than the file holds: size the buffer by what
  // is there, not by the request.
  auto total = size();
  if (!total) return total.error();
  // For a 100-byte file, offset 90 and n 50 leave 10 bytes to read. An offset at or past the end
  // gives 0, hence an empty string and not an error.
  std::uint64_t available = *total > offset ? *total - offset : 0;
  std::string out(static_cast<std::size_t>(std::min<std::uint64_t>(n, available)), '\0');
  std::size_t got = 0;
  // pread may return fewer bytes than asked, so the loop continues from what has arrived.
  while (got < out.size()) {
    ssize_t r = retry_eintr(
        [&] { return ::pread(fd_, out.data() + got, out.size() - got, static_cast<off_t>(offset + got)); });
    if (r < 0) return errno_error(errno, name_);
    if (r == 0) break;  // the file shrank meanwhile
    got += static_cast<std::size_t>(r);
  }
  out.resize(got);
  return out;
}

Status File::write_at(std::uint64_t offset, std::string_view bytes) {
  if (fd_ < 0) return not_open(name_);
  if (auto ok = check_offset(offset, bytes.size(), name_); !ok) return ok;
  return write_fully(bytes, name_, [&](std::size_t done) {
    return ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
  });
}

Status File::append(std::string_view bytes) {
  if (fd_ < 0) return not_open(name_);
  int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0) return errno_error(errno, name_);
  // With O_APPEND the kernel places every write at the current end; otherwise the end is looked up
  // once and written to by offset.
  if ((flags & O_APPEND) == 0) {
    auto at = size();
    if (!at) return at.error();
    return write_at(*at, bytes);
  }
  return write_fully(
      bytes, name_, [&](std::size_t done) { return ::write(fd_, bytes.data() + done, bytes.size() - done); });
}

Status File::truncate(std::uint64_t length) {
  if (fd_ < 0) return not_open(name_);
  if (auto ok = check_offset(length, 0, name_); !ok) return ok;
  // A length beyond the current end extends the file with zero bytes.
  if (retry_eintr([&] { return ::ftruncate(fd_, static_cast<off_t>(length)); }) != 0) {
    return errno_error(errno, name_);
  }
  return ok_status();
}

Status File::sync() {
  if (fd_ < 0) return not_open(name_);
  if (retry_eintr([&] { return ::fdatasync(fd_); }) != 0) return errno_error(errno, name_);
  return ok_status();
}

namespace {

Status set_lock(int fd, short type, const std::string& name) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end of the file, however far it grows
  if (retry_eintr([&] { return ::fcntl(fd, F_SETLKW, &lock); }) != 0) {
    // fcntl gives EBADF for a write lock on a descriptor not open for writing, which callers see
    // as access denied.
    if (errno == EBADF) {
      return Error{ErrorCode::access_denied, name + ": not open for writing, cannot be locked"};
    }
    return errno_error(errno, name);
  }
  return ok_status();
}

}  // namespace

Status File::lock_exclusive() {
  if (fd_ < 0) return not_open(name_);
  return set_lock(fd_, F_WRLCK, name_);
}

Result<bool> File::try_lock_exclusive() {
  if (fd_ < 0) return not_open(name_);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  if (retry_eintr([&] { return ::fcntl(fd_, F_SETLK, &lock); }) == 0) return true;
  const int err = errno;
  // POSIX allows either code for a lock held by another process, so both mean "busy" and not
  // failure.
  if (err == EAGAIN || err == EACCES) return false;
  if (err == EBADF)
    return Error{ErrorCode::access_denied, name_ + ": not open for writing, cannot be locked"};
  return errno_error(err, name_);
}

Status File::unlock() {
  if (fd_ < 0) return not_open(name_);
  return set_lock(fd_, F_UNLCK, name_);
}

}  // namespace velmar::platform
