/*
 * Sends the probe, then alternates between looking for a cursor report in the bytes gathered so
 * far and reading more, until one deadline covers the whole exchange.
 */
#include "platform/terminal/utf8_probe.h"

#include "platform/terminal/charset.h"
#include "platform/terminal/tty_io.h"

namespace velmar::platform {

std::optional<bool> probe_utf8(int out_fd, int in_fd, const std::string& home, double timeout,
                               std::string* typed) {
  // "é" in UTF-8, then the cursor position request.
  if (!write_fully(out_fd, home + "\xC3\xA9\x1b[6n")) return std::nullopt;
  const double deadline = steady_seconds() + timeout;
  std::string bytes;
  std::optional<bool> answer;
  for (;;) {
    // Tried again after each read, since a report may arrive in pieces.
    if (auto col = take_cursor_report(bytes)) {
      answer = *col == 2;
      break;
    }
    if (!read_some_before(in_fd, deadline, bytes)) break;
  }
  if (typed) *typed += bytes;
  return answer;
}

}  // namespace velmar::platform
