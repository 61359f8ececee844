#!/usr/bin/env bash
# One EXIT trap for the end-to-end test scripts and the libraries they
# source, so that none of them replaces another's clean-up. Source this file
# (the other libraries do); sourcing it again changes nothing.
#
#   on_exit CMD    run the shell command CMD when the script exits, however
#                  it ends (success, failure, set -e, a signal bash handles);
#                  the commands run in the order they were registered, so
#                  what a library registers when it is sourced (stopping the
#                  programs it starts) runs before the test's own clean-up,
#                  and a failing command does not keep the others from running
#
# Do not set another EXIT trap in a script that uses this.

if [ -z "${VELMAR_CLEANUP_LIB:-}" ]; then
  VELMAR_CLEANUP_LIB=1
  VELMAR_ON_EXIT=()

  on_exit() { VELMAR_ON_EXIT+=("$1"); }

  _velmar_run_on_exit() {
    local cmd
    for cmd in "${VELMAR_ON_EXIT[@]}"; do
      eval "$cmd" || true
    done
  }
  trap _velmar_run_on_exit EXIT
fi
