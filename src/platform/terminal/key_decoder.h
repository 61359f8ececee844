// Turns the bytes a terminal sends into PC key texts (see keyboard.h): the
// escape sequences of xterm, the VT220 family, the Linux console, tmux and
// screen for function and cursor keys, control characters, and UTF-8 text
// mapped to code page 437. Pure: bytes and times in, keys out; no I/O.
//
// A lone Esc byte is ambiguous until the next byte or a short timeout: the
// decoder keeps it pending and reports the time by which the caller should
// call expire() if nothing else arrives.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace velmar::platform {

class KeyDecoder {
 public:
  // esc_timeout: how long a pending Esc (or a cut-off sequence) waits for
  // the rest of its bytes, in seconds.
  explicit KeyDecoder(double esc_timeout = 0.03) : esc_timeout_(esc_timeout) {}

  // Adds bytes that arrived at time `now` (seconds, any steady origin).
  void feed(std::string_view bytes, double now);

  // Decides bytes that have waited past the timeout at time `now`: a lone
  // Esc becomes the Esc key, a cut-off escape sequence becomes Esc followed
  // by its remaining bytes as keys, an unfinished UTF-8 character is dropped.
  void expire(double now);

  // When expire() should next be called, or nothing when no bytes wait.
  std::optional<double> deadline() const;

  bool has_key() const { return !keys_.empty(); }
  // The oldest decoded key, or "" when there is none.
  std::string pop_key();

 private:
  void decode(bool forced);
  void emit(std::string key);

  double esc_timeout_;
  std::string pending_;
  double last_byte_ = 0.0;
  std::deque<std::string> keys_;
};

// The key text for one complete escape sequence such as "\x1b[1;5D" or
// "\x1bOP"; "" for a sequence that stands for no key the PC keyboard has
// (it is then dropped). Exposed for tests.
std::string key_for_sequence(std::string_view sequence);

}  // namespace velmar::platform
