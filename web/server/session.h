// One browser tab's quiz program: its pseudo-terminal, the bytes on their
// way in both directions and where it is in its life.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include <libwebsockets.h>

namespace velmar::web {

struct Session {
  std::uint64_t id = 0;
  pid_t pid = -1;                       // the quiz program, leader of its own process group
  struct lws* ws = nullptr;             // the browser's connection; null once it closed
  struct lws* pty = nullptr;            // the pseudo-terminal's master; null once closed
  std::string to_browser;               // program output not yet sent
  std::string to_program;               // keys not yet written to the terminal
  bool exited = false;                  // reaped
  bool hung_up = false;                 // SIGHUP sent
  bool close_pty = false;               // the terminal is to be closed at its next turn
  bool pty_paused = false;              // reading the terminal stopped (browser is slow)
  bool ws_paused = false;               // reading the browser stopped (program is slow)
  lws_usec_t last_input = 0;            // when the browser last sent a key
  lws_sorted_usec_list_t kill_timer{};  // SIGKILL when SIGHUP was not enough
};

}  // namespace velmar::web
