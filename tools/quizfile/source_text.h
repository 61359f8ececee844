// Texts from instructors' files: UTF-8 in, code page 437 out, with problems
// reported by file and line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace velmar::tools {

// The offset of each line's first character in `text`: line 1 at [0], line
// n + 1 after the n-th line break. A final line break starts a last, empty
// line.
std::vector<std::size_t> line_starts_of(std::string_view text);

// "FILE:LINE: message" (or "FILE: message" when line is 0).
std::string located(std::string_view file, int line, std::string_view message);

// The UTF-8 text as code page 437 bytes; first_line is the line of the
// text's first character in the file. A character the code page lacks is
// written as its closest letter(s) (ã as a, œ as oe) with a note naming the
// line and both characters added to `replaced`; without `replaced` it is an
// error naming it and its line. Invalid UTF-8 is always an error.
platform::Result<std::string> to_code_page(std::string_view utf8, std::string_view file, int first_line,
                                           std::vector<std::string>* replaced = nullptr);

// Lines of a reading document, at most 59 characters each (code page 437).
// Tabs become blanks up to the next multiple of 8 and trailing blanks go.
// With wrap, a longer line is broken at its last blank that fits (a word
// longer than the line is cut); without wrap it is an error naming the line.
// A final line break does not start another line, and an empty text has no
// lines (a text of one line break is one empty line).
inline constexpr std::size_t kDocumentLineWidth = 59;
// first_line is the file line of the text's first line.
// Characters the code page lacks are treated as by to_code_page.
platform::Result<std::vector<std::string>> document_lines(std::string_view utf8, bool wrap,
                                                          std::string_view file, int first_line = 1,
                                                          std::vector<std::string>* replaced = nullptr);

}  // namespace velmar::tools
