// The real screen and keyboard: shows the visible page of a Console on the
// terminal and reads keys from it (raw bytes decoded by KeyDecoder). A
// ScreenWriter sends only the cells that changed since the last time, and
// the Terminal blinks blinking cells itself (platform/blink.h). Everything
// is sent from the terminal's description (terminfo, loaded with
// setupterm); the screen library's windows are not used.
//
// The terminal is put back exactly as it was on every way out: close() (also
// run by the destructor and at normal exit), SIGINT, SIGTERM, SIGHUP and the
// other signals from outside that end a program (the next key read or pause
// throws Interrupted; the program's entry point then closes the terminal and
// ends as the signal would, status 128 + the signal), crashes (restored
// from the signal handler) and SIGTSTP (restored while stopped, set up again
// on SIGCONT). One Terminal can be open at a time.
#pragma once

#include <termios.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/terminal/blink.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_controls.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_pictures.h"
#include "platform/terminal/terminal_style.h"

namespace velmar::platform {

// Thrown by the key reads and pause of a Terminal after SIGINT, SIGTERM,
// SIGHUP or another signal that ends the program (or when the terminal went away). Deliberately not a
// std::exception, so that only the program's entry point catches it.
struct Interrupted {
  int signal = 0;
};

struct TerminalOptions {
  // The terminal device; empty means the controlling terminal (/dev/tty).
  std::string device;
  // How long a lone Esc waits for the rest of an escape sequence, seconds.
  double esc_timeout = 0.03;
  // The characters the terminal takes; none: from the locale, and when the
  // locale is C or POSIX, by asking the terminal (platform/utf8_probe.h).
  std::optional<Charset> charset = std::nullopt;
};

class Terminal : public Keyboard {
 public:
  // Sets the terminal up for `console` (which must outlive the Terminal).
  // On failure returns null and describes the problem in *error.
  static std::unique_ptr<Terminal> open(Console& console, const TerminalOptions& options, std::string* error);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  std::string read_key() override;
  std::string wait_key(double seconds) override;
  void pause(double seconds) override;

  // Sends what changed on the visible page, the cursor and pending beeps.
  // wait_key and pause do this before they wait.
  void present() override;

  // Puts the terminal back as it was. Idempotent; after it the key reads
  // return "" and pause returns at once.
  void close();

  // False when the terminal shows fewer than 8 colours (the program then
  // runs in monochrome).
  bool has_colour() const { return model_ != ColourModel::none; }
  Charset charset() const { return writer_ ? writer_->charset() : Charset::utf8; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The terminal is smaller than 80 x 25: a notice asks for a larger window
  // and keys typed meanwhile are discarded.
  bool too_small() const { return width_ < kCols || height_ < kRows; }

 private:
  Terminal(Console& console, const TerminalOptions& options);
  bool setup(std::string* error);
  void handle_signals(bool throw_interrupts);
  void take_signal(int sig);
  void read_input();
  void take_waiting_input();
  void resize();
  void suspend();
  void resume();
  void draw_notice();
  void clear_screen();
  void send_cursor_shape(CursorLook look);
  Charset choose_charset(const TerminalControls& controls, LocaleCharset locale);
  void present_at(double now);
  void write_tty(const std::string& bytes);
  void enter_screen();
  void leave_screen();
  std::string tiparm_bottom_left() const;
  bool next_key(std::string& key, double now);

  Console& console_;
  TerminalOptions options_;
  KeyDecoder decoder_;
  termios saved_modes_{};
  int tty_fd_ = -1;    // output and terminal modes
  int input_fd_ = -1;  // non-blocking reads
  int pipe_read_ = -1, pipe_write_ = -1;
  // The key wait's descriptors (input and signal pipe), registered once:
  // a wake-up then costs the kernel no look at each descriptor.
  int wait_fd_ = -1;
  bool description_loaded_ = false;  // by setupterm
  ScreenControls screen_controls_;
  termios program_modes_{};
  bool open_ = false;
  int interrupted_ = 0;  // the signal that asked the program to end
  ColourModel model_ = ColourModel::none;
  int width_ = 0, height_ = 0;
  std::optional<ScreenWriter> writer_;
  // What the terminal shows (none: redraw all), its blinking cells in the
  // phase sent_page_phase_; the terminal shows them in sent_text_shown_.
  std::optional<Page> sent_;
  bool sent_page_phase_ = true;
  unsigned long sent_generation_ = 0;
  bool blinking_ = false;        // the visible page has cells that change as they blink
  bool sent_text_shown_ = true;  // the blink phase of what was sent
  blink::Phases blink_;          // the visible page's blink phases
  unsigned long sent_beeps_ = 0;
  bool notice_shown_ = false;
  std::optional<CursorLook> sent_cursor_;
  std::string cursor_shape_format_;  // DECSCUSR, when the terminal has it
  std::string cursor_shape_reset_;
  TerminalPictures pictures_;  // the picture over the text (terminal_pictures.h)
};

}  // namespace velmar::platform
