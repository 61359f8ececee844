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
# Names of the keys the steps send, as X knows them.
xterm_keys_map() {
  local out=() key
  for key in "$@"; do
    case "$key" in
      Space) out+=(space) ;;
      Enter) out+=(Return) ;;
      NPage) out+=(Next) ;;
      *) out+=("$key") ;;
    esac
  done
  xdotool key --delay 30 "${out[@]}"
}
keys() {
  shift
  xterm_keys_map "$@"
}
same_image() { cmp -s <(tail -c +200 "$1") <(tail -c +200 "$2"); }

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
same_image "$work/question.xwd" "$work/back.xwd" || fail "the question is not as it was"
xterm_exited && fail "the program ended"

echo "pictures in xterm: all passed"
