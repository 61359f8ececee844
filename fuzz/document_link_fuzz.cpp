// Fuzzes the link finder: any text gives names that are what stands between
// a "[" and the end of the extension at the reported position.
#include <cstdint>
#include <string>

#include "fuzz_checks.h"
#include "text/document_link.h"

namespace {

using velmar::fuzz::check;

std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// A name found for the point at `position` is the upper-case text from just
// after a "[" 2-9 characters before the point through the extension.
void check_name(const std::string& u, const std::string& name, int position) {
  if (name.empty()) return;
  check(position >= 2 && name.size() >= 5 && name.size() <= 12);
  const std::size_t dot = static_cast<std::size_t>(position) - 1;
  const std::size_t start = dot + 4 - name.size();
  check(start >= 1 && u[start - 1] == '[');
  check(u.compare(start, name.size(), name) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string u = upper(text);
  const velmar::text::DocumentLinks l = velmar::text::scan_links(text);

  // The reported extension with its "]" lies inside the text.
  for (int position : {l.document_position, l.graphic_position}) {
    check(position >= 0);
    if (position > 0) check(static_cast<std::size_t>(position) + 4 <= size);
  }
  if (l.document_position > 0) {
    const std::string ext = u.substr(l.document_position - 1, 5);
    check(ext == ".TXT]" || ext == ".DOC]");
  } else {
    check(l.document.empty());
  }
  if (l.graphic_position > 0) {
    check(u.compare(l.graphic_position - 1, 5, ".BMP]") == 0);
  } else {
    check(l.graphic.empty());
  }
  check_name(u, l.document, l.document_position);
  check_name(u, l.graphic, l.graphic_position);

  std::string io = text, graphic;
  int graphic_position = -1, document_position = -1;
  velmar::text::find_document_link(io, graphic, graphic_position, document_position);
  check(io == l.document && graphic == l.graphic);
  check(graphic_position == l.graphic_position && document_position == l.document_position);
  return 0;
}
