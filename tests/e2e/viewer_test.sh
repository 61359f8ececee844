#!/usr/bin/env bash
# The document viewer in the real program in a real terminal (tmux, 80 x 25)
# on the demo quiz BIOLOGY/CELLS: its reading CELL.TXT is shown before the
# first graded question; scrolled down two lines and left with [ESC], the
# question comes; [F4] shows the reading again at the line where it was
# left; [ESC] gives back the question exactly as it was; the next question
# with the same reading does not show it again by itself.
#
# Usage: viewer_test.sh VELMAR_QUIZ DEMO_FOLDER (the built demo, holding TESTER)
set -euo pipefail

program=$1
demo=$2
source "$(dirname "$0")/tmux_lib.sh"
tmux_test_begin
[ -f "$demo/TESTER/BIOLOGY/CELLS.QIZ" ] || fail "no demo quiz in $demo"
cp -r "$demo/TESTER" "$work/"

s=viewer
tmux_start $s xterm-256color "cd '$work' && exec '$program' --drive C='$work'"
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
expect $s "Press [F1] to begin."
tmux_send $s F1
expect $s "Enter your name"
tmux_type $s "SMITH, JO"
tmux_send $s Enter
expect $s "Press any key to begin."
tmux_send $s Space
expect $s "How much of the reading did you do before class?"
tmux_send $s 1 Escape
expect $s "End survey questions and begin graded questions? Y-N"
tmux_send $s y
expect $s "Press any key to begin."
tmux_send $s Space

# The reading before the first graded question.
expect $s "Document viewer"
expect_row $s 4 '^╔═+╗╔═+╗$'
expect_row $s 5 '^║Read this text  ║║ THE CELL'
expect_row $s 6 '^║before answering║║ +▒$'
# Title bar bright white on magenta, panel black on cyan, text light cyan
# on blue, a link's label bright white on magenta.
expect_cell $s 2 34 "fg=15 bg=5"
expect_cell $s 5 2 "fg=0 bg=3"
expect_cell $s 5 21 "fg=11 bg=1"
# The picture's link stands on a line of its own, so its label hides no
# word of the reading.
expect_row $s 20 '║ \[F1 = GRAPHIC\] +▒$'
expect_cell $s 20 21 "fg=15 bg=5"
# One key at a time: keys typed while a page is drawn are dropped.
tmux_send $s Down
expect_row $s 6 '^║before answering║║ Every living thing'
tmux_send $s Down
expect_row $s 5 '^║Read this text  ║║ Every living thing is made of cells\. A cell is held +▒$'
tmux_send $s Escape
expect $s "Which part of the cell releases the energy stored in food?"
expect $s "[F4] = View text"
sleep 0.3
question=$(tmux_screen $s)

# [F4]: the reading where it was left, then the question as it was.
tmux_send $s F4
expect $s "Document viewer"
expect_row $s 5 '^║Read this text  ║║ Every living thing is made of cells\.'
tmux_send $s Escape
tmux_wait_gone $s "Document viewer" || fail "the viewer did not close"
sleep 0.3
[ "$(tmux_screen $s)" = "$question" ] || {
  diff <(echo "$question") <(tmux_screen $s) | sed 's/^/  | /' >&2
  fail "the question screen is not as it was"
}

# The next question links the same reading: it is not shown again by itself.
tmux_send $s NPage
expect $s "The jelly that fills the cell around the organelles"
tmux_screen $s | grep -qF "Document viewer" && fail "the reading was shown again"

tmux_send $s Escape
expect $s "Are you sure you want to quit & grade? Y-N"
tmux_send $s y
expect $s "You have correctly answered"
tmux_send $s 3
expect $s "4. Quit."
tmux_send $s 4
expect $s "Goodbye."
status=$(tmux_wait_exit $s 30) || fail "the program did not end"
[ "$status" = 0 ] || fail "exit status $status"

echo "viewer: all passed"
