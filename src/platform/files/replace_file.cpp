#include "platform/files/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/files/host_error.h"
#include "platform/files/unnamed_file.h"

namespace velmar::platform {

namespace {

Error os_error(const std::filesystem::path& path, const char* what, int err) {
  return host_error(path.string(), what, err, ErrorCode::path_not_found);
}

// The bytes, synced, with the given mode, in the open file fd.
bool fill(int fd, std::string_view bytes, mode_t mode) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
}

// Writes the new file under the name `temp` in dir, which the caller has
// cleared. The file has no name at all until it is whole (unnamed_file.h);
// a file system without unnamed files gets it named from the start
// (0600 until whole). Either way a failure removes it.
Status write_new_file(int dir, const std::filesystem::path& path, const std::string& temp,
                      std::string_view bytes, mode_t mode, const ReplaceStepHook& step) {
  const int unnamed = open_unnamed_file(dir);
  if (unnamed >= 0) {
    const bool written = fill(unnamed, bytes, mode);
    const int err = errno;
    if (written && step) step(ReplaceStep::written);
    const int linked = written ? link_unnamed_file(unnamed, dir, temp) : -1;
    const int link_err = errno;
    ::close(unnamed);
    if (!written) return os_error(path, "cannot write", err);
    if (linked == 0) return ok_status();
    if (link_err == EEXIST) return os_error(path, "cannot create a temporary file", link_err);
    // Not to be named this way (no /proc, no hard links): a named one then.
  } else if (!unnamed_files_refused(errno)) {
    return os_error(path.parent_path(), "cannot create a temporary file", errno);
  }

  const int fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return os_error(path.parent_path(), "cannot create a temporary file", errno);
  const bool written = fill(fd, bytes, mode);
  const int err = errno;
  if (::close(fd) != 0 || !written) {
    const int close_err = errno;
    ::unlinkat(dir, temp.c_str(), 0);
    return os_error(path, "cannot write", written ? close_err : err);
  }
  if (step) step(ReplaceStep::written);
  return ok_status();
}

// Holds the folder open and its replacement lock until it goes.
class LockedFolder {
 public:
  explicit LockedFolder(const std::filesystem::path& dir)
      : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  LockedFolder(const LockedFolder&) = delete;
  LockedFolder& operator=(const LockedFolder&) = delete;
  ~LockedFolder() {
    if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
  }
  int fd() const { return fd_; }
  // flock on the folder itself: no lock file is made.
  int lock() const {
    int r = 0;
    do r = ::flock(fd_, LOCK_EX);
    while (r != 0 && errno == EINTR);
    return r;
  }

 private:
  int fd_;
};

}  // namespace

std::string replacement_name(const std::filesystem::path& path) {
  return "." + path.filename().string() + ".new";
}

Status replace_file_atomically(const std::filesystem::path& path, std::string_view bytes, mode_t new_mode,
                               bool make_folders, const ReplaceStepHook& step) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  if (make_folders) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return os_error(dir, "cannot create the folder", ec.value());
  }

  const LockedFolder folder(dir);
  if (folder.fd() < 0) return os_error(dir, "cannot open the folder", errno);
  // A file system that cannot lock a folder (NFS emulates flock with
  // record locks, which a folder opened for reading cannot take) goes on
  // without: two replacements of one file at once there can make one of
  // them fail, never a part of a file.
  [[maybe_unused]] const bool locked = folder.lock() == 0;
  if (step) step(ReplaceStep::locked);

  mode_t mode = new_mode;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;

  // What a writer killed after naming its file left behind goes first.
  const std::string temp = replacement_name(path);
  if (::unlinkat(folder.fd(), temp.c_str(), 0) != 0 && errno != ENOENT)
    return os_error(dir / temp, "cannot remove the unfinished copy", errno);
  if (Status s = write_new_file(folder.fd(), dir / path.filename(), temp, bytes, mode, step); !s) return s;
  if (step) step(ReplaceStep::named);
  if (::renameat(folder.fd(), temp.c_str(), folder.fd(), path.filename().c_str()) != 0) {
    const int err = errno;
    ::unlinkat(folder.fd(), temp.c_str(), 0);
    return os_error(path, "cannot replace the file", err);
  }
  if (step) step(ReplaceStep::renamed);
  // The rename itself is made durable by syncing the folder.
  ::fsync(folder.fd());
  return ok_status();
}

}  // namespace velmar::platform
