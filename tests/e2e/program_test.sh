#!/usr/bin/env bash
# The real program in a real terminal: started in tmux at 80 x 25 on a copy
# of the demo course tree, walked from the title screen through the welcome
# screen, the course list and a course's quiz list back to the welcome
# screen and out through the goodbye window, checking what the screen shows
# at each step and that the program exits with status 0.
#
# Usage: program_test.sh VELMAR_QUIZ DEMO_DIR
set -euo pipefail

program=$1
demo=$2
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }

work=$(mktemp -d)
socket="velmar-e2e-program-$$"
session=quiz
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp -r "$demo" "$work/data"
tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "cd '$work' && TERM=xterm-256color '$program' --drive C='$work/data'; echo \"EXIT=\$?\"; sleep 60"

screen() { tmux -L "$socket" capture-pane -p -t "$session"; }
fail() {
  echo "FAILED: $1"
  echo "---- screen ----"
  screen
  exit 1
}
# Waits up to 10 s until the screen shows the text.
expect() {
  local text=$1
  for _ in $(seq 100); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "the screen never showed: $text"
}
keys() { tmux -L "$socket" send-keys -t "$session" "$@"; }

expect "Windows 95? Press [F1]"
expect "If not there, insert system disk in boot drive."
keys Space
expect "Welcome to 'Velmar Quiz'"
expect "YOU ARE ABOUT TO TAKE A QUIZ"
expect "Current drive C:"
keys Enter
expect "Use arrow keys to choose course, then press [ENTER]."
expect "BIOLOGY"
expect "HISTORY"
keys Enter
expect "Use arrow keys to choose file, then press [ENTER]."
expect "CELLS"
expect "PLANTS"
keys Escape
expect "Welcome to 'Velmar Quiz'"
keys Escape
expect "Goodbye."
expect "EXIT=0"
echo "passed"
