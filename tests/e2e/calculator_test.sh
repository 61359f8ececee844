#!/usr/bin/env bash
# The calculator on [F5] in the real program in a real terminal (tmux,
# 80 x 25), on quizzes built by velmar-quizfile from sources written here.
#
# 1. A quiz that offers the calculator: [F5] on a question opens it, a sum
#    typed in one burst of 30 keys comes out whole, [F5] switches to the
#    small strip and back keeping the result, [ESC] shows the question
#    exactly as it was and the answer keys work on.
# 2. A quiz that forbids it: [F5] shows nothing and the next answer is
#    taken.
#
# Usage: calculator_test.sh VELMAR_QUIZ VELMAR_QUIZFILE
set -euo pipefail

program=$1
quizfile=$2
source "$(dirname "$0")/tmux_lib.sh"
tmux_test_begin
start_program() {  # NAME DATA_FOLDER
  tmux_start "$1" xterm-256color "cd '$2' && exec '$program' --drive C='$2/data'"
}
to_first_question() {  # NAME
  expect "$1" "Windows 95? Press [F1]"
  tmux_send "$1" Space
  expect "$1" "Welcome to 'Velmar Quiz'"
  tmux_send "$1" Enter
  expect "$1" "QUEST.   1 OF   2"
  expect "$1" "Which planet is closest to the sun?"
}
finish_program() {  # NAME: the results, the after-quiz menus, the goodbye
  expect "$1" "You have correctly answered 2 out of 2 questions."
  tmux_send "$1" 3
  expect "$1" "4. Quit."
  tmux_send "$1" 4
  expect "$1" "Goodbye."
  local status
  status=$(tmux_wait_exit "$1" 30) || fail "$1: the program did not end"
  [ "$status" = 0 ] || fail "$1: exit status $status"
}

for name in with without; do
  mkdir -p "$work/$name/data/TESTER/MATHS"
  offered=true
  [ $name = without ] && offered=false
  cat >"$work/$name/QUIZ.toml" <<TOML
title = "SUMS"
course = "Maths 101"
calculator = $offered

[[question]]
key = "B"
text = "Which planet is closest to the sun? A) Venus B) Mercury C) Mars"

[[question]]
key = "A"
text = "What is 12 + 3? A) 15 B) 16"
TOML
  "$quizfile" build "$work/$name/QUIZ.toml" -o "$work/$name/data/TESTER/MATHS/SUMS.QIZ" >/dev/null ||
    fail "building the $name quiz"
done

# ---------------------------------------------------------------------------
# 1. The calculator offered

s=with
start_program $s "$work/with"
to_first_question $s
expect $s "Press [F5]"
question=$(tmux_screen $s)

tmux_send $s F5
expect $s "F9 = Keys"
expect_row $s 5 '│ +0 +│'
# Thirty keys at once, faster than the screen is drawn: 15 x "1+".
tmux_type $s "1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+"
tmux_send $s Enter
expect_row $s 5 '│ +15 +│'
tmux_send $s F5
expect $s "F5 = Large"
expect_row $s 23 '║ +15 +║'
tmux_type $s "*2"
tmux_send $s Enter
expect_row $s 23 '║ +30 +║'
tmux_send $s F5
expect $s "F9 = Keys"
expect_row $s 5 '│ +30 +│'
tmux_send $s Escape
tmux_wait_gone $s "F9 = Keys" || fail "the calculator did not close"
sleep 0.3
[ "$(tmux_screen $s)" = "$question" ] || {
  diff <(echo "$question") <(tmux_screen $s) | sed 's/^/  | /' >&2
  fail "the question screen is not as it was"
}
tmux_send $s 2 NPage
expect $s "QUEST.   2 OF   2"
tmux_send $s 1 Escape
expect $s "Are you sure you want to quit & grade? Y-N"
tmux_send $s y
finish_program $s

# ---------------------------------------------------------------------------
# 2. The calculator forbidden

s=without
start_program $s "$work/without"
to_first_question $s
tmux_row $s 22 | grep -qF "Press [F5]" && fail "the calculator is offered"
question=$(tmux_screen $s)
tmux_send $s F5
sleep 0.5
[ "$(tmux_screen $s)" = "$question" ] || fail "[F5] changed the screen of a quiz without a calculator"
tmux_send $s 2 NPage
expect $s "QUEST.   2 OF   2"
tmux_send $s 1 Escape
expect $s "Are you sure you want to quit & grade? Y-N"
tmux_send $s y
finish_program $s

echo "calculator: all passed"
