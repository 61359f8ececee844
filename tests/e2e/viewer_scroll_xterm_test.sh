#!/usr/bin/env bash
# A long reading scrolled in the document viewer in a real xterm on a
# private X server (Xvfb), where the program moves the text with xterm's
# scroll region (and erases in colour, bce): after each [Down] and [Up] the
# xterm shows, pixel for pixel, what the program's full redraw of that page
# shows (the window made wider and back again redraws every cell).
#
# Usage: viewer_scroll_xterm_test.sh VELMAR_QUIZ VELMAR_QUIZFILE
set -euo pipefail

program=$(realpath "$1")
quizfile=$(realpath "$2")
here=$(dirname "$0")
source "$here/x11_lib.sh"
source "$here/reading_lib.sh"
x11_require xdotool

work=$(mktemp -d)
on_exit 'rm -rf "$work"'
fail() {
  echo "FAILED: $1" >&2
  exit 1
}

# 60 lines of different lengths, every fifth blank.
awk 'BEGIN {
  for (i = 1; i <= 60; i++) {
    if (i % 5 == 0) { print ""; continue }
    line = sprintf("Line %02d", i)
    while (length(line) < 15 + (i * 11) % 40) line = line " text"
    print line
  }
}' >"$work/reading.txt"
reading_quiz "$quizfile" "$work" || fail "building the quiz"

# The window once it has stopped changing, to FILE.
settled_shot() {
  local last="$work/last.xwd"
  xterm_screenshot "$last"
  for _ in $(seq 1 50); do
    sleep 0.2
    xterm_screenshot "$1"
    cmp -s "$1" "$last" && return 0
    cp "$1" "$last"
  done
  fail "the window did not settle"
}
x11_start 1024x768x24 || fail "Xvfb did not start"
LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm_start "cd '$work' && TERM=xterm-256color exec '$program' --drive C='$work/data'" \
  "${X11_GRID_OPTIONS[@]}"
xterm_focus || fail "xterm did not start"
sleep 1
xterm_keys space
sleep 0.6
xterm_keys Return
sleep 1
settled_shot "$work/start.xwd"
width=$((2 * 2 + 80 * VELMAR_X11_CELL_W))
height=$((2 * 2 + 25 * VELMAR_X11_CELL_H))

step=0
for key in Down Down Down Down Down Down Down Down Up Up Up Down; do
  step=$((step + 1))
  xterm_keys "$key"
  settled_shot "$work/scrolled.xwd"
  cmp -s "$work/scrolled.xwd" "$work/start.xwd" && fail "$key (key $step) changed nothing"
  xdotool windowsize "$VELMAR_XTERM_WINDOW" $((width + VELMAR_X11_CELL_W)) "$height"
  sleep 0.5
  xdotool windowsize "$VELMAR_XTERM_WINDOW" "$width" "$height"
  settled_shot "$work/redrawn.xwd"
  n=$(xwd_pixels diff "$work/scrolled.xwd" "$work/redrawn.xwd" 0 0 "$width" "$height")
  [ "$n" = 0 ] || fail "after $key (key $step) $n pixels differ from the full redraw"
  cp "$work/scrolled.xwd" "$work/start.xwd"
done
echo "passed"
