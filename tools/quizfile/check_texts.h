// What a student would trip on in the texts of a quiz: a document link whose
// label hides words of the reading, an accepted fill-in answer the field
// cannot hold, and HTML or markdown left in a text, which the quiz shows as
// typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmar::tools {

// Characters of a document line the viewer shows (the rest is cut off).
inline constexpr int kDocumentLineWidth = 59;

// A link of a document line whose label covers text of the line.
struct CoveredText {
  std::string link;     // as written, e.g. "[CELL.BMP]"
  std::string covered;  // the words and parts of words under the label, a blank between them
};

// The viewer prints each link's 14-character label ("[F1 = GRAPHIC]",
// "[F1 =DOCUMENT]") from character q-9 of the line (q: the link's "."; never
// left of the first character), so a name shorter than 8 characters leaves
// the label over the characters before the "[" (or, at the start of the
// line, after the "]"). Returns the links whose label covers a non-blank
// character that is not part of a link, in the viewer's order.
std::vector<CoveredText> covered_by_labels(std::string_view line);

// HTML tags ("<b>", "</p>", "<br/>", "<a href=...>"), character references
// ("&amp;", "&#233;") and markdown markers ("**bold**", "__bold__",
// "`code`", a leading "# ") found in the text, each as written, in order and
// without repeats. Ordinary text such as "a < b", "x<y and y>z", "2*3*4",
// "2**3" or "____" (a blank to fill) is not reported.
std::vector<std::string> markup_in(std::string_view text);

// The accepted answers of a fill-in question (question text in code page
// 437, code its decoded answer letter) longer than the quiz's fill-in field:
// a student can never type them in full.
std::vector<std::string> long_fill_in_answers(std::string_view question_text, char code);

}  // namespace velmar::tools
