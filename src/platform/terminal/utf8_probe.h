// Asks a terminal whether it takes UTF-8, for when the locale does not say
// (the C or POSIX locale): a two-byte UTF-8 character is written at a known
// place and the cursor position read back ("ESC [6n"). A UTF-8 terminal
// moves one column, any other two.
#pragma once

#include <optional>
#include <string>

namespace velmar::platform {

// The longest wait for the terminal's answer, seconds.
inline constexpr double kUtf8ProbeTimeout = 0.2;

// Writes `home` (the cursor to the top-left cell) and the probe to out_fd
// and waits up to `timeout` seconds for the answer on in_fd (non-blocking).
// True: the terminal takes UTF-8; false: it does not; nullopt: no answer.
// Bytes read besides the answer (keys typed meanwhile) are appended to
// *typed; the answer itself is consumed.
std::optional<bool> probe_utf8(int out_fd, int in_fd, const std::string& home, double timeout,
                               std::string* typed);

}  // namespace velmar::platform
