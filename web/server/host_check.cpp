/*
 * Reduces a Host header value to a bare lower-case name and compares it with the names the server
 * knows itself by. host_name() does the parsing and gives "" for a malformed value, which
 * host_allowed() refuses before it compares anything. Known names go through plain_name(), so that
 * both sides have the same form, and valid_server_name() accepts a name by checking that the two
 * agree on it.
 */
#include "host_check.h"

#include <algorithm>
#include <cctype>

namespace velmar::web {

namespace {

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Letters, digits, '-', '.' and '_' for a name; hex digits, ':' and '.' for
// an IPv6 literal inside brackets.
bool name_chars(std::string_view text, bool ipv6) {
  // An empty text passes this test, so the callers check for one first.
  return std::all_of(text.begin(), text.end(), [ipv6](char c) {
    const auto u = static_cast<unsigned char>(c);
    if (ipv6) return std::isxdigit(u) != 0 || c == ':' || c == '.';
    return std::isalnum(u) != 0 || c == '-' || c == '.' || c == '_';
  });
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A configured or listening name in the form host_name() gives.
std::string plain_name(std::string_view name) {
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  if (name.size() > 1 && name.back() == '.') name.remove_suffix(1);
  return lower(name);
}

}  // namespace

std::string host_name(std::string_view host) {
  std::string_view name;
  bool ipv6 = false;
  if (host.starts_with('[')) {
    const auto close = host.find(']');
    if (close == std::string_view::npos) return {};
    name = host.substr(1, close - 1);
    const auto rest = host.substr(close + 1);
    // After the bracket comes either nothing or a port: "[::1]:8080" leaves ":8080" and passes,
    // "[::1]x" is refused.
    if (!rest.empty() && !(rest.front() == ':' && all_digits(rest.substr(1)))) return {};
    ipv6 = true;
  } else {
    name = host;
    if (const auto colon = host.find(':'); colon != std::string_view::npos) {
      // An IPv6 address without brackets fails here: "::1" splits at its first colon, and ":1" is
      // not all digits.
      if (!all_digits(host.substr(colon + 1))) return {};
      name = host.substr(0, colon);
    }
  }
  if (name.size() > 1 && !ipv6 && name.back() == '.') name.remove_suffix(1);
  if (name.empty() || !name_chars(name, ipv6)) return {};
  return lower(name);
}

bool host_allowed(std::string_view host, const ServerNames& names) {
  const std::string name = host_name(host);
  if (name.empty()) return false;
  auto is = [&name](std::string_view known) { return !known.empty() && plain_name(known) == name; };
  if (is(names.listen_host) || is(names.local_address)) return true;
  if (names.loopback && name == "localhost") return true;
  return std::any_of(names.configured.begin(), names.configured.end(), is);
}

bool valid_server_name(std::string_view name) {
  if (name.empty()) return false;
  if (name.starts_with('[')) return name.ends_with(']') && host_name(name) == plain_name(name);
  // A colon can only belong to a bare IPv6 address here; host_name() would take it for the start
  // of a port, so just the characters are checked.
  return name.find(':') == std::string_view::npos ? host_name(name) == plain_name(name)
                                                  : !name.empty() && name_chars(name, true);
}

}  // namespace velmar::web
