#!/usr/bin/env bash
# Helpers for end-to-end tests that run a full-screen program in a detached
# tmux session, type at it and read its screen back. Source this file.
# Works without a terminal (CI, as root): tmux runs detached on a private
# server that is killed when the test script exits.
#
#   tmux_require               exit 77 (the skip code) when tmux is missing
#   tmux_start NAME TERM CMD   run the shell command CMD in a new session NAME
#                              at exactly 80 x 25, with TERM set for CMD
#   tmux_start_sized NAME W H TERM CMD   the same at W x H
#   tmux_send NAME KEY...      tmux key names: F1, Up, C-Left, Enter, Escape,
#                              BSpace, PPage, IC, DC, S-F11, "x" ...
#   tmux_type NAME TEXT        TEXT typed literally (UTF-8 is sent as is)
#   tmux_screen NAME           the 25 rows as text
#   tmux_row NAME ROW          one row (from 1) as text
#   tmux_screen_sgr NAME       the rows with their colour escapes (capture-pane -e)
#   tmux_cell NAME ROW COL     colours of one cell (from 1), e.g. "fg=15 bg=1":
#                              0-15 in PC numbering (1 blue, 4 red), "d" for the
#                              terminal default, plus " bold" / " blink" / " reverse"
#   tmux_wait_for NAME TEXT [SECONDS]    wait until TEXT is on the screen
#                                        (default 10 s); on timeout print the
#                                        screen to stderr and return 1
#   tmux_wait_gone NAME TEXT [SECONDS]   wait until TEXT has left the screen
#   tmux_wait_exit NAME [SECONDS]        wait until CMD has ended; prints its
#                                        exit status (128+N for signal N)
#   tmux_resize NAME W H       resize the window
#   tmux_record NAME FILE      append every byte the program writes from now
#                              on to FILE (for counting output)
#   tmux_pane_value NAME FORMAT          a tmux format of the pane, e.g.
#                                        '#{alternate_on}' or '#{pane_pid}'
#   program_pid NAME           the process id of the program in the pane (the
#                              pane's process, or its one child when that is
#                              the shell running CMD)
#   tmux_kill NAME             end the session
#
# The session keeps its pane after CMD ends (remain-on-exit), so the last
# screen and the exit status can still be read.
#
# For the test scripts (one may define its own fail or expect in their place):
#   tmux_test_begin            what a test starts with, after its
#                              set -euo pipefail and its arguments:
#                              tmux_require, and $work, a scratch folder
#                              removed on exit
#   fail MESSAGE               print "FAILED: MESSAGE", exit 1
#   expect NAME TEXT [SECONDS] tmux_wait_for, or fail
#   expect_row NAME ROW PATTERN  wait (10 s) until screen row ROW matches the
#                              extended regex PATTERN, or fail
#   expect_cell NAME ROW COL COLOURS  tmux_cell is COLOURS now, or fail
# Clean-up of its own: on_exit CMD (cleanup_lib.sh), not another EXIT trap.

VELMAR_TMUX_SOCKET="velmar-e2e-$$"
VELMAR_TMUX_LIB_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$VELMAR_TMUX_LIB_DIR/cleanup_lib.sh"

_vt() { env -u TMUX tmux -u -L "$VELMAR_TMUX_SOCKET" "$@"; }

tmux_require() {
  if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed" >&2
    exit 77
  fi
}

VELMAR_TMUX_STATUS_DIR=$(mktemp -d)
_velmar_tmux_cleanup() {
  _vt kill-server >/dev/null 2>&1 || true
  rm -rf "$VELMAR_TMUX_STATUS_DIR"
}
on_exit _velmar_tmux_cleanup

tmux_start_sized() {
  local name=$1 width=$2 height=$3 term=$4
  shift 4
  local conf
  conf=$(mktemp)
  # No status line (it would take a row), keep dead panes, no key delays.
  cat >"$conf" <<'CONF'
set -g status off
set -g remain-on-exit on
set -g escape-time 0
set -g history-limit 100
CONF
  # The command runs under sh with a UTF-8 locale so the program's
  # Unicode output is understood.
  # An outer shell waits for CMD and writes its exit status (128+N after
  # signal N) to a file: tmux itself does not always learn the status of a
  # pane whose program closed the terminal before it ended.
  local status_file="$VELMAR_TMUX_STATUS_DIR/$name.status"
  rm -f "$status_file"
  LANG=C.UTF-8 LC_ALL=C.UTF-8 _vt -f "$conf" new-session -d -s "$name" -x "$width" -y "$height" \
    env "TERM=$term" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    sh -c 'sh -c "$1"; echo $? > "$2.tmp" && mv "$2.tmp" "$2"' sh "$*" "$status_file"
  local rc=$?
  rm -f "$conf"
  return $rc
}

