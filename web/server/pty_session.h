// The programs' side of the sessions: starting the quiz program on its
// pseudo-terminal, moving bytes between the terminal and the session's
// buffers with flow control both ways, hanging a program up (SIGHUP, then
// SIGKILL should it stay), reaping it, and ending the session once both its
// program and its terminal are gone.
#pragma once

#include <libwebsockets.h>

#include "server_state.h"
#include "session.h"

namespace velmar::web {

// Starts the quiz program for the browser connection `ws` and adds its
// session to the server; nullptr, with the reason on stderr, when the
// program could not be started. When lws could not take the terminal the
// session comes back hung up already, with no terminal.
Session* start_pty_session(Server& server, struct lws* ws);

// Writes the keys waiting for the program to its terminal, as much as it
// takes now; reading the browser stops while too many wait, and goes on
// once they are written.
void write_terminal(Session* session);

// Reading the terminal, stopped while too much output waited for the
// browser, goes on once less than half of that waits.
void resume_terminal(Session* session);

// SIGHUP to the session's process group, once, and SIGKILL to it 5 s later
// should the program not have ended (no timer while the server is being
// destroyed).
void hang_up(Server& server, Session* session);

// A session is over when its program was reaped and its terminal closed:
// the browser, if still there, is sent the rest and the closing message;
// without a browser the session is removed.
void maybe_finish(Server& server, Session* session);

// Reaps every program that ended (after SIGCHLD), takes the last output from
// its terminal and closes it.
void reap_children(Server& server);

// The lws protocol of the terminals' descriptors.
lws_protocols pty_protocol();

}  // namespace velmar::web
