// The screen writer's bytes, played on a small terminal emulator that knows
// the control sequences of the terminals below: after every update the
// emulator must show exactly the page, whatever the terminal can do.
#include "platform/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/codepage/cp437.h"
#include "platform/terminal/blink.h"
#include "platform/terminal/known_terminals.h"
#include "platform/terminal/reading_page.h"
#include "platform/terminal/terminal_emulator.h"

namespace velmar::platform {
namespace {

using testing::Emulator;
using testing::expected;
using testing::ich1_only;
using testing::linux_console;
using testing::no_scroll_region;
using testing::screen_256color;
using testing::shows;
using testing::vt100;
using testing::xterm_256color;

// Screens change the way the program's do: stretches of new text, new
// colours over old text, cells a few apart, the bottom row and its last cell.
void change(Page& page, unsigned& seed) {
  auto random = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(below));
  };
  for (int i = 0, n = 1 + random(8); i < n; ++i) {
    const int r = random(kRows), c = random(kCols), length = 1 + random(30);
    const auto attr = static_cast<std::uint8_t>(random(256));
    const int kind = random(6);
    for (int k = c; k < std::min(kCols, c + length); ++k) {
      Cell& cell = page[r][k];
      if (kind == 0) cell = Cell{static_cast<std::uint8_t>(random(256)), attr};
      if (kind == 1) cell.attr = attr;
      if (kind == 2 && (k - c) % 3 == 0) cell = Cell{static_cast<std::uint8_t>('a' + random(26)), cell.attr};
      if (kind == 3 && k == c) cell = Cell{'#', cell.attr};
      if (kind == 4) cell = Cell{' ', attr};  // cleared with blanks
    }
    if (kind == 5) {  // cleared from here to the bottom, as a new screen
      for (int k = r * kCols + c; k < kRows * kCols; ++k) page[k / kCols][k % kCols] = Cell{' ', attr};
    }
  }
  if (random(3) == 0)
    page[kRows - 1][kCols - 1] =
        Cell{static_cast<std::uint8_t>('A' + random(26)), static_cast<std::uint8_t>(random(256))};
}

struct Terminal {
  const char* name;
  TerminalControls controls;
  ColourModel model;
  bool pending_wrap;
};

// The count of cells the emulator shows wrong, with the first few reported.
int wrong_cells(const Emulator& emulator, const Page& page, ColourModel model, const std::string& when) {
  int wrong = 0;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      if (shows(emulator.at(r, c), expected(page[r][c], model))) continue;
      if (++wrong <= 3) ADD_FAILURE() << when << ": row " << r + 1 << " col " << c + 1;
    }
  }
  return wrong;
}

// Rows of a region moved up or down as a reading or a list scrolls, the rows
// that come in new, and often the first columns left in place (a panel
// beside the text that does not move), then the usual changes on top.
void scroll_change(Page& page, unsigned& seed) {
  auto random = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(below));
  };
  const int top = random(kRows - 2), bottom = top + 2 + random(kRows - top - 2);
  const int height = bottom - top + 1;
  const int lines = (1 + random(std::min(4, height - 1))) * (random(2) ? 1 : -1);
  const int kept = random(2) ? 20 : 0;  // columns that stay
  const Page before = page;
  for (int r = top; r <= bottom; ++r) {
    const int from = r + lines;
    for (int c = kept; c < kCols; ++c) {
      page[r][c] = from >= top && from <= bottom
                       ? before[from][c]
                       : Cell{static_cast<std::uint8_t>(random(3) ? 'a' + random(26) : ' '),
                              static_cast<std::uint8_t>(random(2) ? 0x1B : random(256))};
    }
  }
  if (random(2)) change(page, seed);
}

