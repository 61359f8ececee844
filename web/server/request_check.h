// What a request must pass before the server answers it, checked on the
// request's headers as lws has read them: a request target of at most
// kMaxTarget bytes (else 414), no header field over kMaxField bytes (else
// 431), a Host this server answers to (else 421: see host_check.h) and, for
// a WebSocket, an Origin that may open sessions (else 403: see
// origin_check.h). A refused WebSocket never starts a quiz program.
#pragma once

#include <cstddef>

#include <libwebsockets.h>

#include "web_options.h"

namespace velmar::web {

inline constexpr std::size_t kMaxTarget = 8192;
inline constexpr std::size_t kMaxField = 8192;
// The space lws keeps for one request's headers, four times kMaxField so
// that the usual overlong request is read whole and answered. A request
// larger still cannot be read by lws 4.1 at all: it closes the connection
// without an answer, and there is no callback in between to give one.
inline constexpr unsigned int kHeaderSpace = 32768;

enum class RequestVerdict { kServe, kTargetTooLong, kFieldTooLarge, kWrongHost, kWrongOrigin };

RequestVerdict check_request(struct lws* wsi, const WebOptions& options, bool websocket);

// The HTTP status that refuses a request for `verdict`.
unsigned int refusal_status(RequestVerdict verdict);

// Answers a request that was refused with its status and a one-line text;
// the result is for the lws callback (0 goes on, else the connection closes).
int refuse_request(struct lws* wsi, RequestVerdict verdict);

}  // namespace velmar::web
