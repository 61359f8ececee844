// Arbitrary changes of the page, shown through the screen writer on each
// kind of terminal it knows, in each character set, with and without
// scrolling, and played on a terminal emulator: after every update the
// emulator shows exactly the page (lines through the terminal's
// line-drawing set, other characters as their ASCII stand-ins, outside
// UTF-8) and nothing beside it, the scroll region is the whole screen
// again, the writer sends nothing the terminal does not understand, and a
// cursor move lands where it was asked.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "fuzz_checks.h"
#include "platform/terminal/known_terminals.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_emulator.h"

using velmar::fuzz::check;
using namespace velmar::platform;

namespace {

struct Terminal {
  TerminalControls controls;
  ColourModel model;
  bool pending_wrap;
};

// One change of the kind screens make: new text, new colours over old
// text, new characters in old colours, blanks from a cell to the end, or
// rows moved up or down (from a column on) as a reading scrolls.
void change(Page& page, FuzzedDataProvider& input) {
  const int r = input.ConsumeIntegralInRange(0, kRows - 1);
  const int c = input.ConsumeIntegralInRange(0, kCols - 1);
  const int length = input.ConsumeIntegralInRange(1, kCols);
  const int kind = input.ConsumeIntegralInRange(0, 4);
  const Cell cell{input.ConsumeIntegral<std::uint8_t>(), input.ConsumeIntegral<std::uint8_t>()};
  if (kind == 4) {
    const int bottom = std::min(kRows - 1, r + length % kRows);
    const int lines = input.ConsumeIntegralInRange(-4, 4);
    const Page before = page;
    for (int row = r; row <= bottom; ++row) {
      const int from = row + lines;
      for (int k = c; k < kCols; ++k) page[row][k] = from >= r && from <= bottom ? before[from][k] : cell;
    }
    return;
  }
  if (kind == 3) {
    for (int k = r * kCols + c; k < kRows * kCols; ++k) page[k / kCols][k % kCols] = Cell{' ', cell.attr};
    return;
  }
  for (int k = c; k < std::min(kCols, c + length); ++k) {
    if (kind == 0) page[r][k] = cell;
    if (kind == 1) page[r][k].attr = cell.attr;
    if (kind == 2) page[r][k].ch = cell.ch;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Terminal terminals[] = {
      {testing::xterm_with_line_drawing(), ColourModel::sixteen, true},
      {testing::xterm_256color(), ColourModel::sixteen, true},
      {testing::xterm_256color(), ColourModel::sixteen, false},
      {testing::screen_256color(), ColourModel::sixteen, false},
      {testing::ich1_only(), ColourModel::sixteen, false},
      {testing::linux_console(), ColourModel::eight, true},
      {testing::vt100(), ColourModel::none, false},
      {testing::no_scroll_region(), ColourModel::sixteen, false},
  };
  FuzzedDataProvider input(data, size);
  const Terminal& t = terminals[input.ConsumeIntegralInRange<std::size_t>(0, std::size(terminals) - 1)];
  const int width = input.ConsumeBool() ? kCols : kCols + 20;
  testing::Emulator emulator(width, kRows, t.pending_wrap, t.controls.erases_in_colour);
  ScreenWriter writer(t.controls, t.model);
  writer.set_size(width, kRows);
  const Charset charset = input.PickValueInArray({Charset::utf8, Charset::acs, Charset::ascii});
  writer.set_charset(charset);
  const LineDrawingMap lines = line_drawing_map(t.controls.acs_on.empty() ? "" : t.controls.acs_chars);
  Page page{};
  emulator.play(writer.update(nullptr, page));
  while (input.remaining_bytes() > 0) {
    const Page before = page;
    for (int i = 0, n = input.ConsumeIntegralInRange(1, 4); i < n; ++i) change(page, input);
    if (input.ConsumeIntegralInRange(0, 7) == 0) writer.forget();  // someone else wrote
    const Scrolling scrolling = input.ConsumeBool() ? Scrolling::allowed : Scrolling::off;
    emulator.play(writer.update(&before, page, scrolling));
    const bool move = input.ConsumeBool();
    const int row = input.ConsumeIntegralInRange(1, kRows), col = input.ConsumeIntegralInRange(1, kCols);
    if (move) emulator.play(writer.move_cursor(row, col, page));
    check(emulator.problems().empty());
    check(emulator.whole_region());
    for (int r = 0; r < kRows; ++r)
      for (int c = kCols; c < width; ++c) check(emulator.at(r, c) == testing::Shown{});
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c)
        check(testing::shows(emulator.at(r, c), testing::expected(page[r][c], t.model, charset, lines)));
    if (move) check(emulator.row() == row - 1 && emulator.col() == col - 1);
  }
  return 0;
}
