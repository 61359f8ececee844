#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/signals.h"

// Only the real functions: the pseudo-function macros (erase, clear, move,
// timeout...) would rewrite ordinary member calls in this file.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace velmar::platform {

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();
// More bells than this in one screen update sound like one long noise.
constexpr unsigned long kMaxBellsAtOnce = 5;

Terminal* g_open_terminal = nullptr;

void close_at_exit() {
  if (g_open_terminal) g_open_terminal->close();
}

double steady_now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The screen library must know the terminal takes UTF-8 to send the code
// page's glyphs. Only the character type category is changed, so number
// formatting stays as it was.
void use_utf8_characters() {
  auto is_utf8 = [] {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  };
  if (std::setlocale(LC_CTYPE, "") && is_utf8()) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") && is_utf8()) return;
  std::setlocale(LC_CTYPE, "en_US.UTF-8");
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

  // Handlers first: the screen library installs its own for signals still at
  // their default. Until the terminal's description is loaded a crash only
  // puts the modes back.
  if (!signals::install(pipe_write_, tty_fd_, saved_modes_, {}, error)) return false;
  g_open_terminal = this;
  static bool exit_hook = false;
  if (!exit_hook) exit_hook = std::atexit(close_at_exit) == 0;

  use_utf8_characters();
  FILE* out = fdopen(dup(tty_fd_), "w");
  FILE* in = fdopen(dup(tty_fd_), "r");
  out_file_ = out;
  in_file_ = in;
  const char* term = std::getenv("TERM");
  if (!out || !in || !term || !*term) {
    *error = !term || !*term ? "TERM is not set" : "cannot set up the terminal";
    return false;
  }
  SCREEN* screen = newterm(term, out, in);
  if (!screen) {
    *error = std::string("unknown terminal type \"") + term + "\"";
    return false;
  }
  screen_ = screen;
  set_term(screen);
  raw();
  noecho();
  nonl();
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  // Keys waiting must not cut short the screen library's clearing.
  typeahead(-1);
  // The cells and the cursor are sent by the screen writer; the screen
  // library only clears the screen and shows the small-window notice.
  leaveok(stdscr, TRUE);

  const TerminalControls controls = terminal_controls();
  if (controls.cursor_address.empty()) {
    *error = std::string("the terminal type \"") + term + "\" cannot move the cursor";
    return false;
  }
  model_ = colour_model(!controls.foreground.empty() && !controls.background.empty(), tigetnum("colors"),
                        tigetnum("pairs"));
  writer_.emplace(controls, model_);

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

  width_ = COLS;
  height_ = LINES;
  resize();
  sent_beeps_ = console_.beep_count();
  // Asked when a quiz with pictures is loaded; the answers never become keys.
  // A terminal that shows a query it does not know gets the screen drawn
  // again afterwards.
  console_.pictures().set_probe([this] {
    const PictureMode mode =
        pictures_.probe(tty_fd_, input_fd_, kPictureProbeTimeout, model_ != ColourModel::none, utf8_locale(),
                        [this](std::string_view keys) { decoder_.feed(keys, steady_now()); });
    sent_.reset();
    return mode;
  });
  return true;
}

void Terminal::close() {
  if (!open_) return;
  open_ = false;
  signals::disarm();
  console_.pictures().set_probe({});
  if (screen_) {
    write_tty(pictures_.release());
    if (writer_) write_tty(writer_->attributes_off());
    if (sent_cursor_ && !cursor_shape_reset_.empty()) write_tty(cursor_shape_reset_);
    endwin();
    delscreen(static_cast<SCREEN*>(screen_));
    screen_ = nullptr;
  }
  if (out_file_) std::fclose(static_cast<FILE*>(out_file_));
  if (in_file_) std::fclose(static_cast<FILE*>(in_file_));
  out_file_ = in_file_ = nullptr;
  tcsetattr(tty_fd_, TCSADRAIN, &saved_modes_);
  signals::uninstall();
  close_fd(input_fd_);
  close_fd(pipe_read_);
  close_fd(pipe_write_);
  close_fd(tty_fd_);
  if (g_open_terminal == this) g_open_terminal = nullptr;
}

void Terminal::write_tty(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(tty_fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone; nothing more to do
    done += static_cast<std::size_t>(n);
  }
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

void Terminal::handle_signals(bool throw_interrupts) {
  unsigned char bytes[64];
  for (;;) {
    const ssize_t n = ::read(pipe_read_, bytes, sizeof bytes);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) take_signal(bytes[i]);
  }
  if (throw_interrupts && interrupted_) throw Interrupted{interrupted_};
}

void Terminal::resize() {
  int w = width_, h = height_;
  if (window_size(tty_fd_, w, h) && (w != COLS || h != LINES)) resize_term(h, w);
  width_ = w;
  height_ = h;
  if (writer_) writer_->set_size(w, h);
  sent_.reset();
  sent_cursor_.reset();
  notice_shown_ = false;
}

// Stop as SIGTSTP asks, with the terminal as the shell left it; on return
// (SIGCONT) the screen library resumes on its next update.
void Terminal::suspend() {  // NOLINT(misc-no-recursion)
  write_tty(writer_->attributes_off());
  if (sent_cursor_ && !cursor_shape_reset_.empty()) write_tty(cursor_shape_reset_);
  endwin();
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
  if (!isendwin()) reset_prog_mode();
  clearok(curscr, TRUE);
  resize();
}

