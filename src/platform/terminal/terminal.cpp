#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/codepage/escaped_text.h"
#include "platform/signals.h"
#include "platform/terminal/blink.h"
#include "platform/terminal/screen_controls.h"
#include "platform/terminal/tty_io.h"
#include "platform/terminal/utf8_probe.h"

// Only the real functions: the pseudo-function macros (erase, clear, move,
// timeout...) would rewrite ordinary member calls in this file.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace velmar::platform {

namespace {

Terminal* g_open_terminal = nullptr;

// TERM as a message shows it: anyone may set it to any bytes of any
// length, so it is escaped (escaped_text.h) and cut after 40 bytes.
std::string shown_term(std::string_view term) {
  constexpr std::size_t kShownBytes = 40;
  if (term.size() <= kShownBytes) return escaped(term);
  return escaped(term.substr(0, kShownBytes)) + "...";
}

void close_at_exit() {
  if (g_open_terminal) g_open_terminal->close();
}

bool window_size(int fd, int& width, int& height) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  width = ws.ws_col;
  height = ws.ws_row;
  return true;
}

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The terminal library keeps one small block for the life of the process
// (it has no call to free it), which the leak checker would report.
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }
#endif

Terminal::Terminal(Console& console, const TerminalOptions& options)
    : console_(console), options_(options), decoder_(options.esc_timeout) {}

Terminal::~Terminal() { close(); }

std::unique_ptr<Terminal> Terminal::open(Console& console, const TerminalOptions& options,
                                         std::string* error) {
  if (g_open_terminal) {
    if (error) *error = "the terminal is already in use";
    return nullptr;
  }
  std::unique_ptr<Terminal> terminal(new Terminal(console, options));
  std::string message;
  if (!terminal->setup(&message)) {
    terminal->close();
    if (error) *error = message;
    return nullptr;
  }
  return terminal;
}

bool Terminal::setup(std::string* error) {
  const std::string device = options_.device.empty() ? "/dev/tty" : options_.device;
  tty_fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty_fd_ < 0 || !isatty(tty_fd_) || tcgetattr(tty_fd_, &saved_modes_) != 0) {
    *error =
        "cannot use the terminal " + device + ": " + (tty_fd_ < 0 ? std::strerror(errno) : "not a terminal");
    close_fd(tty_fd_);
    return false;
  }
  open_ = true;  // from here on close() puts the saved modes back
  // Reads go through a second, non-blocking descriptor so that output (and
  // the shell that shares the terminal) never sees O_NONBLOCK.
  input_fd_ = ::open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  int pipe_fds[2];
  if (input_fd_ < 0 || pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    *error = std::string("cannot set up the terminal: ") + std::strerror(errno);
    return false;
  }
  pipe_read_ = pipe_fds[0];
  pipe_write_ = pipe_fds[1];
  wait_fd_ = epoll_create1(EPOLL_CLOEXEC);
  bool registered = wait_fd_ >= 0;
  for (const int fd : {input_fd_, pipe_read_}) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    registered = registered && epoll_ctl(wait_fd_, EPOLL_CTL_ADD, fd, &event) == 0;
  }
  if (!registered) {
    *error = std::string("cannot set up the terminal: ") + std::strerror(errno);
    return false;
  }

  // Handlers first. Until the terminal's description is loaded a crash only
  // puts the modes back.
  if (!signals::install(pipe_write_, tty_fd_, saved_modes_, {}, error)) return false;
  g_open_terminal = this;
  static bool exit_hook = false;
  if (!exit_hook) exit_hook = std::atexit(close_at_exit) == 0;

  const LocaleCharset locale = host_locale_charset();
  const char* term = std::getenv("TERM");
  if (!term || !*term) {
    *error = "TERM is not set";
    return false;
  }
  // The description alone: every cell is drawn by the screen writer.
  if (!load_description(term, tty_fd_)) {
    *error = "unknown terminal type \"" + shown_term(term) + "\"";
    return false;
  }
  description_loaded_ = true;
  screen_controls_ = screen_controls();
  program_modes_ = program_modes(saved_modes_);
  enter_screen();

  const TerminalControls controls = terminal_controls();
  if (controls.cursor_address.empty()) {
    *error = "the terminal type \"" + shown_term(term) + "\" cannot move the cursor";
    return false;
  }
  model_ = colour_model(!controls.foreground.empty() && !controls.background.empty(), tigetnum("colors"),
                        tigetnum("pairs"));
  writer_.emplace(controls, model_);
  writer_->set_charset(choose_charset(controls, locale));

  cursor_shape_format_ = terminal_string("Ss");
  cursor_shape_reset_ = terminal_string("Se");
  if (cursor_shape_format_.empty() && std::strncmp(term, "xterm", 5) == 0) {
    // xterm has had DECSCUSR for long; older descriptions do not say so.
    cursor_shape_format_ = "\x1b[%p1%d q";
    cursor_shape_reset_ = "\x1b[0 q";
  }
  if (!cursor_shape_format_.empty() && cursor_shape_reset_.empty()) cursor_shape_reset_ = "\x1b[0 q";
  signals::set_reset(terminal_string("sgr0") + terminal_string("cnorm") + cursor_shape_reset_ +
                     terminal_string("rmcup"));

  if (!window_size(tty_fd_, width_, height_)) {
    width_ = std::max(tigetnum("cols"), 0);
    height_ = std::max(tigetnum("lines"), 0);
  }
  resize();
  sent_beeps_ = console_.beep_count();
  // Asked when a quiz with pictures is loaded; the answers never become keys.
  // A terminal that shows a query it does not know gets the screen drawn
  // again afterwards.
  console_.pictures().set_probe([this] {
    const PictureMode mode = pictures_.probe(
        tty_fd_, input_fd_, kPictureProbeTimeout, model_ != ColourModel::none, charset() == Charset::utf8,
        [this](std::string_view keys) { decoder_.feed(keys, steady_seconds()); });
    console_.pictures().set_cell_shape({pictures_.cell_width(), pictures_.cell_height()});
    sent_.reset();
    return mode;
  });
  return true;
}

