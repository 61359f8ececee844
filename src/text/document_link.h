// The link syntax of question texts and document lines: "[NAME.TXT]" or
// "[NAME.DOC]" names a reading document, "[NAME.BMP]" a picture. The name has
// 1 to 8 characters of any kind; case does not matter.
#pragma once

#include <string>
#include <string_view>

namespace velmar::text {

struct DocumentLinks {
  std::string document;  // e.g. "CHAP1.TXT"; empty without a well-formed document link
  std::string graphic;   // e.g. "MAP.BMP"; empty without a well-formed graphic link
  // Positions (from 1) of the "." of ".TXT]"/".DOC]" and of ".BMP]"; 0 when
  // the extension does not occur, reported even when the name is malformed.
  int document_position = 0;
  int graphic_position = 0;
};

// Only the first occurrence of each extension counts. A text holding both a
// ".TXT]" and a ".DOC]" link takes the one that comes first.
DocumentLinks scan_links(std::string_view text);

// The quiz run's form: text in, the document name out (upper case, with its
// extension); graphic out. Nothing is removed from the question text itself
// (the caller passes a copy when it still needs it).
void find_document_link(std::string& text, std::string& graphic, int& graphic_position,
                        int& document_position);

}  // namespace velmar::text
