// What the printers share inside platform: SIGPIPE held back while output
// goes to a pipe or socket whose reader may have gone away.
#pragma once

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <ctime>

namespace velmar::platform {

// While alive, SIGPIPE is blocked for this thread; a SIGPIPE raised in that
// time (and not pending before) is taken back when saw(EPIPE) is called, so
// the failed write shows as an error instead of ending the program.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_only_);
    sigaddset(&pipe_only_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_only_, &previous_);
  }
  ~SigpipeHeld() {
    drain();
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

  // Returns err; after EPIPE the signal it raised is taken back.
  int saw(int err) {
    if (err == EPIPE) drain();
    return err;
  }

 private:
  void drain() {
    if (was_pending_) return;
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) != 1) return;
    timespec zero{0, 0};
    sigtimedwait(&pipe_only_, nullptr, &zero);
  }

  sigset_t pipe_only_;
  sigset_t previous_;
  bool was_pending_ = false;
};

}  // namespace velmar::platform
