// The terminal's drawing: the visible page sent as the cells that changed
// since the last update (the screen writer), the cursor, the bells, the
// blink phase and the picture over the text, or the notice that the window
// is too small.
#include <algorithm>
#include <string>

#include "platform/terminal/blink.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/tty_io.h"

// Only the real functions: the pseudo-function macros (erase, clear, move,
// timeout...) would rewrite ordinary member calls in this file.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace velmar::platform {

namespace {

// More bells than this in one screen update sound like one long noise.
constexpr unsigned long kMaxBellsAtOnce = 5;

}  // namespace

// The notice on a cleared screen, in the terminal's own colours.
void Terminal::draw_notice() {
  std::string bytes = writer_->attributes_off() + screen_controls_.clear + screen_controls_.cursor_hidden;
  const std::string cup = terminal_string("cup");
  for (const NoticeLine& line : small_window_notice(width_, height_)) {
    const char* move = tiparm(cup.c_str(), line.row, line.col);
    if (move) bytes += move;
    bytes += line.text;
  }
  write_tty(bytes);
  writer_->forget();
  notice_shown_ = true;
  sent_.reset();
  sent_cursor_.reset();
}

// Before a full redraw: the screen cleared with the attributes off.
void Terminal::clear_screen() {
  write_tty(writer_->attributes_off() + screen_controls_.clear);
  writer_->forget();
}

void Terminal::send_cursor_shape(CursorLook look) {
  if (cursor_shape_format_.empty() || look == CursorLook::hidden) return;
  // DECSCUSR 1: blinking block, 3: blinking underline, like the PC's cursor.
  const char* bytes = tiparm(cursor_shape_format_.c_str(), look == CursorLook::block ? 1 : 3);
  if (bytes) write_tty(bytes);
}

void Terminal::present() { present_at(steady_seconds()); }

// `now`: the time on the steady clock, which decides the blink phase.
void Terminal::present_at(double now) {
  if (!open_) return;
  const unsigned long beeps = console_.beep_count();
  const bool changed = !sent_ || console_.generation() != sent_generation_;
  const bool text_shown = blink::text_shown(now);
  if (too_small()) {
    if (!notice_shown_) draw_notice();
  } else if (!changed && blinking_ && text_shown != sent_text_shown_ &&
             !pictures_.pending(console_.pictures())) {
    // Only the blink phase changed: its bytes are ready.
    write_tty(blink_.bytes(*writer_, text_shown));
    sent_text_shown_ = text_shown;  // sent_ is brought up to date when the page changes
  } else if (changed || pictures_.pending(console_.pictures())) {
    const CursorLook look =
        cursor_look(console_.cursor_visible(), console_.cursor_start(), console_.cursor_stop());
    if (sent_ && blinking_ && sent_page_phase_ != sent_text_shown_) {
      blink_.show(*sent_, sent_text_shown_);
      sent_page_phase_ = sent_text_shown_;
    }
    if (changed) {
      std::optional<blink::Phases::Cursor> cursor;
      if (look != CursorLook::hidden)
        cursor = blink::Phases::Cursor{console_.cursor_row(), console_.cursor_col()};
      blink_.set_page(console_.visible(), cursor);
      blinking_ = blink_.any();
    }
    // Hidden before the cells are drawn, shown again once it is in place.
    if (look == CursorLook::hidden && look != sent_cursor_) write_tty(screen_controls_.cursor_hidden);
    const Page& page = blink_.blinking() ? blink_.page(text_shown) : console_.visible();
    if (!sent_) {
      clear_screen();
      pictures_.forget();
    } else {
      pictures_.uncover(console_.pictures(), *sent_, page);
    }
    // Rows are moved by the terminal only while no picture is on it or
    // coming: a picture would move with them.
    const Scrolling scrolling = !console_.pictures().shown() && !pictures_.pending(console_.pictures())
                                    ? Scrolling::allowed
                                    : Scrolling::off;
    std::string bytes = writer_->update(sent_ ? &*sent_ : nullptr, page, scrolling);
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
    sent_page_phase_ = text_shown;
    if (look != sent_cursor_ && look != CursorLook::hidden) {
      write_tty(look == CursorLook::block ? screen_controls_.cursor_very_visible
                                          : screen_controls_.cursor_normal);
      send_cursor_shape(look);
    }
    sent_cursor_ = look;
    sent_generation_ = console_.generation();
    sent_text_shown_ = text_shown;
  }
  if (beeps != sent_beeps_) {
    std::string bells;
    for (unsigned long n = std::min(beeps - sent_beeps_, kMaxBellsAtOnce); n > 0; --n)
      bells += screen_controls_.bell;
    write_tty(bells);
    sent_beeps_ = beeps;
  }
}

}  // namespace velmar::platform
