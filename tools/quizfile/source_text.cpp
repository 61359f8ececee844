/*
 * Converts UTF-8 text to code page 437 and cuts document text into lines. to_code_page works
 * character by character; code_page_line wraps it to expand tabs, and document_lines calls that
 * once per source line before trimming and wrapping. Errors and notes both get their position from
 * located, and the optional replaced list decides whether an unmapped character becomes a note or
 * a failure.
 */
#include "quizfile/source_text.h"

#include <cstdio>

#include "platform/codepage/closest_letter.h"
#include "platform/codepage/cp437.h"
#include "platform/codepage/escaped_text.h"

namespace velmar::tools {

namespace {

using platform::Error;
using platform::ErrorCode;

// The UTF-8 form of one code point, to show it in a message.
std::string utf8_of(char32_t cp) {
  std::string out;
  platform::cp437::append_utf8(out, cp);
  return out;
}

std::string code_point_name(char32_t cp) {
  char buf[16];
  // At least four hex digits: é shows as U+00E9.
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A line of the source in code page 437, its tabs expanded to the next
// multiple of 8 columns. Only the source's own tabs are expanded: the code
// page's picture ○ shares the tab's byte.
platform::Result<std::string> code_page_line(std::string_view utf8, std::string_view file, int number,
                                             std::vector<std::string>* replaced) {
  std::string out;
  for (std::size_t from = 0;;) {
    const std::size_t tab = utf8.find('\t', from);
    auto part = to_code_page(utf8.substr(from, tab == std::string_view::npos ? tab : tab - from), file,
                             number, replaced);
    if (!part) return part.error();
    out += *part;
    if (tab == std::string_view::npos) return out;
    // Runs at least once, so a tab after 8 columns moves on to 16; after ab it adds 6 blanks.
    // Columns are counted in converted bytes.
    do out += ' ';
    while (out.size() % 8 != 0);
    from = tab + 1;
  }
}

}  // namespace

// The text ab, a line break and c gives 0 and 3; an empty text gives just 0, so the list is never
// empty.
std::vector<std::size_t> line_starts_of(std::string_view text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    starts.push_back(at + 1);
  }
  return starts;
}

std::string located(std::string_view file, int line, std::string_view message) {
  std::string out(file);
  if (line > 0) out += ":" + std::to_string(line);
  out += ": ";
  out += message;
  return out;
}

platform::Result<std::string> to_code_page(std::string_view utf8, std::string_view file, int first_line,
                                           std::vector<std::string>* replaced) {
  std::string out;
  out.reserve(utf8.size());
  int line = first_line;
  // line is counted even when first_line is 0, which means no known position; this keeps the 0, so
  // located leaves the line out.
  const auto at = [&] { return first_line > 0 ? line : 0; };
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = 1;
    const auto cp = platform::cp437::decode_utf8(utf8, i, length);
    i += length;
    if (!cp)
      return Error{
          ErrorCode::bad_name,
          located(file, at(), "an invalid UTF-8 byte is not in code page 437; write it another way")};
    if (auto byte = platform::cp437::from_unicode(*cp)) {
      out += static_cast<char>(*byte);
      if (*cp == '\n') ++line;
      continue;
    }
    const std::string what =
        "the character '" + platform::escaped(utf8_of(*cp)) + "' (" + code_point_name(*cp) + ")";
    if (replaced == nullptr)
      return Error{ErrorCode::bad_name,
                   located(file, at(), what + " is not in code page 437; write it another way")};
    const std::string closest = platform::cp437::closest(*cp);
    replaced->push_back(located(
        file, at(),
        what + " is not in code page 437; it is written as '" + platform::cp437::to_utf8(closest) + "'"));
    out += closest;
  }
  return out;
}

platform::Result<std::vector<std::string>> document_lines(std::string_view utf8, bool wrap,
                                                          std::string_view file, int first_line,
                                                          std::vector<std::string>* replaced) {
  std::vector<std::string> lines;
  if (utf8.empty()) return lines;  // no line at all, as "\n" is one empty line
  // One less than first_line, as the loop adds one before it uses the number.
  int number = first_line - 1;
  std::size_t at = 0;
  while (at <= utf8.size()) {
    std::size_t end = utf8.find('\n', at);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view raw = utf8.substr(at, end - at);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    ++number;
    auto converted = code_page_line(raw, file, number, replaced);
    if (!converted) return converted.error();
    std::string line = rtrim(*converted);
    // Tested after tabs are expanded and trailing blanks dropped, so only what would be stored
    // counts.
    if (line.size() > kDocumentLineWidth && !wrap) {
      return Error{ErrorCode::bad_record,
                   located(file, number,
                           "the line has " + std::to_string(line.size()) +
                               " characters; a document line holds at most 59 (or let it wrap)")};
    }
    while (line.size() > kDocumentLineWidth) {
      // The search starts at offset 59, one past the last column: a blank there leaves a full
      // 59-character line.
      std::size_t cut = line.rfind(' ', kDocumentLineWidth);
      std::size_t first = line.find_first_not_of(' ');
      // A blank before the first word is indentation; breaking there would put out an empty line,
      // so the word is cut instead. A word of 130 letters gives pieces of 59, 59 and 12.
      if (cut == std::string::npos || cut < first) {
        lines.push_back(line.substr(0, kDocumentLineWidth));
        line.erase(0, kDocumentLineWidth);
      } else {
        lines.push_back(rtrim(line.substr(0, cut)));
        line.erase(0, cut + 1);
      }
      // Only the first piece keeps its indentation; this strips the blanks left at the break.
      std::size_t lead = line.find_first_not_of(' ');
      line.erase(0, lead == std::string::npos ? line.size() : lead);
    }
    lines.push_back(line);
    if (end == utf8.size()) break;
    at = end + 1;
    if (at == utf8.size()) break;  // a final line break ends the last line
  }
  return lines;
}

}  // namespace velmar::tools