Charset Terminal::choose_charset(const TerminalControls& controls, LocaleCharset locale) {
  if (options_.charset) return *options_.charset;
  if (locale == LocaleCharset::utf8) return Charset::utf8;
  if (locale == LocaleCharset::unknown) {
    std::string typed;
    const char* home = tiparm(controls.cursor_address.c_str(), 0, 0);
    const auto utf8 = probe_utf8(tty_fd_, input_fd_, home ? home : "", kUtf8ProbeTimeout, &typed);
    if (!typed.empty()) decoder_.feed(typed, steady_seconds());
    if (utf8.value_or(false)) return Charset::utf8;
  }
  return Charset::acs;
}

void Terminal::close() {
  if (!open_) return;
  open_ = false;
  signals::disarm();
  console_.pictures().set_probe({});
  if (description_loaded_) {
    write_tty(pictures_.release());
    leave_screen();
    unload_description();
    description_loaded_ = false;
  }
  tcsetattr(tty_fd_, TCSADRAIN, &saved_modes_);
  signals::uninstall();
  close_fd(wait_fd_);
  close_fd(input_fd_);
  close_fd(pipe_read_);
  close_fd(pipe_write_);
  close_fd(tty_fd_);
  if (g_open_terminal == this) g_open_terminal = nullptr;
}

// The program's terminal modes and the alternate screen.
void Terminal::enter_screen() {
  tcsetattr(tty_fd_, TCSADRAIN, &program_modes_);
  write_tty(screen_controls_.enter);
}

// The terminal as the shell had it: attributes and cursor back to normal,
// the cursor on the bottom row (where a terminal without an alternate
// screen goes on), the shell's modes.
void Terminal::leave_screen() {
  if (writer_) write_tty(writer_->attributes_off());
  if (sent_cursor_ && !cursor_shape_reset_.empty()) write_tty(cursor_shape_reset_);
  std::string bytes = screen_controls_.cursor_normal;
  if (writer_ && height_ > 0) bytes += tiparm_bottom_left();
  write_tty(bytes + screen_controls_.leave);
  tcsetattr(tty_fd_, TCSADRAIN, &saved_modes_);
}

std::string Terminal::tiparm_bottom_left() const {
  const std::string cup = terminal_string("cup");
  const char* bytes = cup.empty() ? nullptr : tiparm(cup.c_str(), height_ - 1, 0);
  return bytes ? bytes : "";
}

void Terminal::write_tty(const std::string& bytes) {
  // A terminal that is gone takes nothing more; there is nothing else to do.
  write_fully(tty_fd_, bytes);
}

// ---- signals ----

// A stop signal that arrives while stopped stops again: take_signal and
// suspend call each other, once for each signal byte read.
void Terminal::take_signal(int sig) {  // NOLINT(misc-no-recursion)
  switch (sig) {
    case SIGWINCH: resize(); break;
    case SIGTSTP: suspend(); break;
    case SIGCONT: resume(); break;
    default:
      if (!interrupted_) interrupted_ = sig;
      break;
  }
}

// Called when poll said signal bytes are waiting (the same rule as
// read_input: a short read took them all).
void Terminal::handle_signals(bool throw_interrupts) {
  unsigned char bytes[64];
  for (;;) {
    const ssize_t n = ::read(pipe_read_, bytes, sizeof bytes);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) take_signal(bytes[i]);
    if (static_cast<std::size_t>(n) < sizeof bytes) break;
  }
  if (throw_interrupts && interrupted_) throw Interrupted{interrupted_};
}

// Without waiting: reads what poll says is there (one system call when
// nothing is).
void Terminal::take_waiting_input() {
  pollfd fds[2] = {{input_fd_, POLLIN, 0}, {pipe_read_, POLLIN, 0}};
  if (::poll(fds, 2, 0) > 0) {
    if (fds[1].revents) handle_signals(false);
    if (fds[0].revents) read_input();
  }
  if (interrupted_) throw Interrupted{interrupted_};
}

void Terminal::resize() {
  int w = width_, h = height_;
  window_size(tty_fd_, w, h);
  width_ = w;
  height_ = h;
  if (writer_) writer_->set_size(w, h);
  sent_.reset();
  sent_cursor_.reset();
  notice_shown_ = false;
}

// Stop as SIGTSTP asks, with the terminal as the shell left it; on return
// (SIGCONT) the program's modes and screen come back.
void Terminal::suspend() {  // NOLINT(misc-no-recursion)
  leave_screen();
  signals::stop_process();
  // The SIGCONT that woke us is handled here; drop its byte.
  unsigned char bytes[64];
  const ssize_t n = ::read(pipe_read_, bytes, sizeof bytes);
  for (ssize_t i = 0; i < n; ++i) {
    if (bytes[i] != SIGCONT) take_signal(bytes[i]);
  }
  resume();
}

// Continued (after our own stop, or a SIGSTOP from elsewhere while the shell
// may have changed the terminal modes): set the modes again and redraw all.
void Terminal::resume() {
  enter_screen();
  resize();
}

}  // namespace velmar::platform
