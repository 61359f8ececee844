#!/usr/bin/env bash
# A quiz file locked by the instructors' tool while a student enters an
# access number, in the real program in a real terminal (tmux, 80 x 25):
# `velmar-quizfile access --add` is stopped (SIGSTOP) while it holds the
# quiz file's lock; the student's [ENTER] brings up the busy line within
# 2 seconds, [ESC] gives up; after SIGCONT the tool finishes and the quiz
# file is whole, with the student's number still unused.
#
# Usage: held_lock_test.sh VELMAR_QUIZ VELMAR_QUIZFILE
set -euo pipefail

program=$1
quizfile=$2
source "$(dirname "$0")/tmux_lib.sh"
tmux_test_begin

tool_pid=
stop_tool() {
  if [ -n "$tool_pid" ]; then
    kill -CONT "$tool_pid" 2>/dev/null || true
    kill "$tool_pid" 2>/dev/null || true
  fi
}
on_exit stop_tool

now_ms() { echo $(($(date +%s%N) / 1000000)); }
process_state() { sed 's/^.*) \(.\).*$/\1/' "/proc/$1/stat" 2>/dev/null || echo gone; }

mkdir -p "$work/data/TESTER/BIO"
cat >"$work/LOCK.toml" <<'TOML'
title = "LOCKED"
course = "Testing 101"
access_numbers = [111, 222]

[[question]]
key = "A"
text = "Is the file locked? A) Yes B) No"
TOML
quiz="$work/data/TESTER/BIO/LOCK.QIZ"
"$quizfile" build "$work/LOCK.toml" -o "$quiz" >/dev/null || fail "building the quiz"

s=lock
tmux_start $s xterm-256color "cd '$work' && exec '$program' --drive C='$work/data'"
expect $s "Windows 95? Press [F1]"
tmux_send $s Space
expect $s "Welcome to 'Velmar Quiz'"
tmux_send $s Enter
expect $s "Enter access number."

# The tool stops itself before its first write, holding the lock.
VELMAR_TEST_STOP_HOLDING_LOCK=1 "$quizfile" access "$quiz" --add 333 >"$work/tool.out" 2>"$work/tool.err" &
tool_pid=$!
end=$((SECONDS + 10))
until [ "$(process_state "$tool_pid")" = T ]; do
  [ $SECONDS -lt $end ] || fail "the tool never stopped holding the lock"
  sleep 0.02
done
grep -q "POSIX  ADVISORY  WRITE $tool_pid " /proc/locks || fail "the stopped tool holds no lock"

tmux_type $s 111
tmux_send $s Enter
started=$(now_ms)
busy="The quiz file is busy. Waiting... [ESC] = give up"
until tmux_screen $s | grep -qF -- "$busy"; do
  [ $(($(now_ms) - started)) -le 2000 ] || fail "no busy line within 2 s: $(tmux_screen $s)"
  sleep 0.02
done
tmux_row $s 25 | grep -qF -- "$busy" || fail "the busy line is not on row 25"

tmux_send $s Escape
tmux_wait_gone $s "$busy" 5 || fail "ESC did not give up the wait"
tmux_wait_gone $s "Enter access number." 5 || fail "ESC did not leave the access-number screen"

kill -CONT "$tool_pid"
wait "$tool_pid" || fail "the tool failed after SIGCONT: $(cat "$work/tool.err")"
tool_pid=
"$quizfile" access "$quiz" --list >"$work/list.out" || fail "access --list"
grep -qx "111  unused" "$work/list.out" || fail "the number given up on was used: $(cat "$work/list.out")"
grep -qx "333  unused" "$work/list.out" || fail "the tool's number is missing: $(cat "$work/list.out")"
"$quizfile" check "$quiz" >"$work/check.out" || fail "check: $(cat "$work/check.out")"
grep -qF "no problems found" "$work/check.out" || fail "check: $(cat "$work/check.out")"
echo "held lock: OK"
