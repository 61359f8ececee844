// The terminal's keys and waits: bytes read from the terminal become keys
// through the decoder, and every wait sleeps in the kernel until a key, a
// signal, the decoder's Esc timeout or the next blink phase is due.
#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <limits>

#include "platform/terminal/blink.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/tty_io.h"

namespace velmar::platform {

// Called when poll said input is waiting: a read that does not fill the
// buffer took all of it, so no read ends in EAGAIN just to learn that.
void Terminal::read_input() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(input_fd_, buffer, sizeof buffer);
    if (n > 0) {
      // Late answers to the picture probe are no keys.
      decoder_.feed(pictures_.filter_input(std::string_view(buffer, static_cast<std::size_t>(n))),
                    steady_seconds());
      if (static_cast<std::size_t>(n) < sizeof buffer) return;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    // End of file or an I/O error: the terminal hung up.
    if (!interrupted_) interrupted_ = SIGHUP;
    return;
  }
}

bool Terminal::next_key(std::string& key, double now) {
  decoder_.expire(now);
  if (too_small()) {
    while (decoder_.has_key()) decoder_.pop_key();  // typed at a screen nobody sees
    return false;
  }
  if (!decoder_.has_key()) return false;
  key = decoder_.pop_key();
  return true;
}

std::string Terminal::read_key() {
  if (!open_) return {};
  take_waiting_input();
  std::string key;
  next_key(key, steady_seconds());
  return key;
}

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

// Milliseconds from `now` until `wake` for poll, rounded up so that the
// wake-up is never early; -1 for ever.
int timeout_ms(double now, double wake) {
  return wake == kForever ? -1 : static_cast<int>(std::ceil(std::max(0.0, wake - now) * 1000.0));
}

}  // namespace

// Keys and signals that are already waiting make the first wait return at
// once, so nothing is read before it. A wake-up that only changes the blink
// phase costs two system calls: the wait and the write of the phase.
std::string Terminal::wait_key(double seconds) {
  if (!open_) return {};
  if (interrupted_) throw Interrupted{interrupted_};
  // A wait of no time waits for nothing below: look once here.
  if (seconds >= 0.0 && seconds < 1e-6) take_waiting_input();
  present();
  double now = steady_seconds();
  const double deadline = seconds < 0 ? kForever : now + seconds;
  for (;;) {
    std::string key;
    if (next_key(key, now)) return key;
    if (now >= deadline) return {};
    double wake = deadline;
    if (auto pending = decoder_.deadline()) wake = std::min(wake, *pending);
    if (blinking_ && !too_small()) wake = std::min(wake, blink::next_change(now));
    epoll_event events[2];
    const int ready = epoll_wait(wait_fd_, events, 2, timeout_ms(now, wake));
    if (ready < 0 && errno != EINTR) throw Interrupted{SIGHUP};
    now = steady_seconds();
    if (ready <= 0) {
      present_at(now);  // the blink phase may have changed
      continue;
    }
    bool input = false, signal = false;
    for (int i = 0; i < ready; ++i) (events[i].data.fd == pipe_read_ ? signal : input) = true;
    if (signal) {
      handle_signals(true);
      present();
    }
    if (input) {
      read_input();
      if (interrupted_) throw Interrupted{interrupted_};
    }
    now = steady_seconds();
  }
}

void Terminal::pause(double seconds) {
  if (!open_) return;
  if (interrupted_) throw Interrupted{interrupted_};
  present();
  double now = steady_seconds();
  const double deadline = now + std::max(0.0, seconds);
  for (;;) {
    if (now >= deadline) return;
    double wake = deadline;
    if (blinking_ && !too_small()) wake = std::min(wake, blink::next_change(now));
    pollfd fds[1] = {{pipe_read_, POLLIN, 0}};
    const int ready = ::poll(fds, 1, timeout_ms(now, wake));
    if (ready < 0 && errno != EINTR) throw Interrupted{SIGHUP};
    if (ready > 0) handle_signals(true);
    now = steady_seconds();
    present_at(now);
  }
}

}  // namespace velmar::platform
