// Drawing the document viewer.
#include "ui/document_viewer_screen.h"

#include <array>
#include <string_view>

#include "platform/box.h"
#include "platform/codepage/cp437.h"
#include "ui/screen_colours.h"
#include "ui/windows.h"

namespace velmar::ui {

namespace {

// Text starts at column 21, so 59 characters end at column 79 and leave column 80 to the scroll
// bar.
constexpr int kLineWidth = 59;

// One entry for each of the 19 page rows. draw_viewer_frame cuts entries to 16 characters, the
// space between the panel's side borders.
constexpr std::array<std::string_view, 19> kPanel = {
    "Read this text",
    "before answering",
    "the following",
    "questions.",
    "",
    "You may",
    "return to this",
    "document while",
    "answering the",
    "questions by",
    "pressing [F4].",
    "",
    "Use these keys",
    "to view the text",
    "[PG UP]  [HOME]",
    "[PG DN]   [END]",
    "   [Arrows]",
    "Press [ESC] to",
    "clear document.",
};

// Seven entries fill the seven rows inside the box of draw_clear_prompt; another entry would
// overwrite its bottom border.
constexpr std::array<std::string_view, 7> kClearPrompt = {
    "   ARE YOU SURE?",     "Once you clear this",  "document you may not", "   view it again.", "",
    "1. Answer questions.", "2. Back to document.",
};

// Cuts or pads text to exactly width characters, so that printing it also wipes what stood in the
// rest of the field.
std::string field(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

void text_colours(platform::Console& con, platform::ColourDisplay colour_display) {
  set_colours(con, colour_display, 11, 1, 7, 0);
}

void label_colours(platform::Console& con, platform::ColourDisplay colour_display) {
  set_colours(con, colour_display, 15, 5, 0, 7);
}

// Each byte as a cell of its own, so that document bytes which move the
// cursor when printed (28-31) are shown as characters too.
void put_text(platform::Console& con, int row, int col, std::string_view text) {
  // Text running past the last screen column is dropped, not wrapped to the next row.
  for (std::size_t i = 0; i < text.size() && col + static_cast<int>(i) <= platform::kCols; ++i)
    con.put_cell(row, col + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), con.attr());
}

// The double frame on box's edge with the cells inside it blanked, all in
// the current colours.
void draw_blank_box(platform::Console& con, platform::Box box) {
  draw_double_box(con, box);
  const platform::Box inside = box.inside();
  const std::string blanks(static_cast<std::size_t>(inside.width), ' ');
  for (int r = inside.row; r <= inside.bottom(); ++r) con.print_at(r, inside.col, blanks);
}

}  // namespace

// Draws the three areas one after another, each in its own colours, and leaves the text colours
// set.
void draw_viewer_frame(platform::Console& con, platform::ColourDisplay colour_display, int level) {
  con.reset_print_region();
  label_colours(con, colour_display);
  draw_blank_box(con, {.row = 1, .col = 1, .width = 80, .height = 3});
  con.print_at(2, 34, "Document viewer");
  if (level > 0) {
    std::string number = std::to_string(level);
    // A one-digit level gets a leading blank, so the label takes columns 55-77 for level 3 as for
    // level 12.
    if (number.size() < 2) number.insert(0, " ");
    con.print_at(3, 55, "╡"_cp + "Sub document level " + number + "╞"_cp);
  }

  set_colours(con, colour_display, 0, 3, 0, 7);
  draw_double_box(con, {.row = 4, .col = 1, .width = 18, .height = 21});
  for (std::size_t i = 0; i < kPanel.size(); ++i)
    con.print_at(kDocumentFirstRow + static_cast<int>(i), 2, field(kPanel[i], 16));

  text_colours(con, colour_display);
  draw_blank_box(con, {.row = 4, .col = 19, .width = 62, .height = 21});
}

void draw_panel_not(platform::Console& con, platform::ColourDisplay colour_display, bool blinking) {
  // Black on (light) cyan: the panel's background has only the eight dark
  // colours, so the steady form reads as black on the panel's cyan.
  if (blinking) {
    set_colours(con, colour_display, 16, 3, 16, 7);
  } else {
    set_colours(con, colour_display, 0, 11, 0, 7);
  }
  // Fills the gap after "You may" in the panel, which ends at column 8 of this row, so the
  // sentence reads "You may NOT return to this document".
  con.print_at(10, 10, "NOT");
}

// Scales top to the bar's rows: with 101 lines, top 50 gives 19 * 50 / 100 + 1 = 10. Top 100 would
// give 20, hence the cap at 19. The early return also keeps the division from meeting a zero
// divisor, and the long long product cannot overflow for large documents.
int scroll_bar_gap(int top, int line_count) {
  if (line_count <= 1 || top <= 0) return 1;
  const long long gap = 19LL * top / (line_count - 1) + 1;
  return gap > kDocumentPageRows ? kDocumentPageRows : static_cast<int>(gap);
}

// Works down the page row by row, drawing each line's text and then its link labels, and collects
// the links as it goes. Rows without a line are drawn as blanks, which clears the previous page.
std::vector<text::PageLink> draw_document_page(platform::Console& con, platform::ColourDisplay colour_display,
                                               const std::vector<std::string>& lines, int top,
                                               int line_count) {
  con.reset_print_region();
  std::vector<text::PageLink> links;
  bool stopped = false;
  for (int r = 1; r <= kDocumentPageRows; ++r) {
    const int row = kDocumentFirstRow + r - 1;
    text_colours(con, colour_display);
    const std::string line =
        r <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(r - 1)] : "";
    // Once a line had too many links, the rows below it are only blanked and add no links.
    if (stopped) {
      put_text(con, row, kDocumentTextColumn, field("", kLineWidth));
      continue;
    }
    // The number of links collected so far goes in with each line, so that the count runs on over
    // the whole page. The line is padded first, so a short one also covers its full row.
    text::MarkedLine marked = text::mark_page_line(field(line, kLineWidth), row, kDocumentTextColumn,
                                                   static_cast<int>(links.size()));
    if (marked.too_many) {
      // The line of the 13th link gives way to the message; its links go
      // with it, so that every key left has its label on the screen.
      put_text(con, row, kDocumentTextColumn, field(text::kTooManyLinks, kLineWidth));
      con.beep();
      con.beep();
      stopped = true;
      continue;
    }
    put_text(con, row, kDocumentTextColumn, marked.text);
    // Labels go on after the text because they overwrite cells of it.
    label_colours(con, colour_display);
    for (text::PageLink& link : marked.links) {
      put_text(con, row, link.col, text::page_link_label(link));
      links.push_back(std::move(link));
    }
  }

  text_colours(con, colour_display);
  const int gap = scroll_bar_gap(top, line_count);
  // All 19 rows are redrawn, so the gap of the previous position is filled again.
  for (int r = 1; r <= kDocumentPageRows; ++r)
    con.print_at(kDocumentFirstRow + r - 1, 80, r == gap ? " " : "▒"_cp);
  return links;
}

void draw_clear_prompt(platform::Console& con, platform::ColourDisplay colour_display) {
  con.reset_print_region();
  set_colours(con, colour_display, 15, 4, 0, 7);
  draw_blank_box(con, {.row = 10, .col = 36, .width = 27, .height = 9});
  for (std::size_t i = 0; i < kClearPrompt.size(); ++i)
    con.print_at(11 + static_cast<int>(i), 40, kClearPrompt[i]);
  con.beep();
}

}  // namespace velmar::ui