// ---- drawing ----

// The screen library draws the notice; it expects the attributes off and,
// since the screen writer's cells are unknown to it, clears the screen first.
void Terminal::draw_notice() {
  write_tty(writer_->attributes_off());
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  for (const NoticeLine& line : small_window_notice(width_, height_)) {
    mvwaddnstr(stdscr, line.row, line.col, line.text.c_str(), static_cast<int>(line.text.size()));
  }
  curs_set(0);
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  writer_->forget();
  notice_shown_ = true;
  sent_.reset();
  sent_cursor_.reset();
}

// Before a full redraw: the screen library clears the screen (and, after a
// stop, first sets the terminal up again), with the attributes off.
void Terminal::clear_screen() {
  write_tty(writer_->attributes_off());
  werase(stdscr);
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  writer_->forget();
}

void Terminal::send_cursor_shape(CursorLook look) {
  if (cursor_shape_format_.empty() || look == CursorLook::hidden) return;
  // DECSCUSR 1: blinking block, 3: blinking underline, like the PC's cursor.
  const char* bytes = tiparm(cursor_shape_format_.c_str(), look == CursorLook::block ? 1 : 3);
  if (bytes) write_tty(bytes);
}

void Terminal::present() {
  if (!open_) return;
  const unsigned long beeps = console_.beep_count();
  if (too_small()) {
    if (!notice_shown_) draw_notice();
  } else if (!sent_ || console_.generation() != sent_generation_ || pictures_.pending(console_.pictures())) {
    const CursorLook look =
        cursor_look(console_.cursor_visible(), console_.cursor_start(), console_.cursor_stop());
    // Hidden before the cells are drawn, shown again once it is in place.
    if (look == CursorLook::hidden && look != sent_cursor_) curs_set(0);
    const Page& page = console_.visible();
    if (!sent_) {
      clear_screen();
      pictures_.forget();
    } else {
      pictures_.uncover(console_.pictures(), *sent_, page);
    }
    std::string bytes = writer_->update(sent_ ? &*sent_ : nullptr, page);
    // The picture goes over the text; the writer then no longer knows where
    // the cursor is or which colours are set.
    if (const std::string picture = pictures_.update(console_.pictures(), model_); !picture.empty()) {
      bytes += picture;
      writer_->forget();
    }
    // A hidden cursor stays wherever the last cell left it.
    if (look != CursorLook::hidden) {
      bytes += writer_->move_cursor(console_.cursor_row(), console_.cursor_col(), page);
    }
    write_tty(bytes);
    sent_ = page;
    if (look != sent_cursor_ && look != CursorLook::hidden) {
      curs_set(look == CursorLook::block ? 2 : 1);
      send_cursor_shape(look);
    }
    sent_cursor_ = look;
    sent_generation_ = console_.generation();
  }
  if (beeps != sent_beeps_) {
    for (unsigned long n = std::min(beeps - sent_beeps_, kMaxBellsAtOnce); n > 0; --n) beep();
    sent_beeps_ = beeps;
  }
}

// ---- keys ----

void Terminal::read_input() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(input_fd_, buffer, sizeof buffer);
    if (n > 0) {
      // Late answers to the picture probe are no keys.
      decoder_.feed(pictures_.filter_input(std::string_view(buffer, static_cast<std::size_t>(n))),
                    steady_now());
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    // End of file or an I/O error: the terminal hung up.
    if (!interrupted_) interrupted_ = SIGHUP;
    return;
  }
}

bool Terminal::next_key(std::string& key) {
  decoder_.expire(steady_now());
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
  handle_signals(true);
  read_input();
  handle_signals(true);
  std::string key;
  next_key(key);
  return key;
}

std::string Terminal::wait_key(double seconds) {
  if (!open_) return {};
  handle_signals(true);
  read_input();
  handle_signals(true);
  present();
  const double deadline = seconds < 0 ? kForever : steady_now() + seconds;
  for (;;) {
    std::string key;
    if (next_key(key)) return key;
    const double now = steady_now();
    if (now >= deadline) return {};
    double wake = deadline;
    if (auto pending = decoder_.deadline()) wake = std::min(wake, *pending);
    const int timeout_ms =
        wake == kForever ? -1 : static_cast<int>(std::ceil(std::max(0.0, wake - now) * 1000.0));
    pollfd fds[2] = {{input_fd_, POLLIN, 0}, {pipe_read_, POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeout_ms);
    if (ready < 0 && errno != EINTR) throw Interrupted{SIGHUP};
    if (ready <= 0) continue;
    if (fds[1].revents) {
      handle_signals(true);
      present();
    }
    if (fds[0].revents) {
      read_input();
      handle_signals(true);
    }
  }
}

void Terminal::pause(double seconds) {
  if (!open_) return;
  handle_signals(true);
  present();
  const double deadline = steady_now() + std::max(0.0, seconds);
  for (;;) {
    const double now = steady_now();
    if (now >= deadline) return;
    pollfd fds[1] = {{pipe_read_, POLLIN, 0}};
    const int ready = ::poll(fds, 1, static_cast<int>(std::ceil((deadline - now) * 1000.0)));
    if (ready < 0 && errno != EINTR) throw Interrupted{SIGHUP};
    if (ready > 0) {
      handle_signals(true);
      present();
    }
  }
}

}  // namespace velmar::platform
