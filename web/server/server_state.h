// What the server keeps while it runs, shared by its parts (web_server.cpp:
// the loop and the shutdown; socket_protocol.cpp: the browser's side;
// pty_session.cpp: the programs' side): the sessions by id, the timers that
// kill a program SIGHUP did not end, and where a shutdown is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <libwebsockets.h>

#include "assets.h"
#include "session.h"
#include "web_options.h"

namespace velmar::web {

// The most bytes in one write to a connection: a frame of program output,
// a part of a file.
inline constexpr std::size_t kFrame = 16384;

struct Server;

// SIGKILL for one session's program, due some time after its SIGHUP.
struct KillTimer {
  lws_sorted_usec_list_t sul{};  // first member: the timer callback casts back
  Server* server = nullptr;
  Session* session = nullptr;
};

struct Server {
  const WebOptions* options = nullptr;
  std::string program;
  const Assets* assets = nullptr;
  lws_context* context = nullptr;
  std::map<std::uint64_t, std::unique_ptr<Session>> sessions;
  std::map<std::uint64_t, std::unique_ptr<KillTimer>> kill_timers;
  std::uint64_t next_id = 1;
  bool stopping = false;
  bool done = false;
  bool destroying = false;  // the context is going: no more timers
  struct StopTimer {
    lws_sorted_usec_list_t sul{};  // first member: the timer callback casts back
    Server* server = nullptr;
  } stop_timer;
};

// The server a connection belongs to: the context's user data.
inline Server& server_of(struct lws* wsi) {
  return *static_cast<Server*>(lws_context_user(lws_get_context(wsi)));
}

// A stopping server is done once its last session is gone.
inline void check_done(Server& server) {
  if (server.stopping && server.sessions.empty()) server.done = true;
}

}  // namespace velmar::web
