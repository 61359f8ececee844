// Small pieces the terminal code shares: a monotonic clock in seconds, a
// write that goes on until every byte is out, and the wait for a
// terminal's answer.
#pragma once

#include <string>
#include <string_view>

namespace velmar::platform {

// Seconds on the monotonic clock (for timeouts; not the time of day).
double steady_seconds();

// Writes all of `bytes` to fd, going on after interruptions. False when the
// descriptor fails (the terminal is gone): the rest is dropped.
bool write_fully(int fd, std::string_view bytes);

// Waits until fd has bytes or `deadline` (steady_seconds) has passed, and
// appends what one read gives to `bytes`. False when the time is up or the
// descriptor is at its end or failed: the caller stops waiting.
bool read_some_before(int fd, double deadline, std::string& bytes);

}  // namespace velmar::platform
