// The screen writer's work for a reading moved one line (the document
// viewer's [Down]): written again row by row, or moved with the terminal's
// scroll region where that costs fewer bytes (looking for the scroll
// included). The bytes sent are the counter "bytes".
#include <benchmark/benchmark.h>

#include "platform/terminal/known_terminals.h"
#include "platform/terminal/reading_page.h"
#include "platform/terminal/screen_writer.h"

namespace {

using velmar::platform::Page;
using velmar::platform::ScreenWriter;
using velmar::platform::Scrolling;

void BM_ReadingLineDown(benchmark::State& state) {
  const Scrolling scrolling = state.range(0) != 0 ? Scrolling::allowed : Scrolling::off;
  ScreenWriter writer(velmar::platform::testing::xterm_256color(), velmar::platform::ColourModel::sixteen);
  const Page shown = velmar::platform::testing::reading_page(40);
  const Page page = velmar::platform::testing::reading_page(41);
  writer.update(nullptr, shown);
  std::size_t bytes = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    ScreenWriter w = writer;
    const std::string out = w.update(&shown, page, scrolling);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadingLineDown)->Arg(0)->Arg(1);

// A page change that is no scroll (a status row and a field): the cost of
// looking for one and finding none.
void BM_NoScrollFound(benchmark::State& state) {
  ScreenWriter writer(velmar::platform::testing::xterm_256color(), velmar::platform::ColourModel::sixteen);
  const Page shown = velmar::platform::testing::reading_page(40);
  Page page = shown;
  for (int r : {10, 15, 24})
    for (int c = 0; c < 30; ++c) page[r][c].ch = static_cast<std::uint8_t>('0' + c % 10);
  writer.update(nullptr, shown);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    ScreenWriter w = writer;
    benchmark::DoNotOptimize(w.update(&shown, page, Scrolling::allowed));
  }
}
BENCHMARK(BM_NoScrollFound);

}  // namespace
