// A reader's page as the document viewer draws it, for tests and
// benchmarks of scrolling: a panel of different texts in columns 1-18 that
// stays, the text in columns 21-79 of rows 5-23 (lines of different
// lengths, every seventh blank) and a scroll bar in column 80 whose gap
// moves with the top line.
#pragma once

#include <string>

#include "platform/console.h"

namespace velmar::platform::testing {

// The page with reading line `top` + 1 on row 5.
inline Page reading_page(int top) {
  Page page{};
  for (int r = 4; r <= 22; ++r) {
    const std::string panel = "Panel line " + std::to_string(r) + (r % 3 ? " of keys" : "");
    for (int c = 0; c < 18; ++c) {
      const bool frame = c == 0 || c == 17;
      const bool text = c - 1 < static_cast<int>(panel.size());
      page[r][c] = Cell{static_cast<std::uint8_t>(frame ? '|' : text ? panel[c - 1] : ' '), 0x30};
    }
    page[r][18] = Cell{'|', 0x1B};
    for (int c = 19; c < 79; ++c) page[r][c] = Cell{' ', 0x1B};
    const int line = top + r - 4;  // the reading's line on this row
    const int length = line % 7 == 6 ? 0 : 30 + (line * 13) % 29;
    for (int c = 0; c < length; ++c) {
      const bool blank = (c + line) % 6 == 0;
      page[r][20 + c] = Cell{static_cast<std::uint8_t>(blank ? ' ' : 'a' + (c * 5 + line) % 26), 0x1B};
    }
    page[r][79] = Cell{static_cast<std::uint8_t>(r - 4 == top / 10 ? ' ' : 0xB1), 0x1B};
  }
  return page;
}

}  // namespace velmar::platform::testing
