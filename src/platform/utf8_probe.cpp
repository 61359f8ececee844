/*
 * Sends the probe and collects input in one loop that polls, reads and looks for the cursor
 * report. The deadline is fixed once, after the write, so interruptions and stray keys do not
 * lengthen the wait.
 */
#include "platform/utf8_probe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>

#include "platform/charset.h"
#include "platform/tty_io.h"

namespace velmar::platform {

namespace {}  // namespace

std::optional<bool> probe_utf8(int out_fd, int in_fd, const std::string& home, double timeout,
                               std::string* typed) {
  // "é" in UTF-8, then the cursor position request.
  if (!write_fully(out_fd, home + "\xC3\xA9\x1b[6n")) return std::nullopt;
  const double deadline = steady_seconds() + timeout;
  std::string bytes;
  std::optional<bool> answer;
  for (;;) {
    if (auto col = take_cursor_report(bytes)) {
      answer = *col == 2;
      break;
    }
    const double left = deadline - steady_seconds();
    if (left <= 0) break;
    pollfd fd{in_fd, POLLIN, 0};
    const int ready = ::poll(&fd, 1, static_cast<int>(std::ceil(left * 1000.0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[256];
    const ssize_t n = ::read(in_fd, buffer, sizeof buffer);
    // The descriptor is non-blocking, so a read can still find nothing after poll; the loop then
    // waits for what time is left.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  // Reached without an answer too, so keys typed during the wait are still handed on.
  if (typed) *typed += bytes;
  return answer;
}

}  // namespace velmar::platform
