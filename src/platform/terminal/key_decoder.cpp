#include "platform/terminal/key_decoder.h"

#include <vector>

#include "platform/codepage/closest_letter.h"
#include "platform/codepage/cp437.h"
#include "platform/keyboard.h"

namespace velmar::platform {

namespace {

constexpr char kEsc = '\x1b';
// Longer than any real key sequence: a runaway "sequence" is dropped.
constexpr std::size_t kMaxSequence = 32;

// PC scan codes of a key alone and with Shift, Ctrl and Alt.
struct Variants {
  int plain, shift, ctrl, alt;
};

constexpr Variants kF[12] = {
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
};
constexpr Variants kHome{71, 71, 119, 151}, kUp{72, 72, 141, 152}, kPageUp{73, 73, 132, 153},
    kLeft{75, 75, 115, 155}, kRight{77, 77, 116, 157}, kEnd{79, 79, 117, 159}, kDown{80, 80, 145, 160},
    kPageDown{81, 81, 118, 161}, kInsert{82, 82, 146, 162}, kDelete{83, 83, 147, 163};

enum Modifier { shift = 1, alt = 2, ctrl = 4 };

// Modifiers from an xterm modifier parameter (2 = Shift, 3 = Alt, 5 = Ctrl...).
int xterm_modifiers(int param) { return param > 1 ? (param - 1) & 7 : 0; }

std::string key_of(const Variants& v, int modifiers) {
  int code = v.plain;
  if (modifiers & ctrl) {
    code = v.ctrl;
  } else if (modifiers & alt) {
    code = v.alt;
  } else if (modifiers & shift) {
    code = v.shift;
  }
  return extended_key(code);
}

// The key of a letter-final sequence (CSI or SS3): arrows, Home, End, F1-F4.
const Variants* letter_key(char final) {
  switch (final) {
    case 'A': return &kUp;
    case 'B': return &kDown;
    case 'C': return &kRight;
    case 'D': return &kLeft;
    case 'H': return &kHome;
    case 'F': return &kEnd;
    case 'P': return &kF[0];
    case 'Q': return &kF[1];
    case 'R': return &kF[2];
    case 'S': return &kF[3];
    default: return nullptr;
  }
}

// The key of a "CSI n ~" sequence and the Shift it implies: the VT220 codes
// 25-34 are F13-F20, which the Linux console sends for Shift+F3 to Shift+F10.
const Variants* tilde_key(int n, bool& shifted) {
  shifted = false;
  switch (n) {
    case 1:
    case 7: return &kHome;
    case 2: return &kInsert;
    case 3: return &kDelete;
    case 4:
    case 8: return &kEnd;
    case 5: return &kPageUp;
    case 6: return &kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return &kF[n - 11];
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return &kF[n - 12];
    case 23:
    case 24: return &kF[n - 13];
    case 25:
    case 26: shifted = true; return &kF[n - 23];
    case 28:
    case 29: shifted = true; return &kF[n - 24];
    case 31:
    case 32:
    case 33:
    case 34: shifted = true; return &kF[n - 25];
    default: return nullptr;
  }
}

std::vector<int> numbers(std::string_view params) {
  std::vector<int> out;
  int value = -1;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
      if (value > 99999) value = 99999;
    } else {
      out.push_back(value);
      value = -1;
    }
  }
  out.push_back(value);
  return out;
}

std::string csi_key(std::string_view params, char final) {
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return {};  // private: mouse, replies
  for (char c : params) {
    if (c < '0' || c > ';') return {};  // intermediate bytes: no key
  }
  const std::vector<int> n = numbers(params);
  const int mod_param = n.size() >= 2 ? n[1] : -1;
  int modifiers = xterm_modifiers(mod_param);
  if (final == 'Z') return extended_key(15);  // Shift+Tab
  if (const Variants* v = letter_key(final)) return key_of(*v, modifiers);
  // rxvt marks Shift, Ctrl and both with the final byte instead of a parameter.
  if (final == '$') modifiers |= shift;
  if (final == '^') modifiers |= ctrl;
  if (final == '@') modifiers |= shift | ctrl;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    bool shifted;
    if (const Variants* v = tilde_key(n[0], shifted)) return key_of(*v, modifiers | (shifted ? shift : 0));
    return {};
  }
  // rxvt's Shift+arrows.
  if (final >= 'a' && final <= 'd') return key_of(*letter_key(static_cast<char>(final - 'a' + 'A')), shift);
  return {};
}

std::string ss3_key(std::string_view params, char final) {
  const std::vector<int> n = numbers(params);
  const int modifiers = xterm_modifiers(n.back());
  if (const Variants* v = letter_key(final)) return key_of(*v, modifiers);
  // rxvt's Ctrl+arrows.
  if (final >= 'a' && final <= 'd') return key_of(*letter_key(static_cast<char>(final - 'a' + 'A')), ctrl);
  // The numeric keypad in application mode.
  if (final == 'M') return "\r";
  if (final >= 'p' && final <= 'y') return std::string(1, static_cast<char>('0' + final - 'p'));
  switch (final) {
    case 'j': return "*";
    case 'k': return "+";
    case 'l': return ",";
    case 'm': return "-";
    case 'n': return ".";
    case 'o': return "/";
    case 'X': return "=";
    default: return {};
  }
}

