/*
 * Monotonic time and complete writes for terminal code, built directly on clock_gettime and write.
 */
#include "platform/tty_io.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace velmar::platform {

double steady_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

bool write_fully(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A write may take only part of the bytes; the next round starts after those.
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace velmar::platform
