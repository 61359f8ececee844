#include "platform/terminal/charset.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>

namespace velmar::platform {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool names_utf8(std::string_view s) {
  const std::string l = lower(s);
  return l.find("utf-8") != std::string::npos || l.find("utf8") != std::string::npos;
}

// Stand-ins for 0x00-0x1F (the PC's symbols) and 0x80-0xFF.
constexpr std::string_view kLowStandIns = " oo*****#o#oodd*><|!PS-|^v><L-^v";
constexpr std::string_view kHighStandIns =
    "CueaaaaceeeiiiAA"   // 0x80 Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    "EaAooouuyOUcLYPf"   // 0x90 É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "aiounNao?--//!<>"   // 0xA0 á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    ".:#|++++++|+++++"   // 0xB0 ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "++++-++++++++-++"   // 0xC0 └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "+++++++++++#_[]^"   // 0xD0 ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    "asGpSsutFOOd8fen"   // 0xE0 α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    "=+><()/~o..vn2# ";  // 0xF0 ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ (no-break space)
static_assert(kLowStandIns.size() == 32 && kHighStandIns.size() == 128);

}  // namespace

std::optional<Charset> parse_charset(std::string_view name) {
  const std::string l = lower(name);
  if (l == "utf-8" || l == "utf8") return Charset::utf8;
  if (l == "acs") return Charset::acs;
  if (l == "ascii") return Charset::ascii;
  return std::nullopt;
}

std::string_view charset_name(Charset charset) {
  switch (charset) {
    case Charset::utf8: return "utf-8";
    case Charset::acs: return "acs";
    case Charset::ascii: return "ascii";
  }
  return "utf-8";
}

LocaleCharset locale_charset(std::string_view name, std::string_view codeset) {
  if (name.empty() || name == "C" || name == "POSIX") return LocaleCharset::unknown;
  if (names_utf8(codeset)) return LocaleCharset::utf8;
  // A locale this machine lacks still says what its terminal takes.
  if (codeset.empty()) return names_utf8(name) ? LocaleCharset::utf8 : LocaleCharset::other;
  return LocaleCharset::other;
}

LocaleCharset host_locale_charset() {
  std::string_view name;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) {
      name = value;
      break;
    }
  }
  const char* set = std::setlocale(LC_CTYPE, "");
  const char* codeset = set ? nl_langinfo(CODESET) : nullptr;
  return locale_charset(name, codeset ? codeset : "");
}

std::optional<int> take_cursor_report(std::string& bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    std::size_t i = at + 2;
    auto number = [&](int& value) {
      const std::size_t start = i;
      value = 0;
      while (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i])) && i - start < 5) {
        value = value * 10 + (bytes[i++] - '0');
      }
      return i > start;
    };
    int row = 0, col = 0;
    if (!number(row) || i >= bytes.size() || bytes[i++] != ';') continue;
    if (!number(col) || i >= bytes.size() || bytes[i++] != 'R') continue;
    bytes.erase(at, i - at);
    return col;
  }
  return std::nullopt;
}

char ascii_stand_in(std::uint8_t ch) {
  if (ch < 0x20) return kLowStandIns[ch];
  if (ch == 0x7F) return '^';  // ⌂
  if (ch < 0x80) return static_cast<char>(ch);
  return kHighStandIns[ch - 0x80];
}

char line_drawing_letter(std::uint8_t ch) {
  switch (ch) {
    case 0xC4:
    case 0xCD: return 'q';  // ─ ═
    case 0xB3:
    case 0xBA: return 'x';  // │ ║
    case 0xDA:
    case 0xC9:
    case 0xD5:
    case 0xD6: return 'l';  // ┌ ╔ ╒ ╓
    case 0xBF:
    case 0xBB:
    case 0xB8:
    case 0xB7: return 'k';  // ┐ ╗ ╕ ╖
    case 0xC0:
    case 0xC8:
    case 0xD4:
    case 0xD3: return 'm';  // └ ╚ ╘ ╙
    case 0xD9:
    case 0xBC:
    case 0xBE:
    case 0xBD: return 'j';  // ┘ ╝ ╛ ╜
    case 0xC3:
    case 0xCC:
    case 0xC6:
    case 0xC7: return 't';  // ├ ╠ ╞ ╟
    case 0xB4:
    case 0xB9:
    case 0xB5:
    case 0xB6: return 'u';  // ┤ ╣ ╡ ╢
    case 0xC2:
    case 0xCB:
    case 0xD1:
    case 0xD2: return 'w';  // ┬ ╦ ╤ ╥
    case 0xC1:
    case 0xCA:
    case 0xCF:
    case 0xD0: return 'v';  // ┴ ╩ ╧ ╨
    case 0xC5:
    case 0xCE:
    case 0xD8:
    case 0xD7: return 'n';  // ┼ ╬ ╪ ╫
    default: return 0;
  }
}

LineDrawingMap line_drawing_map(std::string_view acsc) {
  LineDrawingMap map{};
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const auto letter = static_cast<unsigned char>(acsc[i]);
    if (letter < map.size()) map[letter] = acsc[i + 1];
  }
  return map;
}

}  // namespace velmar::platform
