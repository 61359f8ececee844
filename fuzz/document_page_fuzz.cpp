// Fuzzes the links of a document page's line: any line ends its search, the
// links keep their numbering within the page's twelve, each label starts
// on the line, and the printed line keeps the line's length.
#include <cstdint>
#include <string>

#include "fuzz_checks.h"
#include "text/document_page.h"

using velmar::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte: the links the page holds already (0-12).
  const int before = data[0] % 13;
  const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
  constexpr int kFirstCol = 21;
  const velmar::text::MarkedLine marked = velmar::text::mark_page_line(line, 9, kFirstCol, before);

  check(marked.text.size() == line.size());
  check(before + static_cast<int>(marked.links.size()) <= velmar::text::kMaxPageLinks);
  if (marked.too_many) check(before + static_cast<int>(marked.links.size()) == velmar::text::kMaxPageLinks);
  int number = before;
  for (const velmar::text::PageLink& link : marked.links) {
    check(link.number == ++number);
    check(link.row == 9);
    check(link.col >= kFirstCol && link.col < kFirstCol + static_cast<int>(line.size()));
    check(!link.target.empty() && link.target.find('*') == std::string::npos);
    const std::string ext = link.target.size() >= 4 ? link.target.substr(link.target.size() - 4) : "";
    check(link.graphic ? ext == ".BMP" : (ext == ".TXT" || ext == ".DOC"));
    check(velmar::text::page_link_label(link).size() == 14);
  }
  return 0;
}
