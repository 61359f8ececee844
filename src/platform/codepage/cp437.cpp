/*
 * Converts between code page 437 bytes and Unicode through one table of 256 glyphs, indexed
 * directly for a byte and searched through a hash map for a code point. Incoming text is decoded
 * one UTF-8 sequence at a time. The lenient conversion then asks closest() for a substitute, which
 * itself tries from_unicode first, while the strict one stops at the first character without a
 * byte of its own. Outgoing text is looked up in the table and encoded again.
 */
#include "platform/codepage/cp437.h"

#include <array>
#include <unordered_map>

#include "platform/codepage/closest_letter.h"

namespace velmar::platform::cp437 {

namespace {

// The glyph of every code page 437 byte. 0x00 is shown as a blank; the
// control range 0x01-0x1F and 0x7F show the PC's graphic characters.
constexpr std::array<char32_t, 256> kTable = {
    // 0x00
    U' ',
    U'☺',
    U'☻',
    U'♥',
    U'♦',
    U'♣',
    U'♠',
    U'•',
    U'◘',
    U'○',
    U'◙',
    U'♂',
    U'♀',
    U'♪',
    U'♫',
    U'☼',
    // 0x10
    U'►',
    U'◄',
    U'↕',
    U'‼',
    U'¶',
    U'§',
    U'▬',
    U'↨',
    U'↑',
    U'↓',
    U'→',
    U'←',
    U'∟',
    U'↔',
    U'▲',
    U'▼',
    // 0x20
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    // 0x30
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    // 0x40
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    // 0x50
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    // 0x60
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    // 0x70
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'⌂',
    // 0x80
    U'Ç',
    U'ü',
    U'é',
    U'â',
    U'ä',
    U'à',
    U'å',
    U'ç',
    U'ê',
    U'ë',
    U'è',
    U'ï',
    U'î',
    U'ì',
    U'Ä',
    U'Å',
    // 0x90
    U'É',
    U'æ',
    U'Æ',
    U'ô',
    U'ö',
    U'ò',
    U'û',
    U'ù',
    U'ÿ',
    U'Ö',
    U'Ü',
    U'¢',
    U'£',
    U'¥',
    U'₧',
    U'ƒ',
    // 0xA0
    U'á',
    U'í',
    U'ó',
    U'ú',
    U'ñ',
    U'Ñ',
    U'ª',
    U'º',
    U'¿',
    U'⌐',
    U'¬',
    U'½',
    U'¼',
    U'¡',
    U'«',
    U'»',
    // 0xB0
    U'░',
    U'▒',
    U'▓',
    U'│',
    U'┤',
    U'╡',
    U'╢',
    U'╖',
    U'╕',
    U'╣',
    U'║',
    U'╗',
    U'╝',
    U'╜',
    U'╛',
    U'┐',
    // 0xC0
    U'└',
    U'┴',
    U'┬',
    U'├',
    U'─',
    U'┼',
    U'╞',
    U'╟',
    U'╚',
    U'╔',
    U'╩',
    U'╦',
    U'╠',
    U'═',
    U'╬',
    U'╧',
    // 0xD0
    U'╨',
    U'╤',
    U'╥',
    U'╙',
    U'╘',
    U'╒',
    U'╓',
    U'╫',
    U'╪',
    U'┘',
    U'┌',
    U'█',
    U'▄',
    U'▌',
    U'▐',
    U'▀',
    // 0xE0
    U'α',
    U'ß',
    U'Γ',
    U'π',
    U'Σ',
    U'σ',
    U'µ',
    U'τ',
    U'Φ',
    U'Θ',
    U'Ω',
    U'δ',
    U'∞',
    U'φ',
    U'ε',
    U'∩',
    // 0xF0
    U'≡',
    U'±',
    U'≥',
    U'≤',
    U'⌠',
    U'⌡',
    U'÷',
    U'≈',
    U'°',
    U'∙',
    U'·',
    U'√',
    U'ⁿ',
    U'²',
    U'■',
    U'\u00A0',
};

// Code points outside the table that people type for a glyph the code page
// has (Greek beta for the sharp s, micro and ohm signs, n-ary sum).
constexpr std::pair<char32_t, std::uint8_t> kAliases[] = {
    {U'β', 0xE1}, {U'μ', 0xE6}, {U'Ω', 0xEA}, {U'∑', 0xE4}, {U'ϕ', 0xED}, {U'∈', 0xEE},
};

// The map is built on the first call, once even if several threads arrive together. It is never
// deleted, so it can still be used while static objects are destroyed at exit.
const std::unordered_map<char32_t, std::uint8_t>& reverse_table() {
  static const auto* map = [] {
    auto* m = new std::unordered_map<char32_t, std::uint8_t>();
    // Printable ASCII is left out of the map because from_unicode answers for it before looking
    // here.
    for (int b = 255; b >= 0x80; --b) (*m)[kTable[b]] = static_cast<std::uint8_t>(b);
    // Starts at 1: byte 0x00 also shows a blank, but a space must become 0x20.
    for (int b = 0x01; b < 0x20; ++b) (*m)[kTable[b]] = static_cast<std::uint8_t>(b);
    (*m)[kTable[0x7F]] = 0x7F;
    // emplace leaves an existing entry alone, so an alias cannot displace a glyph of the table
    // itself.
    for (auto [cp, b] : kAliases) m->emplace(cp, b);
    return m;
  }();
  return *map;
}

}  // namespace

// Needs i below s.size(). On failure `length` still covers the bytes to skip, at least one, so a
// caller that adds it to i always moves on.
std::optional<char32_t> decode_utf8(std::string_view s, std::size_t i, std::size_t& length) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  length = 1;
  if (b0 < 0x80) return b0;
  int need;
  char32_t cp;
  char32_t min;
  // Lead bytes 0xC0 and 0xC1 could only spell ASCII in two bytes, and those above 0xF4 exceed
  // Unicode's range. They end in the last branch with the stray continuation bytes, each a fault
  // one byte long.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  for (int k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return std::nullopt;
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
    // Counts only the bytes accepted so far: in E2 82 41 the third is no continuation, so length
    // stays 2 and the next call starts at the "A".
    length = k + 1;
  }
  // Refuses a character spelled in more bytes than it needs (E0 80 80 gives 0, below 0x800),
  // values past the end of Unicode, and surrogates. The whole sequence then counts as one fault.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return cp;
}

