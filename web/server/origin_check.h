// Which web pages may open a quiz session: the server's own origin (the
// scheme and the Host header the browser sent) and the origins the
// administrator allowed. A connection without an Origin header (no browser
// sends one without it) is refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmar::web {

bool origin_allowed(std::string_view origin, std::string_view host, bool tls,
                    const std::vector<std::string>& allowed);

}  // namespace velmar::web
