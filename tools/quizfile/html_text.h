// Plain text from the marked-up texts of other quiz systems: question banks
// carry HTML (Moodle's editor writes it) or markdown, and a quiz shows plain
// text. Both functions take and give UTF-8; they never fail: what they do
// not recognise stays as written.
#pragma once

#include <string>
#include <string_view>

namespace velmar::tools {

// HTML as a browser would show it, as text: tags removed (the contents of
// <script>, <style> and comments dropped); <br> a line break, and <p>,
// </p>, <div>, <li>, headings, table rows and the like start a new line
// (one, however many meet); <li> gets "- " in a bulleted list and "1. " in
// a numbered one; <sub> and <sup> give their contents as plain characters
// (H<sub>2</sub>O is "H2O", 1<sup>st</sup> "1st"), but a superscript number
// right after a letter, digit or ")" is a power and gets a "^"
// (x<sup>2</sup> is "x^2", not "x2"); entities decoded, the common named ones and
// &#NN; &#xNN; (a number that is no character gives U+FFFD; an unknown name
// stays as written); runs of white space collapsed to one space and none
// at the start or end of a line, except within <pre>; &nbsp; a space that
// is not collapsed.
std::string html_to_text(std::string_view html);

// Markdown as text: the markers of **strong**, __strong__, *emphasis*,
// _emphasis_ (not inside a word, as in snake_case), ~~struck~~ and `code`
// removed; "# " heading marks and "> " quote marks removed; list items kept
// readable ("* a" and "+ a" become "- a", "1. a" stays); [text](address)
// gives the text, ![alt](address) the alt text; backslash escapes decoded.
// Lines of a paragraph are joined as markdown joins them; paragraphs,
// headings and list items each start a new line.
std::string markdown_to_text(std::string_view md);

}  // namespace velmar::tools
