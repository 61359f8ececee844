// Which Host a request may name. A page whose own name was made to resolve
// to this server (DNS rebinding) reaches it with that name in its Host
// header, and the browser counts the server as the page's own origin; the
// server therefore answers only to the names it knows itself by: the
// address it listens on, the address the connection came in on, localhost
// for a connection over loopback, and the names the administrator gave
// with --server-name. The port of the Host is not compared: behind a proxy
// it is the proxy's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmar::web {

// The names one connection may give in its Host header, without ports and
// IPv6 brackets.
struct ServerNames {
  std::string listen_host;              // as given with --listen ("" = every address)
  std::string local_address;            // where the connection came in ("" = unknown)
  bool loopback = false;                // the connection came in over loopback
  std::vector<std::string> configured;  // --server-name
};

// The name of a Host header value ("name", "name:port", "[v6]", "[v6]:port"),
// in lower case, without one trailing dot; "" when the value is not one of
// these forms.
std::string host_name(std::string_view host);

// Whether a request with this Host header is for this server.
bool host_allowed(std::string_view host, const ServerNames& names);

// Whether NAME may be given with --server-name: a host name or an IP
// address, without a port.
bool valid_server_name(std::string_view name);

}  // namespace velmar::web
