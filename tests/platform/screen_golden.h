// Whole-screen comparisons for the tests: a screen's 25 x 80 text against a
// screen drawn in the test as a raw string literal, and its colours against a
// map of one character per cell from a legend the test gives. On failure the
// message shows each row that differs, expected above actual, with a marker
// line under the differing columns, and then the whole actual screen, ready
// to paste as the literal.
//
//   EXPECT_SCREEN(console, R"(
//   ╔══════╗
//   ║ Hello║
//   ╚══════╝)");
//   const Legend colours{{'w', 15, 1}, {'.', 7, 0}};
//   EXPECT_COLOURS(console, colours, R"(
//   wwwwwwww
//   w......w)");
//
// Text: one line per row; a newline right after R"( is dropped, trailing
// blanks of a line and missing rows at the end stand for blanks, so every
// cell of the screen is compared. Colours: a blank (or a row left out) means
// "any colour here", so a map draws only the cells whose colours matter.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage/cp437.h"
#include "platform/console.h"

namespace velmar::platform::testing {

// One key of a colour map: the character drawn and the colours it stands for
// (foreground 0-31, 16-31 blinking; background 0-7).
struct Colour {
  char key;
  int fg;
  int bg;
};
using Legend = std::vector<Colour>;

namespace golden_detail {

inline const Page& page_of(const Console& console) { return console.visible(); }
inline const Page& page_of(const Page& page) { return page; }

// The drawn lines of a literal: the newline that opens it dropped.
inline std::vector<std::string_view> drawn_lines(std::string_view drawn) {
  if (!drawn.empty() && drawn.front() == '\n') drawn.remove_prefix(1);
  std::vector<std::string_view> lines;
  while (true) {
    const std::size_t end = drawn.find('\n');
    lines.push_back(drawn.substr(0, end));
    if (end == std::string_view::npos) break;
    drawn.remove_prefix(end + 1);
  }
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();  // a closing newline
  return lines;
}

// The code points of a UTF-8 line ('?' for a broken character).
inline std::u32string code_points(std::string_view line) {
  std::u32string out;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t length = 1;
    const auto point = cp437::decode_utf8(line, i, length);
    out += point ? *point : U'?';
    i += length;
  }
  return out;
}

inline std::string utf8(std::u32string_view points) {
  std::string out;
  for (const char32_t point : points) cp437::append_utf8(out, point);
  return out;
}

// A row of a page as the code points shown, 80 of them.
inline std::u32string row_points(const Page& page, int row) {
  std::u32string out;
  for (const Cell& cell : page[static_cast<std::size_t>(row)]) out += cp437::to_unicode(cell.ch);
  return out;
}

// "row  7 expected |...|" / "         actual |...|" / the marker line.
inline void add_row_diff(std::string& out, int row, std::u32string_view expected, std::u32string_view actual,
                         std::u32string_view marks) {
  std::string number = std::to_string(row);
  number.insert(0, 2 - std::min<std::size_t>(2, number.size()), ' ');
  out += "row " + number + " expected |" + utf8(expected) + "|\n";
  out += "         actual |" + utf8(actual) + "|\n";
  std::u32string marker(marks);
  while (!marker.empty() && marker.back() == U' ') marker.pop_back();
  out += "                 " + utf8(marker) + "\n";
}

// The whole page as a literal to paste, trailing blanks trimmed.
inline std::string drawn_page(const Page& page) {
  std::string out;
  for (int row = 0; row < kRows; ++row) {
    std::u32string line = row_points(page, row);
    while (!line.empty() && line.back() == U' ') line.pop_back();
    out += utf8(line) + "\n";
  }
  return out;
}

inline std::string colour_text(std::uint8_t attr) {
  const int fg = (attr & 15) | ((attr & 0x80) >> 3);
  const int bg = (attr >> 4) & 7;
  return std::to_string(fg) + " on " + std::to_string(bg);
}

}  // namespace golden_detail