// Result of looking at the front of the pending bytes.
struct Parsed {
  bool complete = false;  // false: more bytes are needed
  std::size_t length = 0;
  std::string key;  // "" when the bytes stand for no key
};

// An escape sequence at the front of `s` (s[0] is Esc).
Parsed parse_escape(std::string_view s) {
  if (s.size() < 2) return {};
  if (s[1] != '[' && s[1] != 'O') return {true, 1, std::string(1, kEsc)};  // Esc, then a key of its own
  // The Linux console's F1-F5: Esc [ [ A to Esc [ [ E.
  if (s[1] == '[' && s.size() >= 3 && s[2] == '[') {
    if (s.size() < 4) return {};
    if (s[3] >= 'A' && s[3] <= 'E') return {true, 4, extended_key(kF[s[3] - 'A'].plain)};
    return {true, 4, {}};
  }
  for (std::size_t i = 2; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (i >= kMaxSequence || c < 0x20 || c > 0x7E) return {true, i, {}};  // broken: drop what came
    // rxvt ends its Shift forms with '$', which is otherwise an intermediate byte.
    const bool rxvt_shift = s[1] == '[' && c == '$';
    if (c >= 0x40 || rxvt_shift || (s[1] == 'O' && !(c >= '0' && c <= ';'))) {
      return {true, i + 1, key_for_sequence(s.substr(0, i + 1))};
    }
  }
  return {};
}

// A UTF-8 character at the front of `s` (s[0] >= 0x80).
Parsed parse_utf8(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t need;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
  } else {
    return {true, 1, {}};
  }
  char32_t cp = b0 & (0xFF >> (need + 1));
  for (std::size_t i = 1; i < need; ++i) {
    if (i >= s.size()) return {};
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return {true, i, {}};
    cp = (cp << 6) | (b & 0x3F);
  }
  const auto byte = cp437::from_unicode(cp);
  // Only printable glyphs: the code page's pictures for control codes are
  // not keys anyone types.
  if (byte && (*byte < 0x20 || *byte == 0x7F)) return {true, need, {}};
  if (byte) return {true, need, std::string(1, static_cast<char>(*byte))};
  // A letter the code page lacks is typed as its closest letter(s) (ã as a,
  // œ as o and e), so that no letter of a name is lost; emit() makes one
  // key of each.
  if (cp < 0xA0) return {true, need, {}};  // C1 controls
  return {true, need, cp437::closest(cp)};
}

Parsed parse(std::string_view s) {
  const auto b = static_cast<unsigned char>(s[0]);
  switch (b) {
    case 0x1B: return parse_escape(s);
    case '\r':
    case '\n': return {true, 1, "\r"};
    case 0x7F:
    case 0x08: return {true, 1, "\b"};
    case 0x00: return {true, 1, {}};  // Ctrl+Space: no PC key text
    default: break;
  }
  if (b < 0x80) return {true, 1, std::string(1, static_cast<char>(b))};
  return parse_utf8(s);
}

}  // namespace

std::string key_for_sequence(std::string_view sequence) {
  if (sequence.size() < 3 || sequence[0] != kEsc) return {};
  const char final = sequence.back();
  const std::string_view params = sequence.substr(2, sequence.size() - 3);
  if (sequence[1] == '[') return csi_key(params, final);
  if (sequence[1] == 'O') return ss3_key(params, final);
  return {};
}

void KeyDecoder::feed(std::string_view bytes, double now) {
  if (bytes.empty()) return;
  pending_ += bytes;
  last_byte_ = now;
  decode(false);
}

void KeyDecoder::expire(double now) {
  if (!pending_.empty() && now >= last_byte_ + esc_timeout_) decode(true);
}

std::optional<double> KeyDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return last_byte_ + esc_timeout_;
}

std::string KeyDecoder::pop_key() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void KeyDecoder::emit(std::string key) {
  if (key.size() > 1 && key[0] != '\0') {
    // A letter the code page has as several (œ as o and e): a key each.
    for (char c : key) keys_.emplace_back(1, c);
  } else if (!key.empty()) {
    keys_.push_back(std::move(key));
  }
}

// Decodes as much of the pending bytes as is complete. With `forced`, an
// unfinished escape sequence gives Esc and its other bytes are decoded on
// their own; an unfinished UTF-8 character is dropped.
void KeyDecoder::decode(bool forced) {
  std::size_t pos = 0;
  bool after_cr = false;
  while (pos < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(pos);
    Parsed p = parse(rest);
    if (!p.complete) {
      if (!forced) break;
      p = rest[0] == kEsc ? Parsed{true, 1, std::string(1, kEsc)} : Parsed{true, rest.size(), {}};
    }
    // CR LF arriving together (a paste, or a terminal in newline mode) is one Enter.
    const bool is_lf = rest[0] == '\n';
    if (!(is_lf && after_cr)) emit(std::move(p.key));
    after_cr = rest[0] == '\r';
    pos += p.length;
  }
  pending_.erase(0, pos);
}

}  // namespace velmar::platform
