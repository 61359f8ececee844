// Which cells of the shown page changed since it was last sent to the
// terminal. The screen writer sends only these, so a highlight bar that
// moves costs the bytes of the cells it covers, not a whole screen.
#pragma once

#include <vector>

#include "platform/console.h"

namespace velmar::platform {

// A row's stretch of consecutive changed cells; row and column from 1.
struct CellRun {
  int row;
  int col;
  int length;
  bool operator==(const CellRun&) const = default;
};

// The changed stretches, row by row from the top, left to right.
std::vector<CellRun> changed_runs(const Page& before, const Page& after);

// Every cell as one stretch per row (a full redraw).
std::vector<CellRun> all_runs();

}  // namespace velmar::platform
