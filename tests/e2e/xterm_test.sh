#!/usr/bin/env bash
# The terminal backend in a real xterm on a private X server, checked on
# screenshots: blinking text blinks although xterm itself never blinks it,
# and boxes stay whole in an xterm that does not take UTF-8.
#   xterm_test.sh PATH/TO/velmar-term-probe
set -u
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/x11_lib.sh"
x11_require

probe=${1:?usage: xterm_test.sh PATH/TO/velmar-term-probe}
work=$(mktemp -d)
on_exit 'rm -rf "$work"'
failures=0
fail() {
  echo "FAIL [$case_name]: $*" >&2
  failures=$((failures + 1))
}

x11_start || exit 1

# Starts the probe in an xterm (with the extra xterm options) and waits until
# its title box is drawn.
start_probe() {
  rm -f "$work/probe.pid"
  xterm_start "'$probe' --pid-file '$work/probe.pid'" "${X11_GRID_OPTIONS[@]}" "$@"
  local i
  for i in $(seq 100); do
    if [ -s "$work/probe.pid" ]; then
      sleep 0.5
      x11_shot "$work/start.xwd"
      [ "$(xwd_pixels lit "$work/start.xwd" $(x11_cell_box 2 7 22))" -gt 0 ] && return 0
    fi
    sleep 0.1
  done
  fail "the probe did not start"
  return 1
}

stop_probe() {
  [ -s "$work/probe.pid" ] && kill "$(cat "$work/probe.pid")" 2>/dev/null
  wait "$XTERM_PID" 2>/dev/null
}

case_name="blink"
if LANG=C.UTF-8 LC_ALL=C.UTF-8 start_probe -u8; then
  # "BLINK" at row 8, column 3: screenshots taken at uneven times (a fixed
  # step can keep step with the blink on a loaded machine) must show it in
  # some and not in others; the title never changes.
  shown=0 hidden=0
  for i in $(seq 24); do
    x11_shot "$work/shot$i.xwd"
    # (A few pixels of the row above reach into the cells.)
    lit=$(xwd_pixels lit "$work/shot$i.xwd" $(x11_cell_box 8 3 5))
    [ "$lit" -gt 40 ] && shown=$((shown + 1))
    [ "$lit" -lt 8 ] && hidden=$((hidden + 1))
    [ "$(xwd_pixels diff "$work/start.xwd" "$work/shot$i.xwd" $(x11_cell_box 1 1 40))" = 0 ] ||
      fail "the title box changed"
    [ $shown -gt 0 ] && [ $hidden -gt 0 ] && break
    sleep "$(printf '0.%02d' $((RANDOM % 30 + 5)))"
  done
  [ $shown -gt 0 ] && [ $hidden -gt 0 ] ||
    fail "blinking label shown in $shown and hidden in $hidden of $i screenshots"
  stop_probe
fi

# An xterm without UTF-8 (+u8, a Latin-1 font) under LANG=C: the probe asks
# the terminal, which moves two columns for a UTF-8 character, so the box
# is drawn with the line-drawing set. Its top line runs unbroken through
# columns 2 to 39 and its sides stand in columns 1 and 40 of row 2; UTF-8
# bytes would have shown as three characters each and broken it apart.
case_name="no UTF-8"
if LC_ALL= LC_CTYPE= LANG=C start_probe +u8; then
  x11_shot "$work/box.xwd"
  [ "$(xwd_pixels hline "$work/box.xwd" $(x11_cell_box 1 2 38))" -gt 0 ] || fail "top line of the box broken"
  [ "$(xwd_pixels vline "$work/box.xwd" $(x11_cell_box 2 1))" -gt 0 ] || fail "left side of the box"
  [ "$(xwd_pixels vline "$work/box.xwd" $(x11_cell_box 2 40))" -gt 0 ] || fail "right side of the box"
  # (xterm's corner glyph reaches a pixel or two into column 41.)
  [ "$(xwd_pixels lit "$work/box.xwd" $(x11_cell_box 1 42 39))" = 0 ] || fail "the box spills past column 40"
  stop_probe
fi

[ $failures -eq 0 ] || exit 1
echo "xterm: all checks passed"
