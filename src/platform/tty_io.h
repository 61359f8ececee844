// Small pieces the terminal code shares: a monotonic clock in seconds and a
// write that goes on until every byte is out.
#pragma once

#include <string_view>

namespace velmar::platform {

// Seconds on the monotonic clock (for timeouts; not the time of day).
double steady_seconds();

// Writes all of `bytes` to fd, going on after interruptions. False when the
// descriptor fails (the terminal is gone): the rest is dropped.
bool write_fully(int fd, std::string_view bytes);

}  // namespace velmar::platform
