// Which characters the terminal takes, and how code page 437 is drawn with
// them. A UTF-8 terminal gets every glyph as it is. A terminal in another
// character set gets the lines of boxes through its own line-drawing set
// (terminfo acsc, switched with smacs / rmacs; double lines drawn as single
// ones) and a plain ASCII stand-in for everything else the code page has
// beyond ASCII: shadow and half blocks, symbols, and accented letters as
// their letter without the accent. ASCII draws even the lines with + - |.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmar::platform {

enum class Charset : std::uint8_t { utf8, acs, ascii };

// "utf-8" (or "utf8"), "acs" or "ascii", in any letter case.
std::optional<Charset> parse_charset(std::string_view name);
std::string_view charset_name(Charset charset);

// What the locale says of the terminal: it takes UTF-8, it takes another
// character set, or nothing (the C or POSIX locale, or none set: a session
// over SSH often gets no LANG although its terminal takes UTF-8).
enum class LocaleCharset : std::uint8_t { utf8, other, unknown };

// `name` is the locale the environment names (the first set of LC_ALL,
// LC_CTYPE and LANG), `codeset` what nl_langinfo(CODESET) gave once it was
// set ("" when the locale could not be set).
LocaleCharset locale_charset(std::string_view name, std::string_view codeset);

// The same for this process's environment; sets LC_CTYPE from it.
LocaleCharset host_locale_charset();

// The column of a cursor position report ("ESC [ row ; col R") in `bytes`,
// which is then taken out of them; nullopt (bytes unchanged) when there is
// none.
std::optional<int> take_cursor_report(std::string& bytes);

// The plain ASCII character that stands for a code page 437 byte (the byte
// itself for printable ASCII).
char ascii_stand_in(std::uint8_t ch);

// The VT100 line-drawing letter (q x l k m j t u w v n) of a code page 437
// line or box corner, single or double; 0 for anything else.
char line_drawing_letter(std::uint8_t ch);

// A terminal's acsc string as a map from VT100 letter to the byte the
// terminal wants in its line-drawing set; 0 where it has none.
using LineDrawingMap = std::array<char, 128>;
LineDrawingMap line_drawing_map(std::string_view acsc);

}  // namespace velmar::platform
