// The document viewer's screen: the title bar (rows 1-3), the key panel on
// the left (columns 1-18 of rows 4-24), the text area (columns 19-80 of
// rows 4-24) with a page of 19 lines and its scroll bar in column 80, and
// the "ARE YOU SURE?" box of a document that cannot be shown again.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "text/document_page.h"

namespace velmar::ui {

inline constexpr int kDocumentPageRows = 19;  // screen rows 5-23
inline constexpr int kDocumentFirstRow = 5;
inline constexpr int kDocumentTextColumn = 21;

// Title bar, panel and the empty text area. level 0: the question's
// document; 1-20: one opened from a link ("Sub document level ##").
void draw_viewer_frame(platform::Console& con, platform::ColourDisplay colour_display, int level);

// "NOT" in the panel (row 10, column 10), blinking or steady.
void draw_panel_not(platform::Console& con, platform::ColourDisplay colour_display, bool blinking);

// The 19 lines of the page (lines[i] for row i + 1, blank when missing) with
// their links numbered and labelled, and the scroll bar for `top` of
// `line_count` lines. A 13th link stops the page with kTooManyLinks on its
// row and two beeps. Returns the page's links.
std::vector<text::PageLink> draw_document_page(platform::Console& con, platform::ColourDisplay colour_display,
                                               const std::vector<std::string>& lines, int top,
                                               int line_count);

// The row of the bar (1-19) left blank for `top` of `line_count` lines: the
// first row when there is nothing to scroll.
int scroll_bar_gap(int top, int line_count);

// The box asking whether a document that cannot be shown again is cleared,
// with a beep.
void draw_clear_prompt(platform::Console& con, platform::ColourDisplay colour_display);

}  // namespace velmar::ui
