// The links of a document page: each line of the page is searched for
// document and graphic links, each link found gets the next number (1-12)
// and its text is overwritten, so that the next search of the line finds the
// next link; the caller prints the line and then each link's label.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmar::text {

inline constexpr int kMaxPageLinks = 12;
inline constexpr std::string_view kTooManyLinks =
    "-----> TOO MANY LINKS ON ONE PAGE!!!!  MAXIMUM = 12 <-----";

struct PageLink {
  int number = 0;  // 1-12: the function key that follows it
  int col = 0;     // screen column of its label
  int row = 0;     // screen row
  int dot = 0;     // position of the link's "." in its line, from 1
  bool graphic = false;
  std::string target;  // "CELL.TXT" / "CELL.BMP" as linked, upper case, without "*"
};

// One line of a page after its links were taken.
struct MarkedLine {
  std::string text;             // the line with each link's text overwritten
  std::vector<PageLink> links;  // the links found on it, numbered on from links_before
  bool too_many = false;        // a 13th link of the page stands on this line
};

// Takes the links of `line` (printed from screen column first_col on screen
// row `row`), the page holding links_before links already. Of a document
// and a graphic link the one further left is taken first. With q the
// position of the link's "." in the line, characters q-8 to q+3 are
// overwritten with "F. = GRAPHIC", and the label starts at character q-9
// (never left of the line's first character). On a 13th link the search
// stops with too_many set; the links up to it are kept.
MarkedLine mark_page_line(std::string_view line, int row, int first_col, int links_before);

// "[F" + the number left-justified in two characters + "=DOCUMENT]" or
// "= GRAPHIC]".
std::string page_link_label(const PageLink& link);

}  // namespace velmar::text
