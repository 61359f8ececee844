// Text forms shared by the reports: CSV fields, JSON strings, HTML text and
// score-file texts in UTF-8. The append forms write into one growing output,
// so that a report over 32,000 attempts makes no string per field.
#pragma once

#include <string>
#include <string_view>

namespace velmar::tools {

// The raw forms write at p, which must have room for the most they can
// write (given with each), and return the end.

// A CSV field: quoted when it holds a separator, a quote, a line break or
// outer blanks. With `typed` (texts students typed), one a spreadsheet would
// run as a formula gets a leading apostrophe.
// At most 2 * size + 3 bytes.
char* put_csv_field(char* p, std::string_view s, bool typed = false);
void append_csv_field(std::string& out, std::string_view s, bool typed = false);

// A JSON string, quotes included: at most 6 * size + 2 bytes.
char* put_json_string(char* p, std::string_view s);
void append_json_string(std::string& out, std::string_view s);
std::string json_string(std::string_view s);

// UTF-8 text for HTML element content and quoted attribute values: & < > "
// and ' as character references, so that no text from a quiz or a student
// becomes markup.
void append_html_text(std::string& out, std::string_view utf8);

// Bytes 0x20-0x7E only: the same in code page 437 and UTF-8.
bool is_printable_ascii(std::string_view s);

// Code page 437 bytes (a score or quiz file's text) as UTF-8: printable ASCII
// is copied as it stands. At most 3 bytes for each.
char* put_cp437(char* p, std::string_view cp437);
void append_cp437(std::string& out, std::string_view cp437);
std::string cp437_text(std::string_view cp437);

// The characters of a UTF-8 text.
std::size_t characters(std::string_view utf8);
// A UTF-8 text cut to `width` characters (at least 4), ending in "..." when
// it was longer.
std::string fit(std::string_view utf8, std::size_t width);

// v with `decimals` decimals (printf's rounding).
std::string fixed(double v, int decimals);

}  // namespace velmar::tools
