/*
 * Runs the whole server from one lws event loop. Signals are blocked and read from a descriptor
 * that lws watches like a connection, so reaping and shutdown happen in ordinary callbacks and may
 * touch the shared Server freely. A stop signal hangs up every session; the loop then ends when
 * the last session is gone or when the stop timer fires, and whatever still runs is killed and
 * reaped.
 */
#include "web_server.h"

#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include <libwebsockets.h>

#include "pty_session.h"
#include "request_check.h"
#include "server_state.h"
#include "socket_protocol.h"

namespace velmar::web {

namespace {

constexpr const char* kSignalProtocol = "velmar-signals";
constexpr lws_usec_t kStopDelay = 10 * LWS_US_PER_SEC;  // the longest a shutdown waits

void stop_timer_fired(lws_sorted_usec_list_t* sul) {
  reinterpret_cast<Server::StopTimer*>(sul)->server->done = true;
}

// A second stop signal returns at once and so does not push the deadline back. stopping is set
// first because start_session and check_done go by it. The pointers are copied so that the loop
// does not walk the map while hang_up runs.
void begin_stop(Server& server) {
  if (server.stopping) return;
  server.stopping = true;
  std::vector<Session*> all;
  for (auto& [id, session] : server.sessions) all.push_back(session.get());
  for (auto* session : all) hang_up(server, session);
  server.stop_timer.server = &server;
  lws_sul_schedule(server.context, 0, &server.stop_timer.sul, stop_timer_fired, kStopDelay);
  // With no session open there is nothing to wait for, and the server is done right here.
  check_done(server);
}

int signal_callback(struct lws* wsi, enum lws_callback_reasons reason, void* user, void* in,
                    std::size_t len) {
  if (reason == LWS_CALLBACK_RAW_RX_FILE) {
    Server& server = server_of(wsi);
    signalfd_siginfo info{};
    // The descriptor is non-blocking, so the read that finds nothing more ends the loop. Pending
    // signals of one kind merge: one SIGCHLD record can stand for several ended programs.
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

int run_web_server(const WebOptions& options, const std::string& program, const Assets& assets) {
  sigset_t handled;
  sigemptyset(&handled);
  for (int sig : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&handled, sig);
  // A signalfd delivers just the signals that are blocked; unblocked, SIGTERM would end the
  // process on the spot. One that arrives during start-up stays pending until the loop reads it.
  sigprocmask(SIG_BLOCK, &handled, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  const int signal_fd = ::signalfd(-1, &handled, SFD_NONBLOCK | SFD_CLOEXEC);
  if (signal_fd < 0) {
    std::fprintf(stderr, "velmar-quiz-web: cannot watch signals: %s\n", std::strerror(errno));
    return 1;
  }

  // Keeps pointers to options and assets, so the caller's objects must live until this function
  // returns.
  Server server;
  server.options = &options;
  server.program = program;
  server.assets = &assets;

  // lws keeps the table for the context's life, which ends in this function.
  const lws_protocols protocols[] = {
      page_protocol(),
      pty_protocol(),
      {kSignalProtocol, signal_callback, 0, 0, 0, nullptr, 0},
      {nullptr, nullptr, 0, 0, 0, nullptr, 0},
  };
  lws_set_log_level(LLL_ERR, nullptr);
  lws_context_creation_info info{};
  info.port = options.listen_port;
  info.iface = options.listen_host.empty() ? nullptr : options.listen_host.c_str();
  info.protocols = protocols;
  // server_of gets the Server back from here in every callback.
  info.user = &server;
  info.max_http_header_data2 = kHeaderSpace;
  info.timeout_secs = 20;
  info.ka_time = 60;  // TCP keepalive: a tab whose machine vanished is noticed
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
  lws_vhost* vhost = lws_get_vhost_by_name(server.context, "default");
  lws_sock_file_fd_type fd{};
  fd.filefd = signal_fd;
  if (vhost == nullptr ||
      lws_adopt_descriptor_vhost(vhost, LWS_ADOPT_RAW_FILE_DESC, fd, kSignalProtocol, nullptr) == nullptr) {
    std::fprintf(stderr, "velmar-quiz-web: cannot watch signals\n");
    lws_context_destroy(server.context);
    return 1;
  }
  std::printf("velmar-quiz-web: listening on %s://%s:%d/\n", options.tls_cert.empty() ? "http" : "https",
              options.listen_host.empty() ? "*" : options.listen_host.c_str(),
              lws_get_vhost_listen_port(vhost));
  // Into a pipe or a file stdout is fully buffered, and the line would otherwise sit there while
  // the server runs.
  std::fflush(stdout);

  while (!server.done && lws_service(server.context, 0) >= 0) {
  }
  // Past the shutdown's time limit: what is left is ended for good.
  std::vector<pid_t> left;
  // Collected before the context goes, since closing its connections can end sessions. A reaped
  // program is left out: its pid may belong to another process by now.
  for (auto& [id, session] : server.sessions) {
    if (!session->exited) left.push_back(session->pid);
  }
  // The negative pid reaches the program's whole process group, children included.
  for (pid_t pid : left) ::kill(-pid, SIGKILL);
  // Must be set before the destroy call, which still runs the close callbacks, and those call
  // hang_up.
  server.destroying = true;
  lws_context_destroy(server.context);
  for (pid_t pid : left) ::waitpid(pid, nullptr, 0);
  return 0;
}

}  // namespace velmar::web
