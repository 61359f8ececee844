/*
 * Answers a GET for a known file in two stages. serve_asset() writes the headers and notes the
 * asset in the connection's AssetTransfer; send_asset_part() then runs at the writable turns,
 * sending one part and asking for another turn until the body is out. The transfer points into the
 * Assets it was given, so these must outlive it.
 */
#include "http_files.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "server_state.h"

namespace velmar::web {

int answer_status(struct lws* wsi, unsigned int status, const char* text) {
  if (lws_return_http_status(wsi, status, text) != 0) return -1;
  // A nonzero result from lws means the connection cannot take another request, and becomes -1 to
  // close it.
  return lws_http_transaction_completed(wsi) ? -1 : 0;
}

int serve_asset(const Assets& assets, struct lws* wsi, AssetTransfer& transfer, const char* path) {
  // A request with another method carries no GET URI, so the length is 0 and the answer is 405.
  if (lws_hdr_total_length(wsi, WSI_TOKEN_GET_URI) <= 0)
    return answer_status(wsi, HTTP_STATUS_METHOD_NOT_ALLOWED, nullptr);
  const Asset* asset = find_asset(assets, path);
  if (asset == nullptr) return answer_status(wsi, HTTP_STATUS_NOT_FOUND, nullptr);
  // lws_write() needs LWS_PRE writable bytes in front of the payload for its own framing.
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
  // An empty body is final at once with a length of 0, so its transaction is completed too.
  const bool final = transfer.sent + length == body.size();
  if (lws_write(wsi, part.data() + LWS_PRE, length, final ? LWS_WRITE_HTTP_FINAL : LWS_WRITE_HTTP) !=
      static_cast<int>(length))
    return 1;
  transfer.sent += length;
  if (final) {
    // With the asset cleared, a further writable turn does nothing until serve_asset() sets the
    // next one.
    transfer.asset = nullptr;
    return lws_http_transaction_completed(wsi) ? -1 : 0;
  }
  lws_callback_on_writable(wsi);
  return 0;
}

}  // namespace velmar::web
