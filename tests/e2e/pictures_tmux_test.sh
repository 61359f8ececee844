#!/usr/bin/env bash
# Pictures in tmux (no sixel, no kitty graphics): the demo quiz CELLS shows
# its picture on [F3] as block symbols in the scheme's colours, enlarged in
# a box with the scheme line under it; every [TAB] changes the colours; the
# picture comes back after the window was too small for a while; any other
# key brings the question back exactly; with
# --no-pictures, or without the picture module beside the program, the quiz
# says the pictures cannot be displayed.
#
# Usage: pictures_tmux_test.sh VELMAR_QUIZ DEMO_FOLDER
set -euo pipefail

program=$1
demo=$2
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/pictures_lib.sh"
tmux_test_begin
cp -r "$demo" "$work/data"
keys() { tmux_send "$@"; }
text() { tmux_type "$1" "$2"; }
# The picture's symbols on the screen (the block elements): rows 2-25.
symbols() {
  tmux_screen "$1" | sed -n '2,25p' |
    python3 -c 'import sys; print(sum("\u2580" <= ch <= "\u259f" for ch in sys.stdin.read()))'
}
# NAME: the colours of the first picture cell drawn as a symbol.
first_symbol_colours() {
  local row line col
  for row in $(seq 2 25); do
    line=$(tmux_row "$1" "$row")
    col=$(python3 -c 'import sys
line = sys.argv[1]
for i, ch in enumerate(line):
    if "\u2580" <= ch <= "\u259f":
        print(i + 1); break' "$line")
    if [ -n "$col" ]; then
      tmux_cell "$1" "$row" "$col"
      return
    fi
  done
}

s=cells
tmux_start $s xterm-256color "cd '$work' && exec '$program' --drive C='$work/data'"
cells_to_picture_question $s
sleep 0.3
question=$(tmux_screen $s)
tmux_screen_sgr $s >"$work/before.sgr"
# A hidden cursor may be anywhere; a shown one must be back in its place.
cursor_look() { tmux_pane_value "$1" '#{?cursor_flag,#{cursor_x}:#{cursor_y},hidden}'; }
cursor=$(cursor_look $s)

tmux_send $s F3
expect $s "Press any key."
[ "$(tmux_row $s 1 | cut -c35-48)" = "Press any key." ] || fail "row 1: $(tmux_row $s 1)"
n=$(symbols $s)
# The 120 x 80 picture enlarged: rows 3-23 in a box, the scheme line.
[ "$n" -ge 300 ] || { tmux_screen $s | sed 's/^/  | /' >&2; fail "only $n picture symbols"; }
tmux_row $s 2 | grep -q '╔═' || fail "no box: $(tmux_row $s 2)"
tmux_row $s 24 | grep -q '╚═' || fail "no box: $(tmux_row $s 24)"
[ "$(tmux_row $s 25 | cut -c27-55)" = "Press [TAB] to change colors." ] || fail "row 25: $(tmux_row $s 25)"
# Scheme 1: white on black; every [TAB] changes what is seen (scheme 1
# swapped, scheme 2, scheme 2 swapped...).
first=$(first_symbol_colours $s)
case "$first" in
  "fg=15 bg=0" | "fg=0 bg=15") ;;
  *) fail "scheme 1 colours: $first" ;;
esac
tmux_screen_sgr $s >"$work/scheme.0"
for tab in 1 2 3 4 5; do
  tmux_send $s Tab
  sleep 0.4
  tmux_screen_sgr $s >"$work/scheme.$tab"
  ! cmp -s "$work/scheme.$((tab - 1))" "$work/scheme.$tab" || fail "[TAB] $tab did not change the colours"
  [ "$(symbols $s)" -ge 300 ] || fail "the picture went with [TAB] $tab"
done
# Too small a window, then large enough again: the picture is drawn again.
tmux_resize $s 60 20
expect $s "Please make this window at least 80 x 25"
tmux_resize $s 80 25
expect $s "Press [TAB] to change colors."
sleep 0.4
[ "$(symbols $s)" -ge 300 ] || fail "the picture did not come back after the resize"
tmux_send $s q
tmux_wait_gone $s "Press any key." || fail "the picture did not close"
sleep 0.4
[ "$(tmux_screen $s)" = "$question" ] || {
  diff <(echo "$question") <(tmux_screen $s) | sed 's/^/  | /' >&2
  fail "the question is not as it was"
}
tmux_screen_sgr $s >"$work/after.sgr"
python3 "$(dirname "$0")/same_look.py" "$work/before.sgr" "$work/after.sgr" >&2 ||
  fail "the question's colours are not as they were"
[ "$(cursor_look $s)" = "$cursor" ] || fail "the cursor: $cursor before, $(cursor_look $s) after"
# The key that closed the picture was no answer: 1 still takes the question.
tmux_send $s 1 NPage
expect $s "QUEST.   4 OF   5"
tmux_kill $s

# A copy of the program outside the build, with no modules where it looks
# for them (bin/../lib/velmar-quiz).
mkdir -p "$work/bin"
cp "$program" "$work/bin/velmar-quiz"
for s in none unloaded; do
  if [ $s = none ]; then
    tmux_start $s xterm-256color "cd '$work' && exec '$program' --no-pictures --drive C='$work/data'"
  else
    tmux_start $s xterm-256color "cd '$work' && exec '$work/bin/velmar-quiz' --drive C='$work/data'"
  fi
  expect $s "Windows 95? Press [F1]"
  tmux_send $s Space
  expect $s "Welcome to 'Velmar Quiz'"
  tmux_send $s Enter
  expect $s "BIOLOGY"
  tmux_send $s Enter
  expect $s "CELLS"
  tmux_send $s Enter
  expect $s "Enter password"
  tmux_type $s MITOSIS
  tmux_send $s Enter
  expect $s "This quiz contains graphic images that"
  expect $s " cannot be displayed on this computer."
  tmux_send $s Space
  expect $s "Press [F1] to begin."
  tmux_kill $s
done

echo "pictures in tmux: all passed"