// Every update shows the page on every terminal; with scrolling allowed
// too, where half the changes move rows, whether the writer moved them with
// the scroll region or wrote them again: the region is the whole screen
// again afterwards, and beside the page the terminal stays as it was cleared.
TEST(ScreenWriter, EveryUpdateShowsThePageOnEveryTerminal) {
  const Terminal terminals[] = {
      {"xterm-256color", xterm_256color(), ColourModel::sixteen, true},
      {"xterm without pending wrap", xterm_256color(), ColourModel::sixteen, false},
      {"screen", screen_256color(), ColourModel::sixteen, false},
      {"ich1 only", ich1_only(), ColourModel::sixteen, false},
      {"linux (no indn)", linux_console(), ColourModel::eight, true},
      {"vt100", vt100(), ColourModel::none, false},
      {"no scroll region", no_scroll_region(), ColourModel::sixteen, false},
  };
  for (const Terminal& t : terminals) {
    for (int width : {80, 100}) {
      for (const Scrolling scrolling : {Scrolling::off, Scrolling::allowed}) {
        const bool allowed = scrolling == Scrolling::allowed;
        SCOPED_TRACE(std::string(t.name) + " width " + std::to_string(width) + (allowed ? " scrolling" : ""));
        Emulator emulator(width, kRows, t.pending_wrap, t.controls.erases_in_colour);
        ScreenWriter writer(t.controls, t.model);
        writer.set_size(width, kRows);
        Page page{};
        unsigned seed = 7;
        change(page, seed);
        emulator.play(writer.update(nullptr, page));
        int scrolled = 0;
        for (int step = 0; step < 80; ++step) {
          const Page before = page;
          if (allowed && step % 2 == 0) {
            scroll_change(page, seed);
          } else {
            change(page, seed);
          }
          if (step % 10 == 9) writer.forget();  // someone else wrote to the terminal
          const std::string bytes = writer.update(&before, page, scrolling);
          if (bytes.find("\x1b[1;25r") != std::string::npos) ++scrolled;  // the region put back
          emulator.play(bytes);
          // The cursor goes back to a row just written, often after its last column.
          int row = 1 + step % kRows;
          for (int r = 0; r < kRows; ++r) {
            if (!(before[r] == page[r])) row = r + 1;
          }
          const int col = 1 + (step * 7) % kCols;
          if (step % 2) emulator.play(writer.move_cursor(row, col, page));
          const std::string when = "step " + std::to_string(step);
          ASSERT_EQ(emulator.problems(), std::vector<std::string>{}) << when;
          ASSERT_TRUE(emulator.whole_region()) << when;
          ASSERT_EQ(wrong_cells(emulator, page, t.model, when), 0);
          for (int r = 0; r < kRows; ++r) {
            for (int c = kCols; c < width; ++c) ASSERT_EQ(emulator.at(r, c), testing::Shown{}) << when;
          }
          if (step % 2) {
            EXPECT_EQ(emulator.row(), row - 1);
            EXPECT_EQ(emulator.col(), col - 1);
          }
        }
        // The region was used where there is one and scrolling is allowed.
        if (!allowed || t.controls.scroll_region.empty()) {
          EXPECT_EQ(scrolled, 0);
        } else {
          EXPECT_GT(scrolled, 10);
        }
      }
    }
  }
}

// A reader's page a line on or back, as the document viewer draws it: a
// panel of different texts at the left that stays, text that moves a row
// in rows 5-23 and a scroll bar whose gap moves. The scroll region moves
// the text, the panel is put back: far fewer bytes than writing every row
// again, and the same page.
TEST(ScreenWriter, AReadingMovedALineCostsLittle) {
  for (const int step : {1, -1}) {
    SCOPED_TRACE(step);
    Emulator emulator(kCols, kRows, true, true);
    ScreenWriter writer(xterm_256color(), ColourModel::sixteen);
    Page shown = testing::reading_page(40);
    emulator.play(writer.update(nullptr, shown));
    for (int k = 1; k <= 12; ++k) {
      const Page page = testing::reading_page(40 + k * step);
      ScreenWriter plain_writer = writer;
      const std::string plain = plain_writer.update(&shown, page);
      const std::string bytes = writer.update(&shown, page, Scrolling::allowed);
      EXPECT_LT(bytes.size(), 400u) << k;
      EXPECT_GT(plain.size(), 1000u) << k;
      emulator.play(bytes);
      ASSERT_EQ(emulator.problems(), std::vector<std::string>{});
      ASSERT_EQ(wrong_cells(emulator, page, ColourModel::sixteen, "line " + std::to_string(k)), 0);
      shown = page;
    }
  }
}

