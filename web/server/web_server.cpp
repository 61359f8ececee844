/*
 * A single libwebsockets event loop drives page requests, WebSockets, pseudo-terminals and
 * signals, so the callbacks share Server and its sessions without locks. Keys go from
 * page_callback through to_program to the terminal; output read in pty_callback goes through
 * to_browser to the socket, and a buffer that grows too large pauses the side filling it. While
 * the loop runs, a Session is erased once three things have happened, in whatever order: its
 * program was reaped, its terminal closed and its browser connection gone. Signals arrive through
 * a descriptor in the same loop, and run_web_server leaves the loop when `done` is set.
 */
#include "web_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include <libwebsockets.h>

#include "origin_check.h"
#include "quiz_child.h"
#include "session.h"
#include "utf8_cut.h"

namespace velmar::web {

namespace {

// Also the receive buffer size in the protocol table. A longer message arrives in pieces, which
// page_callback adds up against this limit.
constexpr std::size_t kMaxMessage = 4096;                     // one message from the browser (keys, a paste)
constexpr std::size_t kFrame = 16384;                         // most program output in one frame
// Reading resumes below half of this, 131072 bytes, so a buffer hovering at the limit does not
// switch the flow on and off with each frame.
constexpr std::size_t kOutputHigh = std::size_t{256} * 1024;  // stop reading the terminal above this
constexpr std::size_t kInputHigh = std::size_t{64} * 1024;    // stop reading the browser above this
constexpr lws_usec_t kKillDelay = 5 * LWS_US_PER_SEC;         // SIGHUP, then SIGKILL after this
// Longer than kKillDelay, so programs killed after 5 seconds can still be reaped and their
// sessions finished in the other 5.
constexpr lws_usec_t kStopDelay = 10 * LWS_US_PER_SEC;        // the longest a shutdown waits

// These texts travel as WebSocket close reasons, which hold at most 123 bytes: a control frame
// carries 125, and the close code takes two.
constexpr const char* kEndedText = "The quiz program has ended. Reload to start again.";
constexpr const char* kFullText = "All quiz places are taken. Please try again in a few minutes.";
constexpr const char* kStoppingText = "The quiz server is shutting down. Please try again later.";
constexpr const char* kNoStartText = "The quiz program could not be started.";
constexpr const char* kTooLargeText = "Too much input at once.";
// Close codes the page tells apart (4000-4999 are the application's own).
constexpr int kCloseEnded = 1000;
constexpr int kCloseRefused = 4001;

// Allocated on its own because lws links `sul` into its timer list, so the address must stay the
// same until the timer is cancelled.
struct KillTimer {
  lws_sorted_usec_list_t sul{};  // first member: the timer callback casts back
  struct Server* server = nullptr;
  Session* session = nullptr;
};

// The state of one run, reached from every callback as the lws context's user pointer. `sessions`
// owns the Session objects; the pointers kept in ConnectionData, KillTimer and the terminal's
// opaque data only borrow them. `kill_timers` uses the same ids as `sessions`.
struct Server {
  const WebOptions* options = nullptr;
  std::string program;
  const Assets* assets = nullptr;
  lws_context* context = nullptr;
  std::map<std::uint64_t, std::unique_ptr<Session>> sessions;
  std::map<std::uint64_t, std::unique_ptr<KillTimer>> kill_timers;
  std::uint64_t next_id = 1;
  // `stopping` turns new sessions away while the loop still runs for the old ones; `done` ends the
  // loop.
  bool stopping = false;
  bool done = false;
  bool destroying = false;  // the context is going: no more timers
  struct StopTimer {
    lws_sorted_usec_list_t sul{};  // first member: the timer callback casts back
    Server* server = nullptr;
  } stop_timer;
};

// What lws keeps for each connection on the page's protocol: an HTTP
// request for an asset, or a WebSocket carrying one session.
struct ConnectionData {
  // Set only while a body is being sent; `sent` is the offset of its next byte.
  const Asset* asset = nullptr;
  std::size_t sent = 0;
  // Null for a plain HTTP request, for a refused connection and after the close.
  Session* session = nullptr;
  const char* refusal = nullptr;  // closes at the first turn with this text
  std::size_t message_bytes = 0;  // of the message being received
};

Server& server_of(struct lws* wsi) { return *static_cast<Server*>(lws_context_user(lws_get_context(wsi))); }

// Called after each erased session and at the end of begin_stop, since a server without sessions
// has no later event that would finish the shutdown.
void check_done(Server& server) {
  if (server.stopping && server.sessions.empty()) server.done = true;
}

void erase_session(Server& server, Session* session) {
  // The timer goes first: lws still links to its `sul`, and its callback reads the session freed
  // below. Callers must not touch `session` afterwards.
  if (auto timer = server.kill_timers.find(session->id); timer != server.kill_timers.end()) {
    lws_sul_cancel(&timer->second->sul);
    server.kill_timers.erase(timer);
  }
  server.sessions.erase(session->id);
  check_done(server);
}

// A session is over when its program was reaped and its terminal closed;
// the browser then gets the closing message (after the last output).
void maybe_finish(Server& server, Session* session) {
  // Called after the reaping, the terminal's close and the browser's close; the earlier calls
  // return here or below, and the last one erases. While the browser is connected, send_output
  // closes it first, and LWS_CALLBACK_CLOSED then comes back here.
  if (!session->exited || session->pty != nullptr) return;
  if (session->ws != nullptr) {
    lws_callback_on_writable(session->ws);
    return;
  }
  erase_session(server, session);
}

void kill_timer_fired(lws_sorted_usec_list_t* sul) {
  auto* timer = reinterpret_cast<KillTimer*>(sul);
  // A negative pid signals the whole process group. Once the program is reaped its number may
  // belong to another process, hence the check.
  if (!timer->session->exited) ::kill(-timer->session->pid, SIGKILL);
}

// Asks the program to end, once per session however many causes meet: a closed tab, an idle limit,
// a lost terminal or a shutdown. The session stays in the map until reap_children sees the exit.
void hang_up(Server& server, Session* session) {
  if (session->exited || session->hung_up) return;
  session->hung_up = true;
  ::kill(-session->pid, SIGHUP);
  if (server.destroying) return;
  auto timer = std::make_unique<KillTimer>();
  timer->server = &server;
  timer->session = session;
  lws_sul_schedule(server.context, 0, &timer->sul, kill_timer_fired, kKillDelay);
  server.kill_timers[session->id] = std::move(timer);
}

// Reads what the terminal has; false at its end (the program closed it).
bool read_terminal(Session* session, int fd) {
  char buffer[16384];
  // The terminal hands out at most a few kilobytes a read: reading on up to
  // a frame's worth makes fewer, fuller frames.
  ssize_t n = 0;
  std::size_t taken = 0;
  // The limit is tested before each read, so one call can take more than a frame: with 16383 bytes
  // taken, another read may add 16384.
  while (taken < kFrame && (n = ::read(fd, buffer, sizeof buffer)) > 0) {
    taken += static_cast<std::size_t>(n);
    if (session->ws != nullptr) session->to_browser.append(buffer, static_cast<std::size_t>(n));
  }
  // An end met after some bytes is not reported yet; the next read finds it again, with nothing
  // taken.
  if (taken > 0) {
    if (session->ws == nullptr) return true;  // the tab is gone: dropped
    lws_callback_on_writable(session->ws);
    // While reading is paused the terminal fills up and the program blocks in its own writes, so a
    // slow browser slows the program instead of growing this buffer.
    if (session->to_browser.size() > kOutputHigh && !session->pty_paused) {
      session->pty_paused = true;
      lws_rx_flow_control(session->pty, 0);
    }
    return true;
  }
  // EAGAIN and EINTR mean the terminal is still open. A zero read or another error, such as the
  // EIO Linux gives when the program's side is closed, counts as the end.
  return n < 0 && (errno == EAGAIN || errno == EINTR);
}

// Takes everything the terminal holds now, without waiting.
void drain_terminal(Session* session, int fd) {
  char buffer[16384];
  ssize_t n = 0;
  // Ignores kOutputHigh and any pause, because the program has exited and this is the last chance
  // to read its output.
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
    if (session->ws != nullptr) session->to_browser.append(buffer, static_cast<std::size_t>(n));
  }
  if (session->ws != nullptr && !session->to_browser.empty()) lws_callback_on_writable(session->ws);
}

// Writes as much input as the terminal accepts and keeps the rest in order. Leftovers ask for a
// writable callback, which calls this again through pty_callback.
void write_terminal(Session* session) {
  if (session->pty == nullptr) {
    session->to_program.clear();
    return;
  }
  const int fd = lws_get_socket_fd(session->pty);
  while (!session->to_program.empty()) {
    const ssize_t n = ::write(fd, session->to_program.data(), session->to_program.size());
    if (n <= 0) break;
    session->to_program.erase(0, static_cast<std::size_t>(n));
  }
  if (!session->to_program.empty()) {
    lws_callback_on_writable(session->pty);
    // Stops taking browser messages until the program has caught up. Unlike the output side, this
    // resumes only when the buffer is completely empty.
    if (!session->ws_paused && session->ws != nullptr && session->to_program.size() > kInputHigh) {
      session->ws_paused = true;
      lws_rx_flow_control(session->ws, 0);
    }
  } else if (session->ws_paused && session->ws != nullptr) {
    session->ws_paused = false;
    lws_rx_flow_control(session->ws, 1);
  }
}

void reap_children(Server& server) {
  int status = 0;
  pid_t pid = 0;
  // Several exits can be merged into one SIGCHLD, so this loops until no ended child is left;
  // WNOHANG keeps it from blocking the event loop.
  while ((pid = ::waitpid(-1, &status, WNOHANG)) > 0) {
    for (auto& [id, session] : server.sessions) {
      if (session->pid != pid) continue;
      // Set before the terminal is closed, so that its close callback does not hang up a program
      // already reaped.
      session->exited = true;
      // Whatever the program left in its process group goes with it.
      ::kill(-pid, SIGHUP);
      if (session->pty != nullptr) {
        // The last output may still be in the terminal: take it, then close.
        drain_terminal(session.get(), lws_get_socket_fd(session->pty));
        // The writable callback sees this flag and returns -1, which makes lws close the terminal;
        // its close callback then calls maybe_finish.
        session->close_pty = true;
        lws_callback_on_writable(session->pty);
      }
      maybe_finish(server, session.get());
      // Leaving the loop is required: maybe_finish may have erased the map entry that the iterator
      // stands on.
      break;
    }
  }
}

// Ends the loop even with sessions left; run_web_server then kills what remains.
void stop_timer_fired(lws_sorted_usec_list_t* sul) {
  reinterpret_cast<Server::StopTimer*>(sul)->server->done = true;
}

void begin_stop(Server& server) {
  // A second stop signal neither restarts the time limit nor signals the programs again.
  if (server.stopping) return;
  server.stopping = true;
  std::vector<Session*> all;
  for (auto& [id, session] : server.sessions) all.push_back(session.get());
  for (auto* session : all) hang_up(server, session);
  server.stop_timer.server = &server;
  lws_sul_schedule(server.context, 0, &server.stop_timer.sul, stop_timer_fired, kStopDelay);
  check_done(server);
}

// Refuses only after the WebSocket is open, so the page can receive the reason. Returning 0 keeps
// the connection until its writable turn, which closes it with this text.
int refuse(struct lws* wsi, ConnectionData* data, const char* text) {
  data->refusal = text;
  lws_callback_on_writable(wsi);
  return 0;
}

int start_session(Server& server, struct lws* wsi, ConnectionData* data) {
  if (server.stopping) return refuse(wsi, data, kStoppingText);
  // Counts sessions whose tab is closed but whose program has not yet ended, so a place frees up
  // only when the session is erased.
  if (static_cast<int>(server.sessions.size()) >= server.options->max_sessions)
    return refuse(wsi, data, kFullText);
  QuizChild child = start_quiz_child(server.program, *server.options);
  if (!child.error.empty()) {
    std::fprintf(stderr, "velmar-quiz-web: %s\n", child.error.c_str());
    return refuse(wsi, data, kNoStartText);
  }
  auto session = std::make_unique<Session>();
  session->id = server.next_id++;
  session->pid = child.pid;
  session->ws = wsi;
  session->last_input = lws_now_usecs();
  lws_sock_file_fd_type fd{};
  fd.filefd = child.master;
  Session* raw = session.get();
  // Entered in the map before the terminal is adopted, so reap_children can find the program even
  // if the adoption fails.
  server.sessions[raw->id] = std::move(session);
  data->session = raw;
  raw->pty =
      lws_adopt_descriptor_vhost(lws_get_vhost(wsi), LWS_ADOPT_RAW_FILE_DESC, fd, "velmar-pty", nullptr);
  // The socket stays open here: after the reaping, maybe_finish requests a turn and send_output
  // closes it with kEndedText.
  if (raw->pty == nullptr) {
    // lws closed the descriptor; the program sees its terminal gone.
    hang_up(server, raw);
    return 0;
  }
  // This is how pty_callback finds its session, as that protocol has no per-connection data.
  lws_set_opaque_user_data(raw->pty, raw);
  if (server.options->idle_timeout > 0)
    lws_set_timer_usecs(wsi, static_cast<lws_usec_t>(server.options->idle_timeout) * LWS_US_PER_SEC);
  return 0;
}

// lws only notes the reason here; the connection closes because the callback returns this -1, so
// callers must pass it on.
int close_with(struct lws* wsi, int status, const char* text) {
  lws_close_reason(wsi, static_cast<lws_close_status>(status),
                   reinterpret_cast<unsigned char*>(const_cast<char*>(text)), std::strlen(text));
  return -1;
}

// Sends at most one frame per writable turn, as lws expects, and asks for another turn while there
// is more to send.
int send_output(struct lws* wsi, Session* session) {
  std::string& out = session->to_browser;
  if (!out.empty()) {
    // True when no more bytes can arrive, so an incomplete sequence need not wait any longer.
    const bool last = session->exited && session->pty == nullptr;
    // With a result of 0, fewer than 4 bytes wait for more output, since a UTF-8 sequence has at
    // most 4. For example, 2 bytes of a 3-byte character stay until the third arrives or the
    // program ends.
    std::size_t length = utf8_cut(out, kFrame);
    // A sequence cut short by the program's end goes out as it is.
    if (length == 0) length = last || out.size() >= 4 ? std::min(out.size(), kFrame) : 0;
    if (length > 0) {
      // lws writes the frame header into the LWS_PRE bytes before the payload, so that room must
      // exist.
      std::vector<unsigned char> frame(LWS_PRE + length);
      std::memcpy(frame.data() + LWS_PRE, out.data(), length);
      if (lws_write(wsi, frame.data() + LWS_PRE, length, LWS_WRITE_BINARY) < static_cast<int>(length))
        return -1;
      out.erase(0, length);
    }
    if (session->pty_paused && out.size() < kOutputHigh / 2 && session->pty != nullptr) {
      session->pty_paused = false;
      lws_rx_flow_control(session->pty, 1);
    }
    if (!out.empty() && (length > 0 || last)) {
      lws_callback_on_writable(wsi);
      return 0;
    }
    if (!out.empty()) return 0;  // the rest of a sequence is still to come
  }
  // Reached only with an empty buffer, so the closing message follows the last output.
  if (session->exited && session->pty == nullptr) return close_with(wsi, kCloseEnded, kEndedText);
  return 0;
}

// Sends the headers only; the body follows in send_asset_part, one part per writable turn.
int serve_asset(Server& server, struct lws* wsi, ConnectionData* data, const char* path) {
  if (lws_hdr_total_length(wsi, WSI_TOKEN_GET_URI) <= 0) {
    lws_return_http_status(wsi, HTTP_STATUS_METHOD_NOT_ALLOWED, nullptr);
    // A nonzero result means the connection must close; otherwise it is kept for the browser's
    // next request.
    return lws_http_transaction_completed(wsi) ? -1 : 0;
  }
  const Asset* asset = find_asset(*server.assets, path);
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
  // The declared length is the body's size, which send_asset_part must match. The chain stops at
  // the first header that does not fit in the buffer, and the connection is dropped.
  if (lws_add_http_common_headers(wsi, HTTP_STATUS_OK, type.c_str(), asset->body.size(), &p, end) != 0 ||
      !header("cache-control:", "no-cache") || !header("x-content-type-options:", "nosniff") ||
      !header("content-security-policy:",
              "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'; "
              "img-src 'self' data: blob:; "
              "style-src 'self' 'unsafe-inline'; frame-ancestors 'none'") ||
      lws_finalize_write_http_header(wsi, start, &p, end) != 0)
    return 1;
  data->asset = asset;
  data->sent = 0;
  lws_callback_on_writable(wsi);
  return 0;
}

// A body of 40000 bytes goes out as 16384, 16384 and 7232, the last marked final. An empty body is
// final at once.
int send_asset_part(struct lws* wsi, ConnectionData* data) {
  if (data->asset == nullptr) return 0;
  const std::string& body = data->asset->body;
  const std::size_t length = std::min(body.size() - data->sent, kFrame);
  std::vector<unsigned char> part(LWS_PRE + length);
  std::memcpy(part.data() + LWS_PRE, body.data() + data->sent, length);
  const bool final = data->sent + length == body.size();
  if (lws_write(wsi, part.data() + LWS_PRE, length, final ? LWS_WRITE_HTTP_FINAL : LWS_WRITE_HTTP) !=
      static_cast<int>(length))
    return 1;
  data->sent += length;
  if (final) {
    // Cleared before the connection is reused, so that a later writable turn does not continue an
    // old body.
    data->asset = nullptr;
    return lws_http_transaction_completed(wsi) ? -1 : 0;
  }
  lws_callback_on_writable(wsi);
  return 0;
}

// Gives an empty text when the header is missing, longer than 1024 bytes or cannot be copied. The
// extra byte holds the terminator lws_hdr_copy writes, and the resize drops it.
std::string header_value(struct lws* wsi, lws_token_indexes token) {
  const int length = lws_hdr_total_length(wsi, token);
  if (length <= 0 || length > 1024) return {};
  std::string value(static_cast<std::size_t>(length) + 1, '\0');
  if (lws_hdr_copy(wsi, value.data(), length + 1, token) < 0) return {};
  value.resize(static_cast<std::size_t>(length));
  return value;
}

int page_callback(struct lws* wsi, enum lws_callback_reasons reason, void* user, void* in, std::size_t len) {
  auto* data = static_cast<ConnectionData*>(user);
  switch (reason) {
    case LWS_CALLBACK_HTTP: return serve_asset(server_of(wsi), wsi, data, static_cast<const char*>(in));
    case LWS_CALLBACK_HTTP_WRITEABLE: return send_asset_part(wsi, data);
    // Comes before the WebSocket upgrade is accepted, so a refused origin never gets as far as
    // starting a program.
    case LWS_CALLBACK_FILTER_PROTOCOL_CONNECTION: {
      Server& server = server_of(wsi);
      const bool tls = !server.options->tls_cert.empty();
      return origin_allowed(header_value(wsi, WSI_TOKEN_ORIGIN), header_value(wsi, WSI_TOKEN_HOST), tls,
                            server.options->allowed_origins)
                 ? 0
                 : 1;
    }
    case LWS_CALLBACK_ESTABLISHED: {
      *data = ConnectionData{};
      // Keys and screens are small writes that must not wait for each other.
      const int one = 1;
      ::setsockopt(lws_get_socket_fd(wsi), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      return start_session(server_of(wsi), wsi, data);
    }
    case LWS_CALLBACK_RECEIVE: {
      if (data->session == nullptr) return 0;
      // Pieces of 3000 and 2000 bytes make 5000 and close the connection at the second; the first
      // has already gone to the program by then.
      if (lws_is_first_fragment(wsi)) data->message_bytes = 0;
      data->message_bytes += len;
      if (data->message_bytes > kMaxMessage)
        return close_with(wsi, LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE, kTooLargeText);
      Session* session = data->session;
      // Only browser input counts as activity; a program that keeps printing can still reach the
      // idle limit.
      session->last_input = lws_now_usecs();
      if (session->exited || session->pty == nullptr) return 0;
      session->to_program.append(static_cast<const char*>(in), len);
      write_terminal(session);
      return 0;
    }
    case LWS_CALLBACK_SERVER_WRITEABLE:
      if (data->refusal != nullptr) return close_with(wsi, kCloseRefused, data->refusal);
      if (data->session == nullptr) return 0;
      return send_output(wsi, data->session);
    case LWS_CALLBACK_TIMER: {
      Session* session = data->session;
      if (session == nullptr) return 0;
      Server& server = server_of(wsi);
      const lws_usec_t limit = static_cast<lws_usec_t>(server.options->idle_timeout) * LWS_US_PER_SEC;
      const lws_usec_t idle = lws_now_usecs() - session->last_input;
      if (idle >= limit) {
        hang_up(server, session);
      } else {
        // The timer fires once, so it is set again for the time left: with a limit of 600 seconds
        // and the last key 200 seconds ago, for 400.
        lws_set_timer_usecs(wsi, limit - idle);
      }
      return 0;
    }
    case LWS_CALLBACK_CLOSED: {
      Session* session = data->session;
      if (session == nullptr) return 0;
      data->session = nullptr;
      // Must be null before maybe_finish, which would otherwise ask for a turn on the closed
      // socket instead of erasing. maybe_finish comes last because it may free the session.
      session->ws = nullptr;
      session->to_browser.clear();
      Server& server = server_of(wsi);
      hang_up(server, session);
      maybe_finish(server, session);
      return 0;
    }
    default: break;
  }
  return lws_callback_http_dummy(wsi, reason, user, in, len);
}

// Returning -1 makes lws close the terminal, which brings LWS_CALLBACK_RAW_CLOSE_FILE; the session
// lets go of its `pty` only there.
int pty_callback(struct lws* wsi, enum lws_callback_reasons reason, void* user, void* in, std::size_t len) {
  auto* session = static_cast<Session*>(lws_get_opaque_user_data(wsi));
  switch (reason) {
    case LWS_CALLBACK_RAW_RX_FILE:
      if (session == nullptr || session->close_pty) return -1;
      return read_terminal(session, lws_get_socket_fd(wsi)) ? 0 : -1;
    case LWS_CALLBACK_RAW_WRITEABLE_FILE:
      if (session == nullptr || session->close_pty) return -1;
      write_terminal(session);
      return 0;
    case LWS_CALLBACK_RAW_CLOSE_FILE:
      if (session == nullptr) return 0;
      // The session may be freed below, so the connection must stop pointing to it first.
      lws_set_opaque_user_data(wsi, nullptr);
      session->pty = nullptr;
      session->to_program.clear();
      if (!session->exited) {
        // The terminal ended before the program did: it will get SIGHUP from
        // the kernel, and SIGKILL later should it stay.
        hang_up(server_of(wsi), session);
      }
      maybe_finish(server_of(wsi), session);
      return 0;
    default: break;
  }
  return lws_callback_http_dummy(wsi, reason, user, in, len);
}

int signal_callback(struct lws* wsi, enum lws_callback_reasons reason, void* user, void* in,
                    std::size_t len) {
  if (reason == LWS_CALLBACK_RAW_RX_FILE) {
    Server& server = server_of(wsi);
    signalfd_siginfo info{};
    // Reads until the non-blocking descriptor is empty, as several signals may be waiting.
    // Anything other than SIGCHLD is one of the three stop signals.
    while (::read(lws_get_socket_fd(wsi), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
      if (info.ssi_signo == SIGCHLD) {
        reap_children(server);
      } else {
        begin_stop(server);
      }
    }
    reap_children(server);
    return 0;
  }
  return lws_callback_http_dummy(wsi, reason, user, in, len);
}

}  // namespace

// `options` and `assets` are kept by pointer and must outlive the call. Returns 1 when the setup
// fails and 0 after a shutdown.
int run_web_server(const WebOptions& options, const std::string& program, const Assets& assets) {
  sigset_t handled;
  sigemptyset(&handled);
  for (int sig : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&handled, sig);
  // Must come before signalfd: an unblocked signal would still take its default action, so SIGTERM
  // would end the process without a shutdown.
  sigprocmask(SIG_BLOCK, &handled, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  const int signal_fd = ::signalfd(-1, &handled, SFD_NONBLOCK | SFD_CLOEXEC);
  if (signal_fd < 0) {
    std::fprintf(stderr, "velmar-quiz-web: cannot watch signals: %s\n", std::strerror(errno));
    return 1;
  }

  Server server;
  server.options = &options;
  server.program = program;
  server.assets = &assets;

  // Plain HTTP requests go to the first entry. The other names must match those given to
  // lws_adopt_descriptor_vhost, which selects the callback by name.
  static const lws_protocols kProtocols[] = {
      {"velmar-quiz", page_callback, sizeof(ConnectionData), kMaxMessage, 0, nullptr, 0},
      {"velmar-pty", pty_callback, 0, 0, 0, nullptr, 0},
      {"velmar-signals", signal_callback, 0, 0, 0, nullptr, 0},
      {nullptr, nullptr, 0, 0, 0, nullptr, 0},
  };
  lws_set_log_level(LLL_ERR, nullptr);
  lws_context_creation_info info{};
  info.port = options.listen_port;
  info.iface = options.listen_host.empty() ? nullptr : options.listen_host.c_str();
  info.protocols = kProtocols;
  info.user = &server;
  info.max_http_header_data = 4096;
  info.timeout_secs = 20;
  info.ka_time = 60;  // TCP keepalive: a tab whose machine vanished is noticed
  // After 60 quiet seconds, 3 unanswered probes 10 seconds apart end the connection, about 90
  // seconds in all; the close callback then hangs up the program.
  info.ka_probes = 3;
  info.ka_interval = 10;
  if (!options.tls_cert.empty()) {
    info.options |= LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
    info.ssl_cert_filepath = options.tls_cert.c_str();
    info.ssl_private_key_filepath = options.tls_key.c_str();
  }
  server.context = lws_create_context(&info);
  if (server.context == nullptr) {
    std::fprintf(stderr, "velmar-quiz-web: cannot listen on %s:%d\n", options.listen_host.c_str(),
                 options.listen_port);
    ::close(signal_fd);
    return 1;
  }
  // The name lws gives the vhost it creates together with the context.
  lws_vhost* vhost = lws_get_vhost_by_name(server.context, "default");
  lws_sock_file_fd_type fd{};
  fd.filefd = signal_fd;
  if (vhost == nullptr ||
      lws_adopt_descriptor_vhost(vhost, LWS_ADOPT_RAW_FILE_DESC, fd, "velmar-signals", nullptr) == nullptr) {
    std::fprintf(stderr, "velmar-quiz-web: cannot watch signals\n");
    lws_context_destroy(server.context);
    return 1;
  }
  std::printf("velmar-quiz-web: listening on %s://%s:%d/\n", options.tls_cert.empty() ? "http" : "https",
              options.listen_host.empty() ? "*" : options.listen_host.c_str(),
              lws_get_vhost_listen_port(vhost));
  // Output to a pipe or a file is buffered, so without this a supervisor would not see the line
  // while the server runs.
  std::fflush(stdout);

  while (!server.done && lws_service(server.context, 0) >= 0) {
  }
  // Past the shutdown's time limit: what is left is ended for good.
  std::vector<pid_t> left;
  // Empty after a shutdown in which every session finished. Reaped programs are left out, as their
  // pids may be in use again.
  for (auto& [id, session] : server.sessions) {
    if (!session->exited) left.push_back(session->pid);
  }
  for (pid_t pid : left) ::kill(-pid, SIGKILL);
  // Destroying the context still runs close callbacks, which call hang_up; this flag stops them
  // from adding timers to it.
  server.destroying = true;
  lws_context_destroy(server.context);
  // The loop no longer reaps, so the killed programs are collected here, waiting for each.
  for (pid_t pid : left) ::waitpid(pid, nullptr, 0);
  return 0;
}

}  // namespace velmar::web
