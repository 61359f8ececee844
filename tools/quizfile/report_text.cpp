#include "quizfile/report_text.h"

#include <algorithm>
#include <cstdio>

#include "platform/codepage/cp437.h"

namespace velmar::tools {

namespace {

// Appends through a raw form given its bound.
template <typename Put>
void append_with(std::string& out, std::size_t most, Put put) {
  const std::size_t old = out.size();
  out.resize(old + most);
  char* end = put(out.data() + old);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace

char* put_csv_field(char* p, std::string_view s, bool typed) {
  const bool formula = typed && !s.empty() && (s[0] == '=' || s[0] == '+' || s[0] == '-' || s[0] == '@');
  // One pass over the text (find_first_of would search the four bytes for
  // each of its characters).
  bool quote = !s.empty() && (s.front() == ' ' || s.back() == ' ');
  for (char c : s) quote |= c == ',' || c == '"' || c == '\r' || c == '\n';
  if (quote) *p++ = '"';
  if (formula) *p++ = '\'';
  for (char c : s) {
    if (c == '"') *p++ = '"';
    *p++ = c;
  }
  if (quote) *p++ = '"';
  return p;
}

void append_csv_field(std::string& out, std::string_view s, bool typed) {
  append_with(out, 2 * s.size() + 3, [&](char* p) { return put_csv_field(p, s, typed); });
}

char* put_json_string(char* p, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  *p++ = '"';
  for (unsigned char c : s) {
    const char* escape = nullptr;
    switch (c) {
      case '"': escape = "\\\""; break;
      case '\\': escape = "\\\\"; break;
      case '\n': escape = "\\n"; break;
      case '\r': escape = "\\r"; break;
      case '\t': escape = "\\t"; break;
      default: break;
    }
    if (escape != nullptr) {
      *p++ = escape[0];
      *p++ = escape[1];
    } else if (c < 0x20 || c == 0x7F) {
      p = std::copy_n("\\u00", 4, p);
      *p++ = kHex[c >> 4];
      *p++ = kHex[c & 15];
    } else {
      *p++ = static_cast<char>(c);
    }
  }
  *p++ = '"';
  return p;
}

void append_json_string(std::string& out, std::string_view s) {
  append_with(out, 6 * s.size() + 2, [&](char* p) { return put_json_string(p, s); });
}

std::string json_string(std::string_view s) {
  std::string out;
  append_json_string(out, s);
  return out;
}

void append_html_text(std::string& out, std::string_view utf8) {
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
}

bool is_printable_ascii(std::string_view s) {
  for (char c : s)
    if (c < 0x20 || c >= 0x7F) return false;
  return true;
}

char* put_cp437(char* p, std::string_view cp437) {
  for (char c : cp437) {
    if (c >= 0x20 && c < 0x7F) {
      *p++ = c;
      continue;
    }
    // Code page 437 has no character above U+FFFF: three bytes at most.
    const char32_t u = platform::cp437::to_unicode(static_cast<std::uint8_t>(c));
    if (u < 0x80) {
      *p++ = static_cast<char>(u);
    } else if (u < 0x800) {
      *p++ = static_cast<char>(0xC0 | (u >> 6));
      *p++ = static_cast<char>(0x80 | (u & 0x3F));
    } else {
      *p++ = static_cast<char>(0xE0 | (u >> 12));
      *p++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return p;
}

void append_cp437(std::string& out, std::string_view cp437) {
  append_with(out, 3 * cp437.size(), [&](char* p) { return put_cp437(p, cp437); });
}

std::string cp437_text(std::string_view cp437) {
  std::string out;
  append_cp437(out, cp437);
  return out;
}

std::size_t characters(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::string fit(std::string_view utf8, std::size_t width) {
  if (characters(utf8) <= width) return std::string(utf8);
  std::size_t keep = 0;
  std::size_t chars = 0;
  while (keep < utf8.size()) {
    const auto c = static_cast<unsigned char>(utf8[keep]);
    if ((c & 0xC0) != 0x80 && chars++ == width - 3) break;
    ++keep;
  }
  std::string out(utf8.substr(0, keep));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out + "...";
}

std::string fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

}  // namespace velmar::tools
