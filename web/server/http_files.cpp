#include "http_files.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "origin_check.h"
#include "server_state.h"

namespace velmar::web {

namespace {

std::string header_value(struct lws* wsi, lws_token_indexes token) {
  const int length = lws_hdr_total_length(wsi, token);
  if (length <= 0 || length > 1024) return {};
  std::string value(static_cast<std::size_t>(length) + 1, '\0');
  if (lws_hdr_copy(wsi, value.data(), length + 1, token) < 0) return {};
  value.resize(static_cast<std::size_t>(length));
  return value;
}

}  // namespace

int serve_asset(const Assets& assets, struct lws* wsi, AssetTransfer& transfer, const char* path) {
  if (lws_hdr_total_length(wsi, WSI_TOKEN_GET_URI) <= 0) {
    lws_return_http_status(wsi, HTTP_STATUS_METHOD_NOT_ALLOWED, nullptr);
    return lws_http_transaction_completed(wsi) ? -1 : 0;
  }
  const Asset* asset = find_asset(assets, path);
  if (asset == nullptr) {
    lws_return_http_status(wsi, HTTP_STATUS_NOT_FOUND, nullptr);
    return lws_http_transaction_completed(wsi) ? -1 : 0;
  }
  unsigned char buffer[LWS_PRE + 1024];
  unsigned char* start = buffer + LWS_PRE;
  unsigned char* p = start;
  unsigned char* end = buffer + sizeof buffer - 1;
  auto header = [&](const char* name, const char* value) {
    return lws_add_http_header_by_name(wsi, reinterpret_cast<const unsigned char*>(name),
                                       reinterpret_cast<const unsigned char*>(value),
                                       static_cast<int>(std::strlen(value)), &p, end) == 0;
  };
  const std::string type(asset->type);
  if (lws_add_http_common_headers(wsi, HTTP_STATUS_OK, type.c_str(), asset->body.size(), &p, end) != 0 ||
      !header("cache-control:", "no-cache") || !header("x-content-type-options:", "nosniff") ||
      !header("content-security-policy:",
              "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'; "
              "img-src 'self' data: blob:; "
              "style-src 'self' 'unsafe-inline'; frame-ancestors 'none'") ||
      lws_finalize_write_http_header(wsi, start, &p, end) != 0)
    return 1;
  transfer.asset = asset;
  transfer.sent = 0;
  lws_callback_on_writable(wsi);
  return 0;
}

int send_asset_part(struct lws* wsi, AssetTransfer& transfer) {
  if (transfer.asset == nullptr) return 0;
  const std::string& body = transfer.asset->body;
  const std::size_t length = std::min(body.size() - transfer.sent, kFrame);
  std::vector<unsigned char> part(LWS_PRE + length);
  std::memcpy(part.data() + LWS_PRE, body.data() + transfer.sent, length);
  const bool final = transfer.sent + length == body.size();
  if (lws_write(wsi, part.data() + LWS_PRE, length, final ? LWS_WRITE_HTTP_FINAL : LWS_WRITE_HTTP) !=
      static_cast<int>(length))
    return 1;
  transfer.sent += length;
  if (final) {
    transfer.asset = nullptr;
    return lws_http_transaction_completed(wsi) ? -1 : 0;
  }
  lws_callback_on_writable(wsi);
  return 0;
}

bool connection_allowed(struct lws* wsi, const WebOptions& options) {
  const bool tls = !options.tls_cert.empty();
  return origin_allowed(header_value(wsi, WSI_TOKEN_ORIGIN), header_value(wsi, WSI_TOKEN_HOST), tls,
                        options.allowed_origins);
}

}  // namespace velmar::web
