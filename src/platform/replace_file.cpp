/*
 * Replaces a file's contents in one step: the bytes go to a temporary file beside the target,
 * which is given its mode, synced, closed and then renamed over it. An error on the way removes
 * the temporary file and leaves the target's old contents in place. The folder is synced last, and
 * the outcome of that does not change the returned status.
 */
#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/host_error.h"

namespace velmar::platform {

namespace {

Error os_error(const std::filesystem::path& path, const char* what, int err) {
  return host_error(path.string(), what, err, ErrorCode::path_not_found);
}

}  // namespace

Status replace_file_atomically(const std::filesystem::path& path, std::string_view bytes, mode_t new_mode,
                               bool make_folders) {
  std::filesystem::path dir = path.parent_path();
  // A bare file name has no parent path, and the calls below need a folder to work on.
  if (dir.empty()) dir = ".";
  if (make_folders) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return os_error(dir, "cannot create the folder", ec.value());
  }
  mode_t mode = new_mode;
  struct stat st {};
  // An existing file keeps its permission bits; new_mode counts only when stat fails.
  if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;

  // The same folder means the same file system, which rename needs.
  std::string temp = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(temp.data());  // created 0600: nobody reads a half-written file
  if (fd < 0) return os_error(dir, "cannot create a temporary file", errno);
  auto fail = [&](const char* what) {
    // Saved first, since close and unlink may overwrite errno.
    int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Status(os_error(path, what, err));
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fchmod(fd, mode) != 0) return fail("cannot set the file mode");
  if (::fsync(fd) != 0) return fail("cannot write");
  // From here on fail() must not be used: it would close the descriptor a second time.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return os_error(path, "cannot write", err);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return os_error(path, "cannot replace the file", err);
  }
  // The rename itself is made durable by syncing the folder.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return ok_status();
}

}  // namespace velmar::platform
