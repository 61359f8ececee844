#!/usr/bin/env bash
# A real xterm on a private X server (Xvfb) for the end-to-end tests: start
# it on a command, send it keys, read it back through screenshots. Every X
# server and xterm started here is stopped, and the scratch folder removed,
# when the test script exits. Source this file.
#
#   x11_require [TOOL...]      exit 77 (the skip code) when Xvfb, xterm, xwd,
#                              python3 or one of the TOOLs is missing
#   x11_start [SCREEN]         start Xvfb on a display nobody uses (the server
#                              picks it) with SCREEN as its screen (default
#                              640x480x24); sets DISPLAY
#   xterm_start CMD [OPTION...]  an xterm at 80 x 25 in the top-left corner
#                              running the shell command CMD, with the xterm
#                              OPTIONs; sets XTERM_PID
#   kitty_start CMD [FONT_SIZE]  a kitty instead (the kitty graphics protocol)
#                              at 80 x 25 in the top-left corner running CMD,
#                              with a configuration of the test's own (font
#                              size FONT_SIZE, default 12; no remote control,
#                              no update check, no shortcuts, a steady
#                              cursor) and Mesa's software OpenGL; sets
#                              XTERM_PID. The xterm_ functions below then
#                              work on its window; cell R,C from 1 is at
#                              x = W (C-1), y = H (R-1) of its screenshot
#                              for W x H pixels a cell (xterm_window_size
#                              over 80 x 25)
#   kitty_log                  what kitty said (why it did not start)
#   X11_GRID_OPTIONS           xterm options (the 6x13 font, black, no scroll
#                              bar) under which, with no window manager, cell
#                              R,C from 1 is at x = 2 + 6 (C-1), y = 2 + 13 (R-1)
#   x11_cell_box ROW COL [CELLS]  "X Y W H" of those cells' pixels
#   x11_shot FILE              a screenshot of the whole screen
#   xterm_focus                wait (up to 10 s) for the terminal's window and
#                              give it the keys (needs xdotool)
#   xterm_window_size          "W H": the window's size in pixels
#   xterm_keys KEY...          X key names: Return, F3, Tab, space... (xdotool)
#   xterm_type TEXT
#   x11_step_keys KEY...       the key names of the tests' steps (Space,
#                              Enter, NPage, F3...) sent as X names them
#   xterm_screenshot FILE      the xterm window as an XWD image (after xterm_focus)
#   xterm_exited               true once CMD has ended
#   xwd_same A.xwd B.xwd       true when the two screenshots' pixels are the same
#   xwd_pixels ...             tests/e2e/xwd_pixels.py (diff, lit, hline, vline);
#                              xwd_image.py reads a screenshot's pixels in python

#
# For the test scripts:
#   x11_test_begin [TOOL...]   x11_require with the TOOLs, and $work, a
#                              scratch folder removed on exit
#   fail MESSAGE               print "FAILED: MESSAGE", exit 1 (unless the
#                              script or another library has one)
#   x11_steps                  the steps the shared key sequences take
#                              (pictures_lib.sh): keys NAME KEY..., text NAME
#                              TEXT, and expect NAME TEXT, which only waits
#                              long enough for the screen, as an X terminal
#                              gives no text to wait for

VELMAR_X11_LIB_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$VELMAR_X11_LIB_DIR/cleanup_lib.sh"

# shellcheck disable=SC2034  # for the tests
X11_GRID_OPTIONS=(-fn 6x13 +sb -bg black -fg grey)
VELMAR_X11_CELL_W=6
VELMAR_X11_CELL_H=13

VELMAR_X11_DIR=$(mktemp -d)
VELMAR_X11_PIDS=()
XTERM_PID=
VELMAR_XTERM_WINDOW=
VELMAR_X11_TITLE=velmar-xterm-test
VELMAR_X11_STATUS=$VELMAR_X11_DIR/status

# Stops the X servers and xterms that are still this shell's jobs: one the
# test has already waited for is left alone, as its number may be reused.
_velmar_x11_cleanup() {
  local jobs pid
  jobs=" $(jobs -p | tr '\n' ' ') "
  for pid in "${VELMAR_X11_PIDS[@]}"; do
    case $jobs in *" $pid "*) kill "$pid" 2>/dev/null || true ;; esac
  done
  for pid in "${VELMAR_X11_PIDS[@]}"; do
    case $jobs in *" $pid "*) wait "$pid" 2>/dev/null || true ;; esac
  done
  rm -rf "$VELMAR_X11_DIR"
}
on_exit _velmar_x11_cleanup

x11_require() {
  local tool
  for tool in Xvfb xterm xwd python3 "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed" >&2
      exit 77
    fi
  done
}

x11_test_begin() {
  x11_require "$@"
  # shellcheck disable=SC2034  # for the tests
  work=$(mktemp -d)
  on_exit 'rm -rf "$work"'
}

if ! declare -F fail >/dev/null; then
  fail() {
    echo "FAILED: $1" >&2
    exit 1
  }
fi

x11_steps() {
  expect() { sleep 0.6; }
  text() { xterm_type "$2"; }
  keys() {
    shift
    x11_step_keys "$@"
  }
}

x11_start() {
  local screen=${1:-640x480x24} n=
  # Xvfb writes the display it took to the pipe once it accepts clients;
  # if it fails it closes the pipe and the read ends at once.
  rm -f "$VELMAR_X11_DIR/display"
  mkfifo "$VELMAR_X11_DIR/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
    3>"$VELMAR_X11_DIR/display" >>"$VELMAR_X11_DIR/xvfb.log" 2>&1 &
  VELMAR_X11_PIDS+=($!)
  read -r -t 10 n <"$VELMAR_X11_DIR/display" || true
  if [ -z "$n" ]; then
    echo "cannot start Xvfb" >&2
    cat "$VELMAR_X11_DIR/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$n"
}

