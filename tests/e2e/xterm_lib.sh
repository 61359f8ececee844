# A real xterm on a virtual X server (Xvfb) for the end-to-end tests:
# start it on a command, send it keys, take screenshots. Every X server,
# xterm and file is the test's own and is stopped or removed on exit.
#
#   source xterm_lib.sh
#   xterm_require                    # exits 77 (skip) when a tool is missing
#   xterm_start "CMD" [XTERM OPTION...]   # one xterm, 80 x 25, running CMD
#   xterm_keys KEY...                # X key names: Return, F3, Tab, space...
#   xterm_type TEXT
#   xterm_screenshot FILE            # the xterm window as an XWD image
#   xterm_exited                     # true once CMD has ended
# Pixels of a screenshot: xwd_image.py (python3, no other packages).

VELMAR_XTERM_LIB_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
VELMAR_XTERM_DIR=$(mktemp -d)
VELMAR_XVFB_PID=
VELMAR_XTERM_PID=
VELMAR_XTERM_WINDOW=

xterm_require() {
  local tool
  for tool in Xvfb xterm xwd xdotool python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed" >&2
      exit 77
    fi
  done
}

_velmar_xterm_cleanup() {
  [ -n "$VELMAR_XTERM_PID" ] && kill "$VELMAR_XTERM_PID" 2>/dev/null
  [ -n "$VELMAR_XVFB_PID" ] && kill "$VELMAR_XVFB_PID" 2>/dev/null
  [ -n "$VELMAR_XVFB_PID" ] && wait "$VELMAR_XVFB_PID" 2>/dev/null
  rm -rf "$VELMAR_XTERM_DIR"
  return 0
}

# A display number nobody uses: the first free one from 90 up.
_velmar_free_display() {
  local n=$((90 + $$ % 400))
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo $n
}

xterm_start() {
  local cmd=$1
  shift
  local n
  n=$(_velmar_free_display)
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset >"$VELMAR_XTERM_DIR/xvfb.log" 2>&1 &
  VELMAR_XVFB_PID=$!
  local end=$((SECONDS + 10))
  until [ -e "/tmp/.X11-unix/X$n" ]; do
    [ $SECONDS -lt $end ] || { cat "$VELMAR_XTERM_DIR/xvfb.log" >&2; return 1; }
    kill -0 "$VELMAR_XVFB_PID" 2>/dev/null || { cat "$VELMAR_XTERM_DIR/xvfb.log" >&2; return 1; }
    sleep 0.05
  done
  export DISPLAY=":$n"
  rm -f "$VELMAR_XTERM_DIR/status"
  LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm -title velmar-xterm-test -geometry 80x25+0+0 -xrm 'XTerm*allowSendEvents: true' \
    "$@" -e sh -c 'sh -c "$1"; echo $? > "$2.tmp" && mv "$2.tmp" "$2"' sh "$cmd" "$VELMAR_XTERM_DIR/status" \
    >"$VELMAR_XTERM_DIR/xterm.log" 2>&1 &
  VELMAR_XTERM_PID=$!
  VELMAR_XTERM_WINDOW=$(xdotool search --sync --name velmar-xterm-test | head -1)
  [ -n "$VELMAR_XTERM_WINDOW" ] || return 1
  # No window manager: the pointer over the window gives it the keys.
  xdotool mousemove --window "$VELMAR_XTERM_WINDOW" 20 20
}

xterm_keys() { xdotool key --delay 30 "$@"; }
xterm_type() { xdotool type --delay 30 -- "$1"; }
xterm_screenshot() { xwd -silent -id "$VELMAR_XTERM_WINDOW" >"$1"; }
xterm_exited() { [ -e "$VELMAR_XTERM_DIR/status" ]; }
