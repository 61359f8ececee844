// The server: a libwebsockets context that serves the page and gives every
// WebSocket connection its own quiz program on a pseudo-terminal. This is
// its loop, its signals and its shutdown; the page's files are served by
// http_files, the WebSocket messages are socket_protocol's and the programs
// on their terminals pty_session's.
#pragma once

#include <string>

#include "assets.h"
#include "web_options.h"

namespace velmar::web {

// Runs until SIGTERM, SIGINT or SIGHUP: then every quiz program gets SIGHUP
// and the server ends once all of them have. `program` is the checked,
// absolute path of the quiz program. Returns the exit status.
int run_web_server(const WebOptions& options, const std::string& program, const Assets& assets);

}  // namespace velmar::web