// Expects a valid code point: a surrogate is not refused here, and decode_utf8 would reject the
// bytes written for it.
void append_utf8(std::string& out, char32_t code_point) {
  char bytes[4];
  std::size_t count = 0;
  if (code_point < 0x80) {
    bytes[count++] = static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    bytes[count++] = static_cast<char>(0xC0 | (code_point >> 6));
    bytes[count++] = static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    // The line glyph U+2502 splits into 2, 0x14 and 2, which gives E2 94 82.
    bytes[count++] = static_cast<char>(0xE0 | (code_point >> 12));
    bytes[count++] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    bytes[count++] = static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    bytes[count++] = static_cast<char>(0xF0 | (code_point >> 18));
    bytes[count++] = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    bytes[count++] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    bytes[count++] = static_cast<char>(0x80 | (code_point & 0x3F));
  }
  out.append(bytes, count);
}

char32_t to_unicode(std::uint8_t byte) { return kTable[byte]; }

std::optional<std::uint8_t> from_unicode(char32_t code_point) {
  // Control codes keep their value, so a line break comes in as 0x0A. The way back differs:
  // to_utf8 writes that byte as its glyph ◙.
  if (code_point < 0x80) return static_cast<std::uint8_t>(code_point);
  const auto& map = reverse_table();
  if (auto it = map.find(code_point); it != map.end()) return it->second;
  return std::nullopt;
}

std::string from_utf8(std::string_view utf8) {
  std::string out;
  // Enough for the whole result, as no substitute is longer than the UTF-8 it replaces: the
  // ellipsis takes three bytes and becomes three dots.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length;
    auto cp = decode_utf8(utf8, i, length);
    i += length;
    out += cp ? closest(*cp) : std::string("?");
  }
  return out;
}

std::optional<std::string> from_utf8_strict(std::string_view utf8, Unmapped* unmapped) {
  std::string out;
  out.reserve(utf8.size());
  // Counts characters from 1, not bytes, and a malformed sequence counts as one.
  std::size_t index = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    ++index;
    std::size_t length;
    auto cp = decode_utf8(utf8, i, length);
    i += length;
    std::optional<std::uint8_t> byte = cp ? from_unicode(*cp) : std::nullopt;
    if (!byte) {
      // A malformed sequence has no code point and is reported as U+FFFD. The caller may pass null
      // when the place of the fault does not matter.
      if (unmapped) *unmapped = Unmapped{index, cp ? *cp : U'\uFFFD'};
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
  }
  return out;
}

std::string to_utf8(std::string_view cp437) {
  std::string out;
  // A first guess only: line-drawing glyphs take three bytes each, so the string may still grow.
  out.reserve(cp437.size() * 2);
  append_text_utf8(out, cp437);
  return out;
}

void append_text_utf8(std::string& out, std::string_view cp437) {
  // Bytes 0x20-0x7E are the same in both: copied a run at a time.
  const auto same = [](char c) { return c >= 0x20 && c < 0x7F; };
  for (std::size_t i = 0; i < cp437.size();) {
    std::size_t end = i;
    while (end < cp437.size() && same(cp437[end])) ++end;
    out.append(cp437.substr(i, end - i));
    // The run may reach the end of the text, where there is no further byte to look up.
    if (end == cp437.size()) break;
    // Without the cast, a byte from 0x80 up could be a negative index where char is signed.
    append_utf8(out, kTable[static_cast<unsigned char>(cp437[end])]);
    i = end + 1;
  }
}

}  // namespace velmar::platform::cp437
