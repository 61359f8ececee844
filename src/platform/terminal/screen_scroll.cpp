#include "platform/terminal/screen_scroll.h"

#include <array>

namespace velmar::platform {

namespace {

// Fewer changed rows than this are never worth a scroll.
constexpr int kChangedRowsAtLeast = 3;

int same_cells(const std::array<Cell, kCols>& a, const std::array<Cell, kCols>& b) {
  int n = 0;
  for (int c = 0; c < kCols; ++c) n += a[c] == b[c] ? 1 : 0;
  return n;
}

// Whether row r (from 0) is one that `scroll` brings in blank.
bool comes_in(const Scroll& scroll, int r) {
  const int top = scroll.top - 1, bottom = scroll.bottom - 1;
  if (scroll.lines > 0) return r > bottom - scroll.lines && r <= bottom;
  return r >= top && r < top - scroll.lines;
}

}  // namespace

std::optional<Scroll> find_scroll(const Page& shown, const Page& page) {
  // in_place[r]: the cells of row r already right; prefix sums from 0.
  std::array<int, kRows> in_place{};
  std::array<int, kRows + 1> in_place_sum{};
  int changed_rows = 0;
  for (int r = 0; r < kRows; ++r) {
    in_place[r] = shown[r] == page[r] ? kCols : same_cells(shown[r], page[r]);
    in_place_sum[r + 1] = in_place_sum[r] + in_place[r];
    if (in_place[r] < kCols) ++changed_rows;
  }
  if (changed_rows < kChangedRowsAtLeast) return std::nullopt;

  std::optional<Scroll> best;
  int best_score = kCols - 1;  // a scroll must win at least a row's worth
  for (int n = -(kRows - 2); n <= kRows - 2; ++n) {
    if (n == 0) continue;
    // gain_sum: prefix sums of what each row r gains when it takes row r + n.
    std::array<int, kRows + 1> gain_sum{};
    for (int r = 0; r < kRows; ++r) {
      const int from = r + n;
      const int gain = from >= 0 && from < kRows ? same_cells(shown[from], page[r]) - in_place[r] : 0;
      gain_sum[r + 1] = gain_sum[r] + gain;
    }
    // Rows a..b take rows a + n..b + n; the |n| rows beyond them come in.
    const int m = n > 0 ? n : -n;
    const int first = n > 0 ? 0 : m;
    const int last = n > 0 ? kRows - 1 - m : kRows - 1;
    for (int a = first; a <= last; ++a) {
      for (int b = a; b <= last; ++b) {
        const int lost =
            n > 0 ? in_place_sum[b + 1 + m] - in_place_sum[b + 1] : in_place_sum[a] - in_place_sum[a - m];
        const int score = gain_sum[b + 1] - gain_sum[a] - lost;
        if (score > best_score) {
          best_score = score;
          best = n > 0 ? Scroll{a + 1, b + 1 + m, n} : Scroll{a - m + 1, b + 1, n};
        }
      }
    }
  }
  return best;
}

Page scrolled(const Page& shown, const Scroll& scroll) {
  Page out = shown;
  const int top = scroll.top - 1, bottom = scroll.bottom - 1;
  for (int r = top; r <= bottom; ++r) {
    const int from = r + scroll.lines;
    if (from >= top && from <= bottom) out[r] = shown[from];
  }
  return out;
}

std::vector<CellRun> runs_after_scroll(const Page& shown, const Page& page, const Scroll& scroll) {
  const std::vector<CellRun> changed = changed_runs(scrolled(shown, scroll), page);
  std::vector<CellRun> runs;
  std::size_t next = 0;
  for (int r = 0; r < kRows; ++r) {
    const bool whole = comes_in(scroll, r);
    if (whole) runs.push_back(CellRun{r + 1, 1, kCols});
    for (; next < changed.size() && changed[next].row == r + 1; ++next) {
      if (!whole) runs.push_back(changed[next]);
    }
  }
  return runs;
}

}  // namespace velmar::platform
