// Blinking cells, drawn by the program itself. Many terminals (xterm and
// PuTTY by default) never blink text, and in black and white a blinking
// label may be the only mark a screen has. So the terminal backend does not
// send the blink attribute: it shows blinking cells alternately with their
// text and as blanks in their background, at the PC's rate, and sends only
// those cells at each change.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/terminal/screen_diff.h"
#include "platform/terminal/screen_writer.h"

namespace velmar::platform::blink {

// Half a period of the PC's blink (about 1.9 Hz): text shown, then hidden,
// this long each.
inline constexpr double kHalfPeriod = 0.267;

// Whether any cell of the page has the blink bit (bit 7 of its attribute).
bool has_blinking(const Page& page);

// Whether blinking cells show their text at `now` (seconds on a steady
// clock): on in the first half of each period, off in the second.
bool text_shown(double now);

// The first time after `now` at which text_shown changes.
double next_change(double now);

// The page as the terminal is to show it in this phase: the blink bits
// cleared, and while the text is hidden each blinking cell a blank.
Page shown_page(const Page& page, bool text_shown);

// The blinking cells of the page on the screen: the page of each phase and
// the bytes that turn the terminal from one phase to the other. They are
// worked out when the page changes, so that a phase change writes bytes
// that are ready, without copying or comparing pages.
class Phases {
 public:
  // Where the cursor is shown (row and column from 1).
  struct Cursor {
    int row = 1, col = 1;
  };

  // `page`: the console's visible page, blink bits set. `cursor`: where the
  // cursor goes after the cells; none when it is hidden (it then stays
  // where the last cell leaves it).
  void set_page(const Page& page, std::optional<Cursor> cursor);

  // Whether the page has blinking cells; only then does page() hold it.
  bool blinking() const { return blinking_; }

  // Whether the phases differ: only then is there anything to blink (a
  // blinking blank looks the same in both).
  bool any() const { return !changes_.empty(); }

  // The page as the terminal is to show it in a phase (after set_page of a
  // page for which blinking() is true).
  const Page& page(bool text_shown) const { return pages_[text_shown ? 1 : 0]; }

  // The bytes that turn the terminal from the other phase into this one;
  // the writer is left in the state they leave. They are worked out again
  // only when the writer is not in the state they were worked out from
  // (the first changes after set_page, or after something else was sent).
  const std::string& bytes(ScreenWriter& writer, bool text_shown);

  // `shown` (the other phase's page, as the terminal shows it) with the
  // cells that blink set as this phase has them.
  void show(Page& shown, bool text_shown) const;

 private:
  struct PhaseBytes {
    std::optional<ScreenWriter::State> start;  // none: not worked out yet
    ScreenWriter::State end;
    std::string bytes;
  };
  std::array<Page, 2> pages_{};
  bool blinking_ = false;
  std::vector<CellRun> changes_;  // the cells that differ between the phases
  std::optional<Cursor> cursor_;
  std::array<PhaseBytes, 2> bytes_;
};

}  // namespace velmar::platform::blink