// Predicate-formatter: the screen (a Console's visible page or a stored Page)
// shows exactly the drawn text.
template <typename Screen>
::testing::AssertionResult ScreenIs(const char* screen_expr, const char* /*drawn_expr*/, const Screen& screen,
                                    std::string_view drawn) {
  using namespace golden_detail;
  const Page& page = page_of(screen);
  const std::vector<std::string_view> lines = drawn_lines(drawn);
  if (lines.size() > static_cast<std::size_t>(kRows)) {
    return ::testing::AssertionFailure()
           << "the drawn screen has " << lines.size() << " lines, more than " << kRows;
  }
  std::string diff;
  int rows_differing = 0;
  for (int row = 0; row < kRows; ++row) {
    std::u32string expected =
        row < static_cast<int>(lines.size()) ? code_points(lines[static_cast<std::size_t>(row)]) : U"";
    if (expected.size() > static_cast<std::size_t>(kCols)) {
      return ::testing::AssertionFailure() << "row " << row + 1 << " of the drawn screen has "
                                           << expected.size() << " columns, more than " << kCols;
    }
    expected.resize(kCols, U' ');
    const std::u32string actual = row_points(page, row);
    if (expected == actual) continue;
    std::u32string marks(kCols, U' ');
    for (std::size_t col = 0; col < marks.size(); ++col) {
      if (expected[col] != actual[col]) marks[col] = U'^';
    }
    add_row_diff(diff, row + 1, expected, actual, marks);
    ++rows_differing;
  }
  if (rows_differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << screen_expr << " differs from the drawn screen in " << rows_differing
         << (rows_differing == 1 ? " row:\n" : " rows:\n") << diff << "The whole screen:\n"
         << drawn_page(page);
}

// Predicate-formatter: every cell the map draws has the colours its key
// stands for in the legend; a blank cell of the map may have any colours.
template <typename Screen>
::testing::AssertionResult ColoursAre(const char* screen_expr, const char* /*legend_expr*/,
                                      const char* /*map_expr*/, const Screen& screen, const Legend& legend,
                                      std::string_view map) {
  using namespace golden_detail;
  const Page& page = page_of(screen);
  const std::vector<std::string_view> lines = drawn_lines(map);
  if (lines.size() > static_cast<std::size_t>(kRows)) {
    return ::testing::AssertionFailure()
           << "the colour map has " << lines.size() << " lines, more than " << kRows;
  }
  const auto attr_of = [&](char key) -> int {
    for (const Colour& colour : legend) {
      if (colour.key == key) return make_attr(colour.fg, colour.bg);
    }
    return -1;
  };
  // An actual attribute drawn with the legend's key for it, '?' when it has none.
  const auto key_of = [&](std::uint8_t attr) {
    for (const Colour& colour : legend) {
      if (make_attr(colour.fg, colour.bg) == attr) return static_cast<char32_t>(colour.key);
    }
    return U'?';
  };
  std::string diff;
  std::string cells;
  int rows_differing = 0;
  for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
    const std::string_view line = lines[static_cast<std::size_t>(row)];
    if (line.size() > static_cast<std::size_t>(kCols)) {
      return ::testing::AssertionFailure() << "row " << row + 1 << " of the colour map has " << line.size()
                                           << " columns, more than " << kCols;
    }
    std::u32string expected(kCols, U' ');
    std::u32string actual(kCols, U' ');
    std::u32string marks(kCols, U' ');
    bool differs = false;
    for (std::size_t col = 0; col < line.size(); ++col) {
      if (line[col] == ' ') continue;
      const int want = attr_of(line[col]);
      if (want < 0) {
        return ::testing::AssertionFailure()
               << "the colour map's key '" << line[col] << "' (row " << row + 1 << ") is not in the legend";
      }
      const std::uint8_t got = page[static_cast<std::size_t>(row)][col].attr;
      expected[col] = static_cast<char32_t>(line[col]);
      actual[col] = key_of(got);
      if (got == want) continue;
      marks[col] = U'^';
      differs = true;
      cells += "  row " + std::to_string(row + 1) + " col " + std::to_string(col + 1) + ": expected " +
               colour_text(static_cast<std::uint8_t>(want)) + ", is " + colour_text(got) + "\n";
    }
    if (!differs) continue;
    add_row_diff(diff, row + 1, expected, actual, marks);
    ++rows_differing;
  }
  if (rows_differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << screen_expr << " differs from the colour map in " << rows_differing
         << (rows_differing == 1 ? " row" : " rows") << " ('?': colours not in the legend):\n"
         << diff << "The cells:\n"
         << cells;
}

// Covers the active page in dots, grey on cyan: under a window, a
// whole-screen comparison then shows what the window covers and where its
// shadow blanks the page.
inline void fill_with_dots(Console& con) {
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) con.put_cell(row, col, 0xFA, make_attr(7, 3));
}

}  // namespace velmar::platform::testing

// The screen (a Console or a Page) shows the drawn text, every cell of it.
#define EXPECT_SCREEN(screen, drawn) EXPECT_PRED_FORMAT2(::velmar::platform::testing::ScreenIs, screen, drawn)
#define ASSERT_SCREEN(screen, drawn) ASSERT_PRED_FORMAT2(::velmar::platform::testing::ScreenIs, screen, drawn)
// The screen has the colours the map draws, in the keys of the legend.
#define EXPECT_COLOURS(screen, legend, map) \
  EXPECT_PRED_FORMAT3(::velmar::platform::testing::ColoursAre, screen, legend, map)
