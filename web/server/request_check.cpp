/*
 * Decides whether a request may be served, before anything is sent in answer. check_request()
 * tests the sizes first, then the Host against the names of this very connection and, for a
 * WebSocket, the Origin as well; the first test that fails gives the verdict. refuse_request()
 * turns a verdict into the status and text that answer_status() sends.
 */
#include "request_check.h"

#include <sys/socket.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <string>

#include "host_check.h"
#include "http_files.h"
#include "origin_check.h"

namespace velmar::web {

namespace {

std::string header_value(struct lws* wsi, lws_token_indexes token) {
  const int length = lws_hdr_total_length(wsi, token);
  // A missing field and one over kMaxField both give "", and host_allowed() refuses an empty Host.
  if (length <= 0 || static_cast<std::size_t>(length) > kMaxField) return {};
  // lws_hdr_copy() also writes a terminating NUL, hence the extra byte, which the resize below
  // takes off again.
  std::string value(static_cast<std::size_t>(length) + 1, '\0');
  if (lws_hdr_copy(wsi, value.data(), length + 1, token) < 0) return {};
  value.resize(static_cast<std::size_t>(length));
  return value;
}

// The connection's own address, and whether it is a loopback one (an IPv4
// address seen through an IPv6 socket counts as the IPv4 address).
void local_address(struct lws* wsi, ServerNames& names) {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  // On failure the names keep their defaults, an unknown address and no loopback, so only the
  // listening and configured names can still match.
  if (::getsockname(lws_get_socket_fd(wsi), reinterpret_cast<sockaddr*>(&address), &size) != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    names.loopback = (ntohl(v4.sin_addr.s_addr) >> 24) == 127;
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
      in_addr v4{};
      std::memcpy(&v4, v6.sin6_addr.s6_addr + 12, sizeof v4);
      ::inet_ntop(AF_INET, &v4, text, sizeof text);
      names.loopback = (ntohl(v4.s_addr) >> 24) == 127;
    } else {
      ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
      names.loopback = IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr) != 0;
    }
  }
  names.local_address = text;
}

bool fields_fit(struct lws* wsi) {
  for (int token = 0; token < WSI_TOKEN_COUNT; ++token) {
    // A header the request does not have counts as 0 and passes.
    if (lws_hdr_total_length(wsi, static_cast<lws_token_indexes>(token)) > static_cast<int>(kMaxField))
      return false;
  }
  return true;
}

const char* refusal_text(RequestVerdict verdict) {
  switch (verdict) {
    case RequestVerdict::kTargetTooLong: return "The address asked for is too long.";
    case RequestVerdict::kFieldTooLarge: return "The request's headers are too large.";
    case RequestVerdict::kWrongHost: return "This server does not answer to that name.";
    case RequestVerdict::kWrongOrigin: return "Sessions may not be opened from that page.";
    case RequestVerdict::kServe: break;
  }
  return "";
}

}  // namespace

RequestVerdict check_request(struct lws* wsi, const WebOptions& options, bool websocket) {
  char* uri = nullptr;
  int uri_length = 0;
  if (lws_http_get_uri_and_method(wsi, &uri, &uri_length) >= 0) {
    const int args = lws_hdr_total_length(wsi, WSI_TOKEN_HTTP_URI_ARGS);
    // The extra 1 stands for the '?' between path and query: a path of 10 bytes with a query of 5
    // counts as 16.
    if (static_cast<std::size_t>(uri_length) + static_cast<std::size_t>(args > 0 ? args + 1 : 0) > kMaxTarget)
      return RequestVerdict::kTargetTooLong;
  }
  if (!fields_fit(wsi)) return RequestVerdict::kFieldTooLarge;
  // The address and loopback flag start out unknown and are filled in by local_address().
  ServerNames names{options.listen_host, {}, false, options.server_names};
  local_address(wsi, names);
  const std::string host = header_value(wsi, WSI_TOKEN_HOST);
  if (!host_allowed(host, names)) return RequestVerdict::kWrongHost;
  // Only a WebSocket opens a session, so plain page requests are not asked for an Origin. A
  // configured certificate tells origin_allowed() that the server's own scheme is the TLS one.
  if (websocket && !origin_allowed(header_value(wsi, WSI_TOKEN_ORIGIN), host, !options.tls_cert.empty(),
                                   options.allowed_origins))
    return RequestVerdict::kWrongOrigin;
  return RequestVerdict::kServe;
}

// Meant for refusals: kServe falls through to 200, with an empty text in refusal_text().
unsigned int refusal_status(RequestVerdict verdict) {
  switch (verdict) {
    case RequestVerdict::kTargetTooLong: return HTTP_STATUS_REQ_URI_TOO_LONG;
    case RequestVerdict::kFieldTooLarge: return 431;
    case RequestVerdict::kWrongHost: return 421;
    case RequestVerdict::kWrongOrigin: return HTTP_STATUS_FORBIDDEN;
    case RequestVerdict::kServe: break;
  }
  return HTTP_STATUS_OK;
}

int refuse_request(struct lws* wsi, RequestVerdict verdict) {
  return answer_status(wsi, refusal_status(verdict), refusal_text(verdict));
}

}  // namespace velmar::web
