// The page over HTTP: its files from the fixed table of assets, for GET
// only, with headers that keep the browser from caching a stale copy,
// guessing another type or framing the page, sent a part at each turn.
#pragma once

#include <cstddef>

#include <libwebsockets.h>

#include "assets.h"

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

// Answers the request with `status` and `text` alone (nullptr: lws's own
// page for the status); the result is for the lws callback.
int answer_status(struct lws* wsi, unsigned int status, const char* text);

// Sends the next part of the body (at most kFrame bytes); after the last
// one the HTTP transaction is complete.
int send_asset_part(struct lws* wsi, AssetTransfer& transfer);

}  // namespace velmar::web
