#!/usr/bin/env bash
# The real program in a real terminal: started in tmux at 80 x 25 on a copy
# of the demo course tree, walked from the title screen through the welcome
# screen, the course list and a course's quiz list back to the welcome
# screen and out through the goodbye window, checking what the screen shows
# at each step, a few colours, the exit status and the restored terminal.
# Then the black-and-white display that NO_COLOR asks for, and a bad option.
#
# Usage: program_test.sh VELMAR_QUIZ DEMO_DIR
set -euo pipefail

program=$1
demo=$2
source "$(dirname "$0")/tmux_lib.sh"
tmux_require

work=$(mktemp -d)
trap 'rm -rf "$work"; _velmar_tmux_cleanup' EXIT
cp -r "$demo" "$work/data"

fail() {
  echo "FAILED: $1" >&2
  exit 1
}
expect() { tmux_wait_for "$1" "$2" || fail "the screen never showed: $2"; }
expect_cell() {
  local got
  got=$(tmux_cell "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "cell $2,$3: '$got', wanted '$4'"
}

s=walk
tmux_start $s xterm-256color "cd '$work' && exec '$program' --drive C='$work/data'"
expect $s "Windows 95? Press [F1]"
expect $s "If not there, insert system disk in boot drive."
tmux_send $s Space
expect $s "Welcome to 'Velmar Quiz'"
expect $s "YOU ARE ABOUT TO TAKE A QUIZ"
expect $s "Current drive C:"
expect $s "[TAB] = B & W display"
expect_cell $s 2 30 "fg=15 bg=1"
expect_cell $s 22 72 "fg=15 bg=2"
tmux_send $s Enter
expect $s "Use arrow keys to choose course, then press [ENTER]."
expect $s "BIOLOGY"
expect $s "HISTORY"
tmux_send $s Enter
expect $s "Use arrow keys to choose file, then press [ENTER]."
expect $s "CELLS"
expect $s "PLANTS"
tmux_send $s Escape
expect $s "Welcome to 'Velmar Quiz'"
tmux_send $s Escape
expect $s "Goodbye."
status=$(tmux_wait_exit $s) || fail "the program did not end"
[ "$status" = 0 ] || fail "exit status $status"
[ "$(tmux_pane_value $s '#{alternate_on}')" = 0 ] || fail "the terminal was not restored"

s=mono
tmux_start $s xterm-256color "cd '$work' && NO_COLOR=1 exec '$program' --drive C='$work/data'"
expect $s "Windows 95? Press [F1]"
tmux_send $s Space
expect $s "[TAB] = Color display"
tmux_send $s Escape
expect $s "Goodbye."
status=$(tmux_wait_exit $s) || fail "the program did not end"
[ "$status" = 0 ] || fail "exit status $status"

# A bad option: a one-line message and a nonzero status, no screen.
if message=$("$program" --no-such-option 2>&1 >/dev/null); then fail "a bad option was accepted"; fi
[ "$(printf '%s\n' "$message" | wc -l)" = 1 ] || fail "not one line: $message"
echo "passed"
