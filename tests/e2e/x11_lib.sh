#!/usr/bin/env bash
# Helpers for end-to-end tests in a real xterm on a private X server (Xvfb),
# read back through screenshots. Source this file.
#
#   x11_require                exit 77 (the skip code) when Xvfb, xterm or
#                              xwd is missing
#   x11_start                  start Xvfb on a free display number (stopped
#                              when the test script exits); sets DISPLAY
#   xterm_start ARGS... -e CMD  an xterm at 80 x 25 in the top-left corner
#                              with the 6x13 font (no window manager, so
#                              cell R,C from 1 is at x = 2 + 6 (C-1),
#                              y = 2 + 13 (R-1)); sets XTERM_PID
#   x11_shot FILE              a screenshot of the whole screen
#   x11_cell_box ROW COL [CELLS]        "X Y W H" of the cells' pixels
#   xwd_pixels ...             tests/e2e/xwd_pixels.py (diff, lit, hline, vline)

VELMAR_X11_LIB_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
VELMAR_X11_CELL_W=6
VELMAR_X11_CELL_H=13

x11_require() {
  local tool
  for tool in Xvfb xterm xwd python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed" >&2
      exit 77
    fi
  done
}

_velmar_x11_cleanup() {
  [ -n "${XTERM_PID:-}" ] && kill "$XTERM_PID" 2>/dev/null
  [ -n "${VELMAR_XVFB_PID:-}" ] && kill "$VELMAR_XVFB_PID" 2>/dev/null
  wait 2>/dev/null
}

x11_start() {
  local n
  for n in $(seq 70 99); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
    VELMAR_XVFB_PID=$!
    local i
    for i in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    if kill -0 "$VELMAR_XVFB_PID" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      export DISPLAY=":$n"
      return 0
    fi
  done
  echo "cannot start Xvfb" >&2
  return 1
}

xterm_start() {
  xterm -fn 6x13 -geometry 80x25+0+0 +sb -bg black -fg grey "$@" >/dev/null 2>&1 &
  XTERM_PID=$!
}

x11_shot() { xwd -root -silent -out "$1"; }

x11_cell_box() {
  local row=$1 col=$2 cells=${3:-1}
  echo "$((2 + VELMAR_X11_CELL_W * (col - 1))) $((2 + VELMAR_X11_CELL_H * (row - 1)))" \
    "$((VELMAR_X11_CELL_W * cells)) $VELMAR_X11_CELL_H"
}

xwd_pixels() { python3 "$VELMAR_X11_LIB_DIR/xwd_pixels.py" "$@"; }
