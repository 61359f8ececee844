#include "platform/files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

// Writes the new file under a temporary name in dir and returns the name.
// The file has no name at all until it is whole (unnamed_file.h), so a kill
// while it is written leaves nothing; a file system without unnamed files
// gets a named temporary from the start (mkstemp: 0600 until whole).
Result<std::string> write_new_file(int dir, const std::filesystem::path& path, std::string_view bytes,
                                   mode_t mode) {
  const int unnamed = open_unnamed_file(dir);
  if (unnamed >= 0) {
    bool written = fill(unnamed, bytes, mode);
    const int err = errno;
    for (int attempt = 0; written && attempt < 100; ++attempt) {
      std::string temp = temporary_file_name("." + path.filename().string() + ".", "");
      if (link_unnamed_file(unnamed, dir, temp) == 0) {
        ::close(unnamed);
        return temp;
      }
      if (errno != EEXIST) break;
    }
    ::close(unnamed);
    if (!written) return os_error(path, "cannot write", err);
    // Not to be named this way (no /proc, no hard links): a named one then.
  } else if (!unnamed_files_refused(errno)) {
    return os_error(path.parent_path(), "cannot create a temporary file", errno);
  }

  std::string full = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(full.data());
  if (fd < 0) return os_error(path.parent_path(), "cannot create a temporary file", errno);
  const bool written = fill(fd, bytes, mode);
  const int err = errno;
  if (::close(fd) != 0 || !written) {
    const int close_err = errno;
    ::unlink(full.c_str());
    return os_error(path, "cannot write", written ? close_err : err);
  }
  return std::filesystem::path(full).filename().string();
}

}  // namespace

Status replace_file_atomically(const std::filesystem::path& path, std::string_view bytes, mode_t new_mode,
                               bool make_folders) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  if (make_folders) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return os_error(dir, "cannot create the folder", ec.value());
  }
  mode_t mode = new_mode;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;

  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return os_error(dir, "cannot open the folder", errno);
  auto temp = write_new_file(dfd, dir / path.filename(), bytes, mode);
  if (!temp) {
    ::close(dfd);
    return temp.error();
  }
  if (::renameat(dfd, temp->c_str(), dfd, path.filename().c_str()) != 0) {
    const int err = errno;
    ::unlinkat(dfd, temp->c_str(), 0);
    ::close(dfd);
    return os_error(path, "cannot replace the file", err);
  }
  // The rename itself is made durable by syncing the folder.
  ::fsync(dfd);
  ::close(dfd);
  return ok_status();
}

}  // namespace velmar::platform
