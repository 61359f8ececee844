// The page over HTTP: its files from the fixed table of assets, for GET
// only, with headers that keep the browser from caching a stale copy,
// guessing another type or framing the page, sent a part at each turn; and
// the origin check a WebSocket connection must pass before it is taken.
#pragma once

#include <cstddef>

#include <libwebsockets.h>

#include "assets.h"
#include "web_options.h"

namespace velmar::web {

// The file one HTTP connection is sending, and how much of it went out.
struct AssetTransfer {
  const Asset* asset = nullptr;
  std::size_t sent = 0;
};

// Answers the request for `path`: 405 for a method other than GET, 404 for
// a file not in the table, else the headers, and the body follows at the
// connection's writable turns. The results are lws callback results: 0
// goes on, anything else closes the connection.
int serve_asset(const Assets& assets, struct lws* wsi, AssetTransfer& transfer, const char* path);

// Sends the next part of the body (at most kFrame bytes); after the last
// one the HTTP transaction is complete.
int send_asset_part(struct lws* wsi, AssetTransfer& transfer);

// Whether a WebSocket connection may open: its Origin is the server's own
// (the scheme and the Host asked for) or one of the allowed origins.
bool connection_allowed(struct lws* wsi, const WebOptions& options);

}  // namespace velmar::web
