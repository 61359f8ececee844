// Taking the links of a document page's lines.
#include "text/document_page.h"

#include <algorithm>

#include "platform/codepage/ascii.h"
#include "text/document_link.h"

namespace velmar::text {

namespace {

// Pulls links out of a page line one at a time, leftmost first, and builds their labels. Each pass
// searches an upper-case working copy, records the link, then overwrites it in both copies, so the
// loop ends once no well-formed link is found.
constexpr std::string_view kOverwrite = "F. = GRAPHIC";

// Characters q-8 .. q+3 (from 1) of `text` replaced, as far as they lie in it.
void overwrite_link(std::string& text, int q) {
  for (int i = 0; i < static_cast<int>(kOverwrite.size()); ++i) {
    const int at = q - 8 + i;  // from 1
    // With q = 5, as in "[MAP.BMP]", the first four characters fall before the line and are
    // skipped.
    if (at >= 1 && at <= static_cast<int>(text.size()))
      text[static_cast<std::size_t>(at - 1)] = kOverwrite[i];
  }
}

std::string without_stars(std::string name) {
  std::erase(name, '*');
  return name;
}

}  // namespace

MarkedLine mark_page_line(std::string_view line, int row, int first_col, int links_before) {
  MarkedLine marked;
  marked.text = std::string(line);
  std::string upper = platform::upper_case(line);
  for (;;) {
    // The search replaces its text argument with the name found, so it gets a copy.
    std::string document = upper;
    std::string graphic;
    int graphic_at = 0, document_at = 0;
    find_document_link(document, graphic, graphic_at, document_at);
    const bool has_document = !document.empty(), has_graphic = !graphic.empty();
    if (!has_document && !has_graphic) break;
    // Tested only after another link is found, so exactly 12 links do not set too_many.
    if (links_before + static_cast<int>(marked.links.size()) >= kMaxPageLinks) {
      marked.too_many = true;
      break;
    }
    // A malformed link reports a position but no name, so positions are compared only when both
    // names exist.
    const bool take_graphic = has_graphic && (!has_document || graphic_at < document_at);
    const int q = take_graphic ? graphic_at : document_at;
    PageLink link;
    link.number = links_before + static_cast<int>(marked.links.size()) + 1;
    link.col = first_col + std::max(q - 9, 1) - 1;
    link.row = row;
    link.dot = q;
    link.graphic = take_graphic;
    link.target = without_stars(take_graphic ? graphic : document);
    marked.links.push_back(std::move(link));
    // The taken link's extension is gone, so the next search finds the next.
    overwrite_link(upper, q);
    overwrite_link(marked.text, q);
  }
  return marked;
}

std::string page_link_label(const PageLink& link) {
  std::string number = std::to_string(link.number);
  // Padding keeps labels 14 characters long: "[F3 =DOCUMENT]", "[F12= GRAPHIC]".
  number.resize(2, ' ');
  return "[F" + number + (link.graphic ? "= GRAPHIC]" : "=DOCUMENT]");
}

}  // namespace velmar::text
