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
x11_test_begin xdotool
x11_steps
cp -r "$demo" "$work/data"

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
# pixels. The border is where it belongs, and each of its three one-pixel
# rectangles is still there on all four sides.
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
# The canvas: columns 1-80 and rows 3-24 of 6 x 13 cells from (2, 2), in
# the 47 whole sixel bands of those rows.
python3 "$here/picture_check.py" "$work/small.xwd" "$pbm" 1 2 28 480 282 ||
  fail "a border line went when the picture was shrunk"

echo "pictures in xterm: all passed"
