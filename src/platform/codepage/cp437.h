// Code page 437 <-> Unicode. Screen cells and quiz-file texts hold code page
// 437 bytes; source literals are UTF-8 and terminals want Unicode, so this is
// the one conversion used everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmar::platform::cp437 {

// Unicode code point shown for a code page 437 byte (0x00-0x1F as the PC
// glyphs, e.g. 0x10 is U+25BA; 0x00 as a blank).
char32_t to_unicode(std::uint8_t byte);

// The code page 437 byte of a code point, if the code page has it.
std::optional<std::uint8_t> from_unicode(char32_t code_point);

// UTF-8 text to code page 437 bytes. ASCII passes through unchanged; a
// character the code page lacks becomes its closest letter(s) (closest in
// closest_letter.h: ã is a, œ is oe), '?' when it has none. Invalid UTF-8
// bytes become '?'.
std::string from_utf8(std::string_view utf8);

// Like from_utf8 but reports the first character the code page lacks
// (1-based character index) instead of replacing it.
struct Unmapped {
  std::size_t index;
  char32_t code_point;
};
std::optional<std::string> from_utf8_strict(std::string_view utf8, Unmapped* unmapped = nullptr);

// Code page 437 bytes to UTF-8 (printable glyphs for 0x01-0x1F, 0x7F is U+2302).
std::string to_utf8(std::string_view cp437);
// The same, appended to out.
void append_text_utf8(std::string& out, std::string_view cp437);

// Decodes the UTF-8 character at s[i] (i < s.size()). On success returns the
// code point and sets `length` to its bytes; a malformed character (overlong
// form, surrogate, above U+10FFFF, cut short) gives nullopt with `length` the
// bytes to skip: the lead byte and the continuation bytes that followed it, so
// one broken character counts once.
std::optional<char32_t> decode_utf8(std::string_view s, std::size_t i, std::size_t& length);

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void append_utf8(std::string& out, char32_t code_point);

}  // namespace velmar::platform::cp437

namespace velmar {
// "╔═╗"_cp: a UTF-8 screen text as code page 437 bytes.
inline std::string operator""_cp(const char* s, std::size_t n) {
  return platform::cp437::from_utf8(std::string_view(s, n));
}
}  // namespace velmar
