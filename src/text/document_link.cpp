// Finding the document and graphic links of a text.
#include "text/document_link.h"

#include <algorithm>

#include "platform/codepage/ascii.h"

namespace velmar::text {

namespace {

// The name between the "[" and the end of the extension, for the "." at
// 0-based index `dot`: the bracket must stand 2 to 9 characters before the
// point, so that the name has 1 to 8 characters.
std::string linked_name(const std::string& u, std::size_t dot) {
  if (dot < 2) return {};
  const std::size_t lowest = dot >= 9 ? dot - 9 : 0;
  for (std::size_t b = dot - 2;; --b) {
    if (u[b] == '[') return u.substr(b + 1, dot - b + 3);
    if (b == lowest) return {};
  }
}

}  // namespace

DocumentLinks scan_links(std::string_view text) {
  const std::string u = platform::upper_case(text);
  DocumentLinks links;

  const std::size_t txt = u.find(".TXT]");
  const std::size_t doc = u.find(".DOC]");
  const std::size_t dot = std::min(txt, doc);  // npos when neither occurs
  if (dot != std::string::npos) {
    links.document_position = static_cast<int>(dot) + 1;
    links.document = linked_name(u, dot);
  }

  const std::size_t bmp = u.find(".BMP]");
  if (bmp != std::string::npos) {
    links.graphic_position = static_cast<int>(bmp) + 1;
    links.graphic = linked_name(u, bmp);
  }
  return links;
}

void find_document_link(std::string& text, std::string& graphic, int& graphic_position,
                        int& document_position) {
  DocumentLinks links = scan_links(text);
  text = std::move(links.document);
  graphic = std::move(links.graphic);
  graphic_position = links.graphic_position;
  document_position = links.document_position;
}

}  // namespace velmar::text
