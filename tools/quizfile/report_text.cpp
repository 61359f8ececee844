#include "quizfile/report_text.h"

#include <charconv>
#include <cstdio>

#include "platform/codepage/cp437.h"

namespace velmar::tools {

void append_csv_field(std::string& out, std::string_view s, bool typed) {
  const bool formula = typed && !s.empty() && (s[0] == '=' || s[0] == '+' || s[0] == '-' || s[0] == '@');
  const bool quote = s.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!s.empty() && (s.front() == ' ' || s.back() == ' '));
  if (!quote) {
    if (formula) out += '\'';
    out.append(s);
    return;
  }
  out += '"';
  if (formula) out += '\'';
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string csv_field(std::string_view s, bool typed) {
  std::string out;
  append_csv_field(out, s, typed);
  return out;
}

void append_json_string(std::string& out, std::string_view s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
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

void append_cp437(std::string& out, std::string_view cp437) {
  if (is_printable_ascii(cp437))
    out.append(cp437);
  else
    platform::cp437::append_text_utf8(out, cp437);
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

void append_number(std::string& out, long long n) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, static_cast<std::size_t>(end - buf));
}

std::string fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

}  // namespace velmar::tools
