#!/usr/bin/env bash
# Pictures in kitty (the kitty graphics protocol) on a virtual X server.
# The program finds kitty as it would at a school computer: from what kitty
# puts in the environment (TERM=xterm-kitty, KITTY_WINDOW_ID), and in a
# second kitty, whose TERM says nothing, by the graphics query; the cell's
# pixels from the window's size. The demo quiz CELLS shows its picture on
# [F3]: the screenshot has the picture's border and its drawn and empty
# pixels where they belong on rows 3-24 at the window's scale
# (picture_check.py against the quiz's PBM source; with a small font the
# canvas shrinks and its thin lines stay), nothing of the question is left
# on the picture screen, [TAB] swaps the colours, and any other key deletes
# the image: kitty keeps an image until it is told, so the question must
# come back pixel for pixel.
#
# kitty needs OpenGL 3.3 (Mesa draws it in software here). Where it cannot
# start the test is skipped, but under CI=true, where scripts/setup.sh has
# installed it, that is a failure.
#
# Usage: pictures_kitty_test.sh VELMAR_QUIZ DEMO_FOLDER PICTURE.pbm
set -euo pipefail

program=$1
demo=$2
pbm=$3
here=$(dirname "$0")

source "$here/skip_lib.sh"
command -v kitty >/dev/null 2>&1 || cannot_run "kitty is not installed"
source "$here/x11_lib.sh"
source "$here/pictures_lib.sh"
x11_test_begin xdotool
x11_steps

# Starts kitty (font size $1) on the program, with the environment
# variables $2 (env's arguments) on top of what kitty sets, and takes the
# demo quiz to its picture question; sets cell_w and cell_h.
start_at_picture_question() {
  local size=$1 environment=$2 data
  data=$(mktemp -d -p "$work")
  cp -r "$demo/." "$data"
  kitty_start "cd '$work' && exec env $environment LANG=C.UTF-8 LC_ALL=C.UTF-8 '$program' --drive C='$data'" "$size"
  if ! xterm_focus; then
    # A command that ran and ended closed the window: kitty itself worked.
    xterm_exited && fail "the program ended at once"
    cannot_run "kitty did not start: $(kitty_log | tail -5)"
  fi
  read -r win_w win_h <<<"$(xterm_window_size)"
  cell_w=$((win_w / 80)) cell_h=$((win_h / 25))
  echo "kitty at font size $size: cells of $cell_w x $cell_h pixels"
  sleep 1
  cells_to_picture_question x
  sleep 1
}
# The canvas fills rows 3-24 across all 80 columns.
picture_area() { echo "0 $((2 * cell_h)) $((80 * cell_w)) $((22 * cell_h))"; }
# Whether rows 1 .. $2 of the screenshot $1 hold nothing but the background.
blank_rows() { [ "$(xwd_pixels lit "$1" 0 0 $((80 * cell_w)) $(($2 * cell_h)))" = 0 ]; }

x11_start 1280x800x24 || fail "Xvfb did not start"

# As kitty starts it: TERM=xterm-kitty and KITTY_WINDOW_ID tell.
start_at_picture_question 12 ""
xterm_screenshot "$work/question.xwd"

xterm_keys F3
sleep 1.5
xterm_screenshot "$work/picture.xwd"
# shellcheck disable=SC2046  # the area's four numbers
python3 "$here/picture_check.py" "$work/picture.xwd" "$pbm" 1 $(picture_area) ||
  fail "the picture is not where it belongs"
# The question's top line is gone: row 1 is blank (the demo's picture
# has no other graphics to offer).
blank_rows "$work/picture.xwd" 1 || fail "the question shows through on the picture screen"

xterm_keys Tab
sleep 1
xterm_screenshot "$work/swapped.xwd"
# shellcheck disable=SC2046
python3 "$here/picture_check.py" "$work/swapped.xwd" "$pbm" 0 $(picture_area) ||
  fail "[TAB] did not swap the colours"

# kitty keeps an image until it is deleted: none may linger over the
# question.
xterm_keys q
sleep 1
xterm_screenshot "$work/back.xwd"
xwd_same "$work/question.xwd" "$work/back.xwd" || fail "the question is not as it was"

# The picture shown again in the scheme [TAB] chose is the screen [TAB]
# made, pixel for pixel: nothing of the screen before stayed on it (the
# scheme number of the first colours under the new one).
xterm_keys F3
sleep 1.5
xterm_screenshot "$work/again.xwd"
xwd_same "$work/swapped.xwd" "$work/again.xwd" || fail "the picture screen after [TAB] kept what was there before"
xterm_keys q
sleep 1
xterm_exited && fail "the program ended"
# Its window gone before the next kitty's is looked for.
kill "$XTERM_PID" 2>/dev/null || true
wait "$XTERM_PID" 2>/dev/null || true

# A terminal that does not name itself (TERM=xterm-256color, as many set
# it, and no KITTY_WINDOW_ID, as over SSH): the graphics query finds kitty.
# With a small font (cells of 6 x 13 pixels, as xterm's own) the 640 x 422
# canvas shrinks to 480 x 286 pixels; the border's thin lines stay.
start_at_picture_question 7 "-u KITTY_WINDOW_ID TERM=xterm-256color"
xterm_keys F3
sleep 1.5
xterm_screenshot "$work/small.xwd"
# shellcheck disable=SC2046
python3 "$here/picture_check.py" "$work/small.xwd" "$pbm" 1 $(picture_area) ||
  fail "the picture found by the graphics query is not where it belongs"

echo "pictures in kitty: all passed"
