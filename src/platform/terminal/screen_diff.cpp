/*
 * Lists differing cells as stretches that never span rows, turning indexes from 0 into positions
 * from 1.
 */
#include "platform/terminal/screen_diff.h"

namespace velmar::platform {

std::vector<CellRun> changed_runs(const Page& before, const Page& after) {
  std::vector<CellRun> runs;
  for (int r = 0; r < kRows; ++r) {
    const auto& old_row = before[r];
    const auto& new_row = after[r];
    if (old_row == new_row) continue;
    for (int c = 0; c < kCols;) {
      if (old_row[c] == new_row[c]) {
        ++c;
        continue;
      }
      const int start = c;
      while (c < kCols && !(old_row[c] == new_row[c])) ++c;
      // c is one past the stretch: changed indexes 4 to 6 leave c at 7, giving column 5, length 3.
      runs.push_back(CellRun{r + 1, start + 1, c - start});
    }
  }
  return runs;
}

std::vector<CellRun> all_runs() {
  std::vector<CellRun> runs;
  for (int r = 1; r <= kRows; ++r) runs.push_back(CellRun{r, 1, kCols});
  return runs;
}

}  // namespace velmar::platform
