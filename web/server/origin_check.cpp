/*
 * Decides whether an Origin header matches an allowed entry or the origin built from the server's
 * scheme and Host header. Both sides lose their default port and are compared without regard to
 * letter case.
 */
#include "origin_check.h"

#include <algorithm>
#include <cctype>

namespace velmar::web {

namespace {

// The sizes must be compared first, because this form of std::equal reads as many characters from
// `b` as `a` has.
bool same_text(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// An origin without the default port of its scheme, so that
// "http://host:80" and "http://host" compare equal.
std::string_view without_default_port(std::string_view origin) {
  if (origin.starts_with("http://") && origin.ends_with(":80")) return origin.substr(0, origin.size() - 3);
  if (origin.starts_with("https://") && origin.ends_with(":443")) return origin.substr(0, origin.size() - 4);
  return origin;
}

}  // namespace

bool origin_allowed(std::string_view origin, std::string_view host, bool tls,
                    const std::vector<std::string>& allowed) {
  if (origin.empty()) return false;
  const std::string_view given = without_default_port(origin);
  for (const auto& entry : allowed) {
    if (same_text(given, without_default_port(entry))) return true;
  }
  // The allowed list was tried before this, so a listed origin passes even without a usable Host.
  if (host.empty() || host.find_first_of("/@ ") != std::string_view::npos) return false;
  const std::string own = std::string(tls ? "https://" : "http://") + std::string(host);
  return same_text(given, without_default_port(own));
}

}  // namespace velmar::web