// What a change costs, for the status line that grows by a cell and the
// bar that moves along a row.
TEST(ScreenWriter, ChangedCellsCostLittleMoreThanTheirCharacters) {
  ScreenWriter writer(xterm_256color(), ColourModel::sixteen);
  Page page{};
  for (auto& cell : page[24]) cell.attr = 0x70;
  const std::string text = "Start) Time left";
  for (std::size_t i = 0; i < text.size(); ++i) page[24][i + 1].ch = static_cast<std::uint8_t>(text[i]);
  writer.update(nullptr, page);

  Page before = page;
  page[24][1].attr = 0x0F;
  // The first update erased the end of row 25: the cursor is still there.
  EXPECT_EQ(writer.update(&before, page), "\x1b[2G\x1b[97m\x1b[40mS");
  before = page;
  page[24][2].attr = 0x0F;  // the next cell: the cursor and colours are in place
  EXPECT_EQ(writer.update(&before, page), "t");
  before = page;
  EXPECT_EQ(writer.update(&before, page), "");

  // Two cells four apart in other colours: steps right, not addresses.
  before = page;
  page[24][8].attr = 0x0F;
  page[24][12].attr = 0x0F;
  EXPECT_EQ(writer.update(&before, page), "\x1b[5CT\x1b[3C ");
  before = page;
  for (int c = 20; c < 23; ++c) page[24][c].attr = 0x0F;
  EXPECT_EQ(writer.update(&before, page), "\x1b[7C   ");
  // Back three cells; the unchanged cell between two changes, in the
  // colours set, is cheaper written again than stepped over.
  before = page;
  page[24][20].ch = 'X';
  page[24][22].ch = 'Y';
  EXPECT_EQ(writer.update(&before, page), "\b\b\bX Y");

  // Back to where the cursor belongs, and the colours off for the shell.
  EXPECT_EQ(writer.move_cursor(25, 10, page), "\x1b[14D");
  EXPECT_EQ(writer.attributes_off(), "\x1b(B\x1b[m");
  EXPECT_EQ(writer.attributes_off(), "");
}

