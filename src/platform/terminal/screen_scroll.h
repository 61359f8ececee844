// Whether the terminal's own scrolling brings the shown page closer to the
// new one: a reading moved up or down a line or a page, a list that rolls.
// The terminal then moves whole rows of a scroll region at the cost of a
// few bytes, and only the cells that still differ (a panel beside the text
// that should have stayed, the rows that came in) are written, where
// otherwise every moved row would be written again.
//
// Pure: the screen writer asks it and decides by the bytes either way cost.
#pragma once

#include <optional>
#include <vector>

#include "platform/console.h"
#include "platform/terminal/screen_diff.h"

namespace velmar::platform {

// Rows top..bottom (from 1) scrolled by `lines`: above 0 their content
// moves up that many rows, below 0 down; the rows that come in at the
// bottom (or top) are blank.
struct Scroll {
  int top = 1;
  int bottom = kRows;
  int lines = 0;
  bool operator==(const Scroll&) const = default;
};

// The scroll that leaves the most cells of `page` in place on a terminal
// showing `shown`, counting the rows that come in as lost; nothing when no
// scroll leaves at least a row's worth of cells more in place than not
// scrolling.
std::optional<Scroll> find_scroll(const Page& shown, const Page& page);

// `shown` as the terminal has it after `scroll`; the rows that came in hold
// what they held before (the caller writes them whole).
Page scrolled(const Page& shown, const Scroll& scroll);

// The stretches to write after `scroll` so that the terminal shows `page`:
// the cells of the moved and untouched rows that differ, and the rows that
// came in, whole. In row order.
std::vector<CellRun> runs_after_scroll(const Page& shown, const Page& page, const Scroll& scroll);

}  // namespace velmar::platform
