#include "pty_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>

#include "quiz_child.h"

namespace velmar::web {

namespace {

constexpr const char* kProtocolName = "velmar-pty";
constexpr std::size_t kOutputHigh = std::size_t{256} * 1024;  // stop reading the terminal above this
constexpr std::size_t kInputHigh = std::size_t{64} * 1024;    // stop reading the browser above this
constexpr lws_usec_t kKillDelay = 5 * LWS_US_PER_SEC;         // SIGHUP, then SIGKILL after this

void erase_session(Server& server, Session* session) {
  if (auto timer = server.kill_timers.find(session->id); timer != server.kill_timers.end()) {
    lws_sul_cancel(&timer->second->sul);
    server.kill_timers.erase(timer);
  }
  server.sessions.erase(session->id);
  check_done(server);
}

void kill_timer_fired(lws_sorted_usec_list_t* sul) {
  auto* timer = reinterpret_cast<KillTimer*>(sul);
  if (!timer->session->exited) ::kill(-timer->session->pid, SIGKILL);
}

// Reads what the terminal has; false at its end (the program closed it).
bool read_terminal(Session* session, int fd) {
  char buffer[16384];
  // The terminal hands out at most a few kilobytes a read: reading on up to
  // a frame's worth makes fewer, fuller frames.
  ssize_t n = 0;
  std::size_t taken = 0;
  while (taken < kFrame && (n = ::read(fd, buffer, sizeof buffer)) > 0) {
    taken += static_cast<std::size_t>(n);
    if (session->ws != nullptr) session->to_browser.append(buffer, static_cast<std::size_t>(n));
  }
  if (taken > 0) {
    if (session->ws == nullptr) return true;  // the tab is gone: dropped
    lws_callback_on_writable(session->ws);
    if (session->to_browser.size() > kOutputHigh && !session->pty_paused) {
      session->pty_paused = true;
      lws_rx_flow_control(session->pty, 0);
    }
    return true;
  }
  return n < 0 && (errno == EAGAIN || errno == EINTR);
}

// Takes everything the terminal holds now, without waiting.
void drain_terminal(Session* session, int fd) {
  char buffer[16384];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
    if (session->ws != nullptr) session->to_browser.append(buffer, static_cast<std::size_t>(n));
  }
  if (session->ws != nullptr && !session->to_browser.empty()) lws_callback_on_writable(session->ws);
}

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

}  // namespace

Session* start_pty_session(Server& server, struct lws* ws) {
  QuizChild child = start_quiz_child(server.program, *server.options);
  if (!child.error.empty()) {
    std::fprintf(stderr, "velmar-quiz-web: %s\n", child.error.c_str());
    return nullptr;
  }
  auto session = std::make_unique<Session>();
  session->id = server.next_id++;
  session->pid = child.pid;
  session->ws = ws;
  session->last_input = lws_now_usecs();
  lws_sock_file_fd_type fd{};
  fd.filefd = child.master;
  Session* raw = session.get();
  server.sessions[raw->id] = std::move(session);
  raw->pty =
      lws_adopt_descriptor_vhost(lws_get_vhost(ws), LWS_ADOPT_RAW_FILE_DESC, fd, kProtocolName, nullptr);
  if (raw->pty == nullptr) {
    // lws closed the descriptor; the program sees its terminal gone.
    hang_up(server, raw);
    return raw;
  }
  lws_set_opaque_user_data(raw->pty, raw);
  return raw;
}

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
    if (!session->ws_paused && session->ws != nullptr && session->to_program.size() > kInputHigh) {
      session->ws_paused = true;
      lws_rx_flow_control(session->ws, 0);
    }
  } else if (session->ws_paused && session->ws != nullptr) {
    session->ws_paused = false;
    lws_rx_flow_control(session->ws, 1);
  }
}

void resume_terminal(Session* session) {
  if (session->pty_paused && session->to_browser.size() < kOutputHigh / 2 && session->pty != nullptr) {
    session->pty_paused = false;
    lws_rx_flow_control(session->pty, 1);
  }
}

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

void maybe_finish(Server& server, Session* session) {
  if (!session->exited || session->pty != nullptr) return;
  if (session->ws != nullptr) {
    lws_callback_on_writable(session->ws);
    return;
  }
  erase_session(server, session);
}

void reap_children(Server& server) {
  int status = 0;
  pid_t pid = 0;
  while ((pid = ::waitpid(-1, &status, WNOHANG)) > 0) {
    for (auto& [id, session] : server.sessions) {
      if (session->pid != pid) continue;
      session->exited = true;
      // Whatever the program left in its process group goes with it.
      ::kill(-pid, SIGHUP);
      if (session->pty != nullptr) {
        // The last output may still be in the terminal: take it, then close.
        drain_terminal(session.get(), lws_get_socket_fd(session->pty));
        session->close_pty = true;
        lws_callback_on_writable(session->pty);
      }
      maybe_finish(server, session.get());
      break;
    }
  }
}

lws_protocols pty_protocol() { return {kProtocolName, pty_callback, 0, 0, 0, nullptr, 0}; }

}  // namespace velmar::web
