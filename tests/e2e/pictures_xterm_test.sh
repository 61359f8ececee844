#!/usr/bin/env bash
# Pictures in a terminal that draws pixels: xterm -ti vt340 (sixel) on a
# virtual X server. The demo quiz CELLS shows its picture on [F3]; a
# screenshot has the picture's drawn and empty pixels where they belong
# (picture_check.py against the quiz's PBM source), [TAB] swaps the
# colours, and any other key brings back the question pixel for pixel.
#
# Usage: pictures_xterm_test.sh VELMAR_QUIZ DEMO_FOLDER PICTURE.pbm
set -euo pipefail

program=$1
demo=$2
pbm=$3
here=$(dirname "$0")
source "$here/x11_lib.sh"
source "$here/pictures_lib.sh"
x11_require xdotool

work=$(mktemp -d)
on_exit 'rm -rf "$work"'
cp -r "$demo" "$work/data"

fail() {
  echo "FAILED: $1" >&2
  exit 1
}
# No text capture in xterm: every step waits long enough for its screen.
expect() { sleep 0.6; }
text() { xterm_type "$2"; }
keys() {
  shift
  x11_step_keys "$@"
}

x11_start 1280x800x24 || fail "Xvfb did not start"
LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm_start "cd '$work' && exec '$program' --drive C='$work/data'" -ti vt340 -fn 10x20
xterm_focus || fail "xterm did not start"
sleep 1
cells_to_picture_question x
sleep 1
xterm_screenshot "$work/question.xwd"

xterm_keys F3
sleep 1.5
xterm_screenshot "$work/picture.xwd"
python3 "$here/picture_check.py" "$work/picture.xwd" "$pbm" 1 || fail "the picture is not on the screen"

xterm_keys Tab
sleep 1
xterm_screenshot "$work/swapped.xwd"
python3 "$here/picture_check.py" "$work/swapped.xwd" "$pbm" 0 || fail "[TAB] did not swap the colours"

xterm_keys q
sleep 1
xterm_screenshot "$work/back.xwd"
xwd_same "$work/question.xwd" "$work/back.xwd" || fail "the question is not as it was"
xterm_exited && fail "the program ended"
kill "$XTERM_PID" 2>/dev/null || true

# xterm's own 6 x 13 font: the 640 x 422 canvas shrinks to 480 x 282
# pixels. Each of the border's three one-pixel rectangles is still there on
# all four sides: six lines across a row above the picture, six down a
# column left of it.
cp -r "$demo" "$work/small"
LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm_start "cd '$work' && exec '$program' --drive C='$work/small'" -ti vt340 \
  "${X11_GRID_OPTIONS[@]}"
xterm_focus || fail "xterm did not start"
sleep 1
cells_to_picture_question x
sleep 1
xterm_keys F3
sleep 1.5
xterm_screenshot "$work/small.xwd"
python3 - "$here" "$work/small.xwd" <<'PY' || fail "a border line went when the picture was shrunk"
import sys
sys.path.insert(0, sys.argv[1])
from xwd_image import read_xwd
width, height, pixel = read_xwd(sys.argv[2])
light = lambda x, y: sum(pixel(x, y)) > 384
# The canvas: columns 1-80 and rows 3-24 of 6 x 13 cells, from (2, 2).
top, bottom = 2 + 2 * 13, 2 + 24 * 13
def runs(points):
    count, before = 0, False
    for p in points:
        lit = light(*p)
        count += lit and not before
        before = lit
    return count
across = runs((x, top + (bottom - top) // 8) for x in range(2, 2 + 480))
down = runs((2 + 480 // 8, y) for y in range(top, bottom))
print("lines across %d, down %d" % (across, down))
sys.exit(0 if across == 6 and down == 6 else 1)
PY

echo "pictures in xterm: all passed"
