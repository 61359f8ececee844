#include "socket_protocol.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "http_files.h"
#include "pty_session.h"
#include "request_check.h"
#include "server_state.h"
#include "session.h"
#include "utf8_text.h"

namespace velmar::web {

namespace {

constexpr const char* kProtocolName = "velmar-quiz";
constexpr std::size_t kMaxMessage = 4096;  // one message from the browser (keys, a paste)

constexpr const char* kEndedText = "The quiz program has ended. Reload to start again.";
constexpr const char* kFullText = "All quiz places are taken. Please try again in a few minutes.";
constexpr const char* kStoppingText = "The quiz server is shutting down. Please try again later.";
constexpr const char* kNoStartText = "The quiz program could not be started.";
constexpr const char* kTooLargeText = "Too much input at once.";
constexpr const char* kNotUtf8Text = "Text that is not UTF-8.";
// Close codes the page tells apart (4000-4999 are the application's own).
constexpr int kCloseEnded = 1000;
constexpr int kCloseRefused = 4001;

// What lws keeps for each connection on the page's protocol: an HTTP
// request for an asset, or a WebSocket carrying one session. lws allocates
// it zeroed and frees it without a destructor: plain data only.
struct ConnectionData {
  AssetTransfer http;
  Session* session = nullptr;
  const char* refusal = nullptr;       // closes at the first turn with this text
  std::size_t message_bytes = 0;       // of the message being received
  std::array<char, kMaxMessage> text;  // a text message until it is whole
};

int refuse(struct lws* wsi, ConnectionData* data, const char* text) {
  data->refusal = text;
  lws_callback_on_writable(wsi);
  return 0;
}

int start_session(Server& server, struct lws* wsi, ConnectionData* data) {
  if (server.stopping) return refuse(wsi, data, kStoppingText);
  if (static_cast<int>(server.sessions.size()) >= server.options->max_sessions)
    return refuse(wsi, data, kFullText);
  Session* session = start_pty_session(server, wsi);
  if (session == nullptr) return refuse(wsi, data, kNoStartText);
  data->session = session;
  if (session->pty != nullptr && server.options->idle_timeout > 0)
    lws_set_timer_usecs(wsi, static_cast<lws_usec_t>(server.options->idle_timeout) * LWS_US_PER_SEC);
  return 0;
}

int close_with(struct lws* wsi, int status, const char* text) {
  lws_close_reason(wsi, static_cast<lws_close_status>(status),
                   reinterpret_cast<unsigned char*>(const_cast<char*>(text)), std::strlen(text));
  return -1;
}

int send_output(struct lws* wsi, Session* session) {
  std::string& out = session->to_browser;
  if (!out.empty()) {
    const bool last = session->exited && session->pty == nullptr;
    std::size_t length = utf8_cut(out, kFrame);
    // A sequence cut short by the program's end goes out as it is.
    if (length == 0) length = last || out.size() >= 4 ? std::min(out.size(), kFrame) : 0;
    if (length > 0) {
      std::vector<unsigned char> frame(LWS_PRE + length);
      std::memcpy(frame.data() + LWS_PRE, out.data(), length);
      if (lws_write(wsi, frame.data() + LWS_PRE, length, LWS_WRITE_BINARY) < static_cast<int>(length))
        return -1;
      out.erase(0, length);
    }
    resume_terminal(session);
    if (!out.empty() && (length > 0 || last)) {
      lws_callback_on_writable(wsi);
      return 0;
    }
    if (!out.empty()) return 0;  // the rest of a sequence is still to come
  }
  if (session->exited && session->pty == nullptr) return close_with(wsi, kCloseEnded, kEndedText);
  return 0;
}

int receive_keys(struct lws* wsi, ConnectionData* data, const void* in, std::size_t len) {
  if (data->session == nullptr) return 0;
  if (lws_is_first_fragment(wsi)) data->message_bytes = 0;
  data->message_bytes += len;
  if (data->message_bytes > kMaxMessage)
    return close_with(wsi, LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE, kTooLargeText);
  Session* session = data->session;
  session->last_input = lws_now_usecs();
  std::string_view keys(static_cast<const char*>(in), len);
  if (!lws_frame_is_binary(wsi)) {
    // A text message reaches the program only whole and checked: one that
    // is not UTF-8 ends the session (1007) with none of it taken as keys.
    // message_bytes, checked above, is where this part goes.
    std::memcpy(data->text.data() + data->message_bytes - len, in, len);
    if (!lws_is_final_fragment(wsi)) return 0;
    keys = std::string_view(data->text.data(), data->message_bytes);
    if (!utf8_valid(keys)) return close_with(wsi, LWS_CLOSE_STATUS_INVALID_PAYLOAD, kNotUtf8Text);
  }
  if (session->exited || session->pty == nullptr) return 0;
  session->to_program += keys;
  write_terminal(session);
  return 0;
}

// The idle timeout's turn: a session without a key for that long is hung
// up, else the timer is set for the rest of the time.
int idle_timer(struct lws* wsi, ConnectionData* data) {
  Session* session = data->session;
  if (session == nullptr) return 0;
  Server& server = server_of(wsi);
  const lws_usec_t limit = static_cast<lws_usec_t>(server.options->idle_timeout) * LWS_US_PER_SEC;
  const lws_usec_t idle = lws_now_usecs() - session->last_input;
  if (idle >= limit) {
    hang_up(server, session);
  } else {
    lws_set_timer_usecs(wsi, limit - idle);
  }
  return 0;
}

int page_callback(struct lws* wsi, enum lws_callback_reasons reason, void* user, void* in, std::size_t len) {
  auto* data = static_cast<ConnectionData*>(user);
  switch (reason) {
    case LWS_CALLBACK_HTTP: {
      const RequestVerdict verdict = check_request(wsi, *server_of(wsi).options, false);
      if (verdict != RequestVerdict::kServe) return refuse_request(wsi, verdict);
      return serve_asset(*server_of(wsi).assets, wsi, data->http, static_cast<const char*>(in));
    }
    case LWS_CALLBACK_HTTP_WRITEABLE: return send_asset_part(wsi, data->http);
    case LWS_CALLBACK_HTTP_CONFIRM_UPGRADE: {
      // Refused here, the upgrade is answered with the status alone (lws
      // completes the transaction) and no quiz program is started.
      const RequestVerdict verdict = check_request(wsi, *server_of(wsi).options, true);
      if (verdict == RequestVerdict::kServe) return 0;
      return lws_return_http_status(wsi, refusal_status(verdict), nullptr) != 0 ? -1 : 1;
    }
    case LWS_CALLBACK_ESTABLISHED: {
      *data = ConnectionData{};
      // Keys and screens are small writes that must not wait for each other.
      const int one = 1;
      ::setsockopt(lws_get_socket_fd(wsi), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      return start_session(server_of(wsi), wsi, data);
    }
    case LWS_CALLBACK_RECEIVE: return receive_keys(wsi, data, in, len);
    case LWS_CALLBACK_SERVER_WRITEABLE:
      if (data->refusal != nullptr) return close_with(wsi, kCloseRefused, data->refusal);
      if (data->session == nullptr) return 0;
      return send_output(wsi, data->session);
    case LWS_CALLBACK_TIMER: return idle_timer(wsi, data);
    case LWS_CALLBACK_CLOSED: {
      Session* session = data->session;
      if (session == nullptr) return 0;
      data->session = nullptr;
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

}  // namespace

lws_protocols page_protocol() {
  return {kProtocolName, page_callback, sizeof(ConnectionData), kMaxMessage, 0, nullptr, 0};
}

}  // namespace velmar::web
