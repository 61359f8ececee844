/*
 * Reads are bounded by an absolute time on the monotonic clock, so a caller can ask again and
 * again without the total wait growing.
 */
#include "platform/terminal/tty_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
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
    // Nothing was written when a signal interrupts the call, so done still marks the right place
    // to resume.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool read_some_before(int fd, double deadline, std::string& bytes) {
  for (;;) {
    const double left = deadline - steady_seconds();
    if (left <= 0) return false;
    pollfd wait{fd, POLLIN, 0};
    // Rounded up to whole milliseconds: 0.4 ms left becomes 1, where truncation would give 0 and
    // report the time as up too early.
    const int ready = ::poll(&wait, 1, static_cast<int>(std::ceil(left * 1000.0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    bytes.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
}

}  // namespace velmar::platform
