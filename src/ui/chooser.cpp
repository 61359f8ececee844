// The arrow-key chooser: sorted names in up to eight columns of sixteen and
// a highlight bar moved with the arrow keys. The screen is drawn once; a
// move of the bar redraws only the cell it leaves and the cell it enters.
#include "ui/chooser.h"

#include <algorithm>
#include <cmath>

#include "platform/codepage/cp437.h"
#include "text/field_editor.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::ui {

namespace {

constexpr int kNameWidth = 8;
constexpr int kRowsPerColumn = 16;
constexpr int kColumns = 8;
// The layout holds 128 names; a longer list shows and offers only its first
// 128 (the rest stay in the caller's array, unshown).
constexpr int kShownNames = kRowsPerColumn * kColumns;
constexpr int kFirstRow = 8, kLastRow = 23, kFirstColumn = 3, kColumnStep = 9;
constexpr int kMoreRow = 24;                     // the bottom line of the list's frame
constexpr int kEnter = 13, kEsc = 27, kTab = 9;  // the field editor's key codes

const char* kind_word(ListKind kind) { return kind == ListKind::course ? "course" : "file"; }

bool is_blank(const std::string& name) { return name.find_first_not_of(' ') == std::string::npos; }

// Gap of the next pass: the rounded value of gap / 2 - 0.1.
int next_gap(double gap) { return static_cast<int>(std::lround(gap / 2.0 - 0.1)); }

}  // namespace

void sort_name_list(std::vector<std::string>& names, int& count) {
  count = std::clamp(count, 0, static_cast<int>(names.size()));
  if (count >= 2) {
    // Gap-halving exchange sort. The first gap follows the same rounding
    // rule from (count - 1); it is at least 1 so that two names are sorted
    // too (the rule alone gives 0 for them).
    int gap = std::max(1, static_cast<int>(std::lround((count - 1) / 2.0 - 0.1)));
    for (;;) {
      bool exchanged;
      do {
        exchanged = false;
        for (int i = 0; i + gap < count; ++i) {
          if (names[static_cast<std::size_t>(i) + static_cast<std::size_t>(gap)] <
              names[static_cast<std::size_t>(i)]) {
            std::swap(names[static_cast<std::size_t>(i)],
                      names[static_cast<std::size_t>(i) + static_cast<std::size_t>(gap)]);
            exchanged = true;
          }
        }
      } while (exchanged);
      if (gap == 1) break;
      gap = std::max(1, next_gap(gap));
    }
  }
  // Blank names sort first; every one of them is dropped, and the later
  // entries move down over them.
  const auto first = names.begin();
  const auto last = first + count;
  const auto kept_end = std::stable_partition(first, last, [](const std::string& n) { return !is_blank(n); });
  const int dropped = static_cast<int>(last - kept_end);
  if (dropped > 0) {
    std::rotate(kept_end, last, names.end());
    std::fill(names.end() - dropped, names.end(), std::string());
    count -= dropped;
  }
}

std::optional<std::string> choose_from_list(platform::Console& con, platform::Keyboard& keys,
                                            platform::ColourDisplay colour_display,
                                            std::vector<std::string>& names, ListKind kind,
                                            const ListedNames& listed) {
  int count = static_cast<int>(names.size());
  const int total = std::max(listed.total, count);
  sort_name_list(names, count);
  const int shown = std::min(count, kShownNames);

  set_screen_colours(con, colour_display, 0, 7);
  con.set_border(0);
  con.clear();

  // Heading.
  draw_framed_window(con, colour_display, {.row = 1, .col = 5, .width = 70, .height = 5}, 4);
  const std::string line =
      std::string("Use arrow keys to choose ") + kind_word(kind) + ", then press [ENTER].";
  con.print_at(2, 40 - static_cast<int>(line.size()) / 2, line);
  con.print_at(4, 30, "Press [ESC] to go back.");

  // The list.
  draw_framed_window(con, colour_display, {.row = 7, .col = 1, .width = 79, .height = 18}, 1);
  for (int i = 0; i < shown; ++i) {
    auto& name = names[static_cast<std::size_t>(i)];
    if (name.size() > kNameWidth) name.resize(kNameWidth);
    con.print_at(kFirstRow + i % kRowsPerColumn, kFirstColumn + kColumnStep * (i / kRowsPerColumn), name);
  }
  if (total > kShownNames) {
    const std::string more = " Only the first " + std::to_string(kShownNames) + " of " +
                             std::to_string(total) + " " + listed.plural + " are listed. ";
    con.print_at(kMoreRow, 40 - static_cast<int>(more.size()) / 2, more);
  }

  // The highlight bar is a read-only field whose four arrows all leave it.
  text::FieldParams params = text::one_row_field(kNameWidth, 15, 3);
  params.editable = false;
  std::string result;
  const int& key = params.key_code;  // the key that ended the last step
  text::edit_field(con, keys, text::FieldAction::bar_keys, {}, result, params);

  int x = kFirstColumn, y = kFirstRow;
  for (;;) {
    const int i = ((x - kFirstColumn) / kColumnStep) * kRowsPerColumn + (y - kFirstRow);
    // With no names at all the bar stands on an empty cell.
    result = i < shown ? names[static_cast<std::size_t>(i)] : std::string();
    const text::FieldOptions bar{.place = {.row = y, .col = x}, .colour_display = colour_display};
    do {
      text::edit_field(con, keys, text::FieldAction::edit, bar, result, params);
    } while (params.vertical_result == 0 && params.horizontal_result == 0 && key != kEsc && key != kTab);
    text::edit_field(con, keys, text::FieldAction::end, bar, result, params);

    if (key == kEnter) return result;
    if (key == kEsc) return std::nullopt;
    if (params.vertical_result == -1 && i > 0) {
      if (--y < kFirstRow) {
        y = kLastRow;
        x -= kColumnStep;
      }
    } else if (params.vertical_result == 1 && i < shown - 1) {
      if (++y > kLastRow) {
        y = kFirstRow;
        x += kColumnStep;
      }
    } else if (params.horizontal_result == -1 && i >= kRowsPerColumn) {
      x -= kColumnStep;
    } else if (params.horizontal_result == 1 && i + kRowsPerColumn < shown) {
      x += kColumnStep;
    }
  }
}

}  // namespace velmar::ui
