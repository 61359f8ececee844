// Unnamed files: O_TMPFILE and linkat.
#include "platform/files/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

namespace velmar::platform {

int open_unnamed_file(int dir_fd) {
  int fd = -1;
  do fd = ::openat(dir_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
}

bool unnamed_files_refused(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

int link_unnamed_file(int fd, int dir_fd, const std::string& name) {
  // The file's entry under /proc names it for linkat; without /proc, the
  // descriptor itself does (AT_EMPTY_PATH, which some kernels allow only
  // with CAP_DAC_READ_SEARCH).
  const std::string by_proc = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, by_proc.c_str(), dir_fd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  const int error = errno;
  if (error != ENOENT || ::access("/proc/self/fd", X_OK) == 0) {
    errno = error;
    return -1;
  }
  return ::linkat(fd, "", dir_fd, name.c_str(), AT_EMPTY_PATH);
}

std::string temporary_file_name(std::string_view prefix, std::string_view suffix) {
  static std::atomic<unsigned> counter{0};
  const auto mix =
      static_cast<unsigned long long>(::getpid()) * 2654435761ULL ^
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<unsigned long long>(counter++) << 24);
  static const char digits[] = "0123456789ABCDEF";
  std::string name(prefix);
  for (int i = 0; i < 6; ++i) name += digits[(mix >> (4 * i)) & 0xF];
  return name.append(suffix);
}

}  // namespace velmar::platform
