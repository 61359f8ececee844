/*
 * Splits a page with blinking cells into a text-hidden and a text-shown page in set_page, and
 * keeps the runs of cells where the two differ. Both bytes() and show() work from those runs, so
 * set_page has to come first. A phase's bytes are built on first use and kept with the writer
 * states before and after them.
 */
#include "platform/terminal/blink.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace velmar::platform::blink {

namespace {
constexpr std::uint8_t kBlinkBit = 0x80;
}

bool has_blinking(const Page& page) {
  for (const auto& row : page) {
    for (const Cell& cell : row) {
      if (cell.attr & kBlinkBit) return true;
    }
  }
  return false;
}

// The parity of the half period (an integer test: this runs at each wake).
bool text_shown(double now) { return (static_cast<long long>(std::floor(now / kHalfPeriod)) & 1) == 0; }

double next_change(double now) {
  // At 0.3 s the quotient floors to 1, so the next change is at 2 * 0.267 = 0.534 s.
  const double next = (std::floor(now / kHalfPeriod) + 1.0) * kHalfPeriod;
  // Rounding may put `next` on `now` itself; the change is then one step on.
  return next > now ? next : next + kHalfPeriod;
}

Page shown_page(const Page& page, bool text_shown) {
  Page out = page;
  for (auto& row : out) {
    for (Cell& cell : row) {
      if (!(cell.attr & kBlinkBit)) continue;
      cell.attr = static_cast<std::uint8_t>(cell.attr & ~kBlinkBit);
      // Only the character is replaced, so the blank keeps the cell's colours.
      if (!text_shown) cell.ch = ' ';
    }
  }
  return out;
}

void Phases::set_page(const Page& page, std::optional<Cursor> cursor) {
  // Kept bytes fit only the old page and cursor, so they are dropped even when nothing blinks now.
  bytes_ = {};
  cursor_ = cursor;
  blinking_ = has_blinking(page);
  if (!blinking_) {
    changes_.clear();
    return;
  }
  pages_[0] = shown_page(page, false);
  pages_[1] = shown_page(page, true);
  changes_ = changed_runs(pages_[0], pages_[1]);
}

const std::string& Phases::bytes(ScreenWriter& writer, bool text_shown) {
  PhaseBytes& phase = bytes_[text_shown ? 1 : 0];
  if (phase.start == writer.state()) {
    // Reused bytes skip update(), so the writer must be moved to their end state here.
    writer.set_state(phase.end);
    return phase.bytes;
  }
  phase.start = writer.state();
  const Page& to = page(text_shown);
  phase.bytes = writer.update(changes_, to);
  if (cursor_) phase.bytes += writer.move_cursor(cursor_->row, cursor_->col, to);
  phase.end = writer.state();
  return phase.bytes;
}

void Phases::show(Page& shown, bool text_shown) const {
  const Page& from = page(text_shown);
  for (const CellRun& run : changes_) {
    const auto row = static_cast<std::size_t>(run.row - 1);
    const auto col = static_cast<std::ptrdiff_t>(run.col - 1);
    std::copy_n(from[row].begin() + col, run.length, shown[row].begin() + col);
  }
}

}  // namespace velmar::platform::blink