// Blink phases are bytes worked out once and written again and again: the
// writer must still know the cursor and colours they leave, so that the
// next real update (here: the cells right beside the label changed, and
// the label itself) shows the page, cheaply.
TEST(ScreenWriter, BlinkPhasesLeaveTheWriterRightForTheNextUpdate) {
  const Terminal terminals[] = {
      {"xterm-256color", xterm_256color(), ColourModel::sixteen, true},
      {"screen", screen_256color(), ColourModel::sixteen, false},
      {"vt100", vt100(), ColourModel::none, false},
  };
  Page page{};
  page[7][1] = Cell{'[', 0x1E};
  for (int c = 2; c < 7; ++c) page[7][c] = Cell{static_cast<std::uint8_t>("BLINK"[c - 2]), 0x9F};
  page[7][7] = Cell{']', 0x4E};
  page[7][9] = Cell{'x', 0x07};    // one unchanged cell after a gap
  page[7][10] = Cell{'!', 0xF0};   // blinking black on white
  page[9][79] = Cell{'*', 0x8C};   // blinking in the last column
  page[11][5] = Cell{' ', 0x9F};   // a blinking blank never changes
  page[24][79] = Cell{'Z', 0x07};  // the bottom-right cell
  Page next = page;                // the next screen:
  next[7][1] = Cell{'(', 0x2F};    // the cell left of the label,
  next[7][7].attr = 0x1E;          // the one right of it,
  next[7][4] = Cell{'E', 0x9F};    // the label's middle
  next[7][3].attr = 0x0F;          // and a cell that stops blinking
  for (const Terminal& t : terminals) {
    for (const bool cursor_shown : {true, false}) {
      SCOPED_TRACE(std::string(t.name) + (cursor_shown ? " cursor shown" : " cursor hidden"));
      const std::optional<blink::Phases::Cursor> cursor =
          cursor_shown ? std::optional(blink::Phases::Cursor{25, 71}) : std::nullopt;
      Emulator emulator(kCols, kRows, t.pending_wrap, t.controls.erases_in_colour);
      ScreenWriter writer(t.controls, t.model);
      blink::Phases phases;
      phases.set_page(page, cursor);
      ASSERT_TRUE(phases.any());
      emulator.play(writer.update(nullptr, phases.page(true)));
      if (cursor) emulator.play(writer.move_cursor(cursor->row, cursor->col, phases.page(true)));
      Page sent = phases.page(true);
      auto expect_shows = [&](const Page& want, const char* when) {
        EXPECT_EQ(emulator.problems(), std::vector<std::string>{}) << when;
        int wrong = 0;
        for (int r = 0; r < kRows; ++r) {
          for (int c = 0; c < kCols; ++c) {
            if (shows(emulator.at(r, c), expected(want[r][c], t.model))) continue;
            if (++wrong <= 3) ADD_FAILURE() << when << ": row " << r + 1 << " col " << c + 1;
          }
        }
        EXPECT_EQ(wrong, 0) << when;
        if (cursor) {
          EXPECT_EQ(emulator.row(), cursor->row - 1) << when;
          EXPECT_EQ(emulator.col(), cursor->col - 1) << when;
        }
      };
      std::array<std::string, 10> sent_at;  // the bytes of each step
      for (int step = 1; step <= 9; ++step) {
        const bool text_shown = step % 2 == 0;
        if (step == 5) writer.forget();  // someone else wrote to the terminal
        sent_at[step] = phases.bytes(writer, text_shown);
        emulator.play(sent_at[step]);
        phases.show(sent, text_shown);
        EXPECT_EQ(sent, phases.page(text_shown)) << step;
        expect_shows(sent, text_shown ? "text shown" : "text hidden");
        EXPECT_EQ(sent_at[step].find("\x1b[5m"), std::string::npos) << step;  // never the blink attribute
      }
      // Settled after a change or two, the same again after the forget.
      EXPECT_EQ(sent_at[8], sent_at[4]);
      EXPECT_EQ(sent_at[9], sent_at[3]);
      // Text hidden now. The next screen, from what the terminal shows.
      phases.set_page(next, cursor);
      emulator.play(writer.update(&sent, phases.page(true)));
      if (cursor) emulator.play(writer.move_cursor(cursor->row, cursor->col, phases.page(true)));
      expect_shows(phases.page(true), "next screen");
      sent = phases.page(true);
      for (const bool text_shown : {false, true, false}) {
        emulator.play(phases.bytes(writer, text_shown));
        phases.show(sent, text_shown);
        expect_shows(phases.page(text_shown), "next screen blinking");
      }
    }
  }
  // What a settled phase costs on xterm with the cursor shown: a move to
  // the label, its cells (the gap to the next blinking cell rewritten or
  // stepped over, the colours where they change) and the move back; no
  // attributes reset.
  ScreenWriter writer(xterm_256color(), ColourModel::sixteen);
  blink::Phases phases;
  Page label{};
  for (int c = 2; c < 7; ++c) label[7][c] = Cell{static_cast<std::uint8_t>("BLINK"[c - 2]), 0x9F};
  phases.set_page(label, blink::Phases::Cursor{25, 71});
  writer.update(nullptr, phases.page(true));
  writer.move_cursor(25, 71, phases.page(true));
  // The first change sets the label's colours (the full screen ended in others).
  EXPECT_EQ(phases.bytes(writer, false), "\x1b[8;3H\x1b[97m\x1b[44m     \x1b[25;71H");
  for (int step = 1; step < 5; ++step) {
    const bool text_shown = step % 2 == 1;
    EXPECT_EQ(phases.bytes(writer, text_shown),
              std::string("\x1b[8;3H") + (text_shown ? "BLINK" : "     ") + "\x1b[25;71H")
        << step;
  }
}

}  // namespace
}  // namespace velmar::platform