xterm_start() {
  local cmd=$1
  shift
  rm -f "$VELMAR_X11_DIR/status"
  # The shell around CMD notes when it has ended (xterm_exited).
  # shellcheck disable=SC2016  # expanded by that shell
  xterm -title velmar-xterm-test -geometry 80x25+0+0 -xrm 'XTerm*allowSendEvents: true' "$@" \
    -e sh -c 'sh -c "$1"; echo $? > "$2.tmp" && mv "$2.tmp" "$2"' sh "$cmd" "$VELMAR_X11_DIR/status" \
    >>"$VELMAR_X11_DIR/xterm.log" 2>&1 &
  _velmar_x11_terminal $! velmar-xterm-test "$VELMAR_X11_DIR/status"
}

# Notes the terminal just started: its process, the title its window is
# found by and the file the status of its command goes to.
_velmar_x11_terminal() {
  XTERM_PID=$1
  VELMAR_X11_PIDS+=("$XTERM_PID")
  VELMAR_XTERM_WINDOW=
  VELMAR_X11_TITLE=$2
  VELMAR_X11_STATUS=$3
}

kitty_start() {
  local cmd=$1 size=${2:-12} dir
  # A folder for each kitty: one stopped just before may still write in
  # its own (its cache, the status of its command).
  dir=$(mktemp -d -p "$VELMAR_X11_DIR" kitty.XXXXXX)
  mkdir -p "$dir/config" "$dir/cache"
  # Cells of whole pixels from the window's top-left corner, nothing that
  # changes between two screenshots (a blinking cursor, a bell), and every
  # key for the program.
  printf '%s\n' "font_size $size" 'allow_remote_control no' 'update_check_interval 0' \
    'clear_all_shortcuts yes' 'cursor_blink_interval 0' 'enable_audio_bell no' \
    'visual_bell_duration 0' 'confirm_os_window_close 0' 'window_padding_width 0' \
    'placement_strategy top-left' 'remember_window_size no' 'initial_window_width 80c' \
    'initial_window_height 25c' 'linux_display_server x11' 'background #000000' \
    'foreground #c0c0c0' >"$dir/config/kitty.conf"
  # Its settings and caches in the scratch folder only: nothing is read
  # from or left in the home folder. kitty needs OpenGL 3.3, which Mesa
  # draws in software on a virtual X server.
  # shellcheck disable=SC2016  # expanded by that shell
  KITTY_CONFIG_DIRECTORY="$dir/config" KITTY_CACHE_DIRECTORY="$dir/cache" XDG_CONFIG_HOME="$dir/config" \
    XDG_CACHE_HOME="$dir/cache" LIBGL_ALWAYS_SOFTWARE=1 \
    kitty --config "$dir/config/kitty.conf" --title velmar-kitty-test \
    sh -c 'sh -c "$1"; echo $? > "$2.tmp" && mv "$2.tmp" "$2"' sh "$cmd" "$dir/status" \
    >>"$VELMAR_X11_DIR/kitty.log" 2>&1 &
  _velmar_x11_terminal $! velmar-kitty-test "$dir/status"
}

kitty_log() { cat "$VELMAR_X11_DIR/kitty.log" 2>/dev/null || true; }

xterm_focus() {
  # (An xterm whose command failed at once has no window to wait for.)
  VELMAR_XTERM_WINDOW=$(timeout 10 xdotool search --sync --name "$VELMAR_X11_TITLE" | head -1)
  if [ -z "$VELMAR_XTERM_WINDOW" ]; then
    echo "no terminal window; the terminal said:" >&2
    cat "$VELMAR_X11_DIR/xterm.log" "$VELMAR_X11_DIR/kitty.log" >&2 2>/dev/null || true
    return 1
  fi
  # No window manager: the pointer over the window gives it the keys.
  xdotool mousemove --window "$VELMAR_XTERM_WINDOW" 20 20
}

xterm_keys() { xdotool key --delay 30 "$@"; }
xterm_type() { xdotool type --delay 30 -- "$1"; }
x11_step_keys() {
  local out=() key
  for key in "$@"; do
    case "$key" in
      Space) out+=(space) ;;
      Enter) out+=(Return) ;;
      NPage) out+=(Next) ;;
      *) out+=("$key") ;;
    esac
  done
  xterm_keys "${out[@]}"
}
xterm_screenshot() { xwd -silent -id "$VELMAR_XTERM_WINDOW" >"$1"; }
xterm_exited() { [ -e "$VELMAR_X11_STATUS" ]; }

xterm_window_size() {
  xdotool getwindowgeometry --shell "$VELMAR_XTERM_WINDOW" | sed -n 's/^WIDTH=//p; s/^HEIGHT=//p' | tr '\n' ' '
}

x11_shot() { xwd -root -silent -out "$1"; }

x11_cell_box() {
  local row=$1 col=$2 cells=${3:-1}
  echo "$((2 + VELMAR_X11_CELL_W * (col - 1))) $((2 + VELMAR_X11_CELL_H * (row - 1)))" \
    "$((VELMAR_X11_CELL_W * cells)) $VELMAR_X11_CELL_H"
}

# (The header, whose window name may differ, left out.)
xwd_same() { cmp -s <(tail -c +200 "$1") <(tail -c +200 "$2"); }
xwd_pixels() { python3 "$VELMAR_X11_LIB_DIR/xwd_pixels.py" "$@"; }