tmux_start() {
  local name=$1 term=$2
  shift 2
  tmux_start_sized "$name" 80 25 "$term" "$@"
}

tmux_send() {
  local name=$1
  shift
  _vt send-keys -t "$name" "$@"
}

tmux_type() { _vt send-keys -t "$1" -l -- "$2"; }

tmux_screen() { _vt capture-pane -p -t "$1"; }

tmux_row() { tmux_screen "$1" | sed -n "$2p"; }

tmux_screen_sgr() { _vt capture-pane -p -e -t "$1"; }

tmux_cell() {
  tmux_screen_sgr "$1" | python3 "$VELMAR_TMUX_LIB_DIR/sgr_cell.py" "$2" "$3"
}

tmux_wait_for() {
  local name=$1 text=$2 seconds=${3:-10}
  local end=$((SECONDS + seconds))
  while :; do
    if tmux_screen "$name" | grep -qF -- "$text"; then return 0; fi
    if [ $SECONDS -ge $end ]; then
      echo "timed out waiting for: $text" >&2
      tmux_screen "$name" | sed 's/^/  | /' >&2
      return 1
    fi
    sleep 0.05
  done
}

tmux_wait_gone() {
  local name=$1 text=$2 seconds=${3:-10}
  local end=$((SECONDS + seconds))
  while tmux_screen "$name" | grep -qF -- "$text"; do
    if [ $SECONDS -ge $end ]; then
      echo "timed out waiting for this to go: $text" >&2
      tmux_screen "$name" | sed 's/^/  | /' >&2
      return 1
    fi
    sleep 0.05
  done
}

tmux_pane_value() { _vt display-message -p -t "$1" "$2"; }

tmux_wait_exit() {
  local name=$1 seconds=${2:-10}
  local end=$((SECONDS + seconds))
  local status_file="$VELMAR_TMUX_STATUS_DIR/$name.status"
  while [ ! -s "$status_file" ]; do
    if [ $SECONDS -ge $end ]; then
      echo "timed out waiting for the program in $name to end" >&2
      return 1
    fi
    sleep 0.05
  done
  cat "$status_file"
}

tmux_resize() { _vt resize-window -t "$1" -x "$2" -y "$3"; }

tmux_record() { _vt pipe-pane -t "$1" -O "cat >> '$2'"; }

program_pid() {
  local pid
  pid=$(tmux_pane_value "$1" '#{pane_pid}')
  # sh -c CMD: the shell may run CMD as its child instead of exec'ing it.
  while [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = sh ] || [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = env ]; do
    local child
    child=$(cat "/proc/$pid/task/$pid/children" 2>/dev/null | awk '{ print $1 }')
    [ -n "$child" ] || break
    pid=$child
  done
  echo "$pid"
}

tmux_kill() { _vt kill-session -t "$1" >/dev/null 2>&1 || true; }

tmux_test_begin() {
  tmux_require
  # shellcheck disable=SC2034  # the test's
  work=$(mktemp -d)
  # shellcheck disable=SC2016  # $work as it is at exit
  on_exit 'rm -rf "$work"'
}

fail() {
  echo "FAILED: $1" >&2
  exit 1
}

expect() { tmux_wait_for "$1" "$2" "${3:-10}" || fail "$1: the screen never showed: $2"; }

expect_row() {
  local end=$((SECONDS + 10))
  until tmux_row "$1" "$2" | grep -qE -- "$3"; do
    if [ $SECONDS -ge $end ]; then
      tmux_screen "$1" | sed 's/^/  | /' >&2
      fail "row $2 never matched: $3"
    fi
    sleep 0.05
  done
}

expect_cell() {
  local got
  got=$(tmux_cell "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "cell $2,$3: '$got', wanted '$4'"
}
