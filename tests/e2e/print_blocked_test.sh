#!/usr/bin/env bash
# The grade stays on the screen while the printer keeps the program waiting,
# in the real program in a real terminal (tmux, 80 x 25). The printer is a
# printer file that blocks the printout for a few seconds:
#
# 1. a FIFO whose reader holds it full and reads nothing: the first line of
#    the slip waits in write(); meanwhile the screen shows the results, not
#    the quit prompt the student answered last;
# 2. a printer file another program holds locked (flock): the printout waits
#    for the lock, the results on the screen meanwhile;
# 3. a FIFO nobody has open: the printer dialog comes up; the reader then
#    opens it (full, reading nothing) and the student answers 1: the dialog
#    leaves the screen while the printout waits.
#
# Each time the reader (or the lock) lets go after a few seconds, and the
# whole slip comes out.
#
# Usage: print_blocked_test.sh VELMAR_QUIZ VELMAR_QUIZFILE
set -euo pipefail

program=$(realpath "$1")
quizfile=$(realpath "$2")
source "$(dirname "$0")/tmux_lib.sh"
tmux_test_begin

readers=()
stop_readers() {
  local pid
  for pid in "${readers[@]+"${readers[@]}"}"; do kill "$pid" 2>/dev/null || true; done
}
on_exit stop_readers

mkdir -p "$work/data/TESTER/PRN"
cat >"$work/PRINT.toml" <<'TOML'
title = "PRINT QUIZ"
course = "Printing 101"
page_layout = { top = 0, lines = 51, bottom = 0, fixed = true }

[options]
print_score_slip = true
record_score = false
random_answer_order = false

[[question]]
key = "B"
text = "Which planet is closest to the sun? A) Venus B) Mercury C) Mars"

[[question]]
key = "A"
text = "Is water wet? A) Yes B) No"
TOML
"$quizfile" build "$work/PRINT.toml" -o "$work/data/TESTER/PRN/PRINT.QIZ" >/dev/null || fail "building the quiz"

# The reader of a FIFO: opens it (for reading and writing, so that it never
# sees the end and never blocks), fills it to the last byte and touches
# FIFO.full; once FIFO.go exists it reads everything that comes until
# nothing has come for a second and a half, and writes it without its own
# filling to FIFO.out.
cat >"$work/reader.py" <<'PY'
import os, select, sys, time
fifo = sys.argv[1]
fd = os.open(fifo, os.O_RDWR | os.O_NONBLOCK)
for size in (4096, 512, 64, 8, 1):
    try:
        while True:
            os.write(fd, b"#" * size)
    except BlockingIOError:
        pass
open(fifo + ".full", "w").close()
while not os.path.exists(fifo + ".go"):
    time.sleep(0.05)
data = b""
last = time.monotonic()
while time.monotonic() - last < 1.5:
    ready, _, _ = select.select([fd], [], [], 0.2)
    if ready:
        try:
            data += os.read(fd, 65536)
        except BlockingIOError:
            pass
        last = time.monotonic()
with open(fifo + ".out", "wb") as out:
    out.write(data.lstrip(b"#"))
PY

# start_reader FIFO: the reader, once the FIFO is full.
start_reader() {
  rm -f "$1.full" "$1.go" "$1.out"
  python3 "$work/reader.py" "$1" &
  readers+=($!)
  local end=$((SECONDS + 10))
  until [ -e "$1.full" ]; do
    [ $SECONDS -lt $end ] || fail "the reader of $1 did not fill it"
    sleep 0.05
  done
}

# attempt NAME PRINTER: the quiz taken up to the quit prompt, answered Y.
attempt() {
  local s=$1
  tmux_start "$s" xterm-256color "cd '$work' && exec '$program' --drive C='$work/data' --printer '$2'"
  expect "$s" "Windows 95? Press [F1]"
  tmux_send "$s" Space
  expect "$s" "Welcome to 'Velmar Quiz'"
  tmux_send "$s" Enter
  expect "$s" "Lastname, Firstname"
  tmux_type "$s" "Curie, Marie"
  tmux_send "$s" Enter
  expect "$s" "QUEST.   1 OF   2"
  tmux_send "$s" 2 NPage
  expect "$s" "QUEST.   2 OF   2"
  tmux_send "$s" 2 Escape
  expect "$s" "Are you sure you want to quit & grade? Y-N"
  tmux_send "$s" y
}

# results_while_blocked NAME WHAT: for three seconds the program stays
# blocked (no after-quiz menu) and the screen shows the results, without the
# quit prompt or a printer dialog.
results_while_blocked() {
  local s=$1 what=$2 screen
  expect "$s" "You have correctly answered 1 out of 2 questions." 5
  local end=$((SECONDS + 3))
  while [ $SECONDS -lt $end ]; do
    screen=$(tmux_screen "$s")
    grep -qF "Your grade is  50%" <<<"$screen" || fail "$s: the grade left the screen while $what"
    ! grep -qF "Are you sure you want to quit" <<<"$screen" || fail "$s: the quit prompt is shown while $what"
    ! grep -qF "PRINTER" <<<"$screen" || fail "$s: a printer dialog is shown while $what"
    ! grep -qF "3. Quit." <<<"$screen" || fail "$s: the printout did not wait while $what"
    sleep 0.2
  done
}

# slip_then_quit NAME FILE: the after-quiz menu comes once the printout got
# through; the slip in FILE is whole; the program is left.
slip_then_quit() {
  expect "$1" "3. Quit." 15
  local end=$((SECONDS + 10))
  until grep -qF "(A) Question number. (B) Original question number. (C) Your answer." "$2" 2>/dev/null; do
    [ $SECONDS -lt $end ] || fail "$1: the slip in $2 is not whole"
    sleep 0.1
  done
  grep -qF " You have correctly answered 1 out of 2 questions." "$2" || fail "$1: no grade line in the slip"
  tmux_send "$1" 3
  expect "$1" "4. Quit."
  tmux_send "$1" 4
  local status
  status=$(tmux_wait_exit "$1" 30) || fail "$1: the program did not end"
  [ "$status" = 0 ] || fail "$1: exit status $status"
}

# ---------------------------------------------------------------------------
# 1. A FIFO held full

s=full_fifo
fifo="$work/full.fifo"
mkfifo "$fifo"
start_reader "$fifo"
attempt $s "file:$fifo"
results_while_blocked $s "the printout waits for the FIFO"
wchan=$(cat "/proc/$(program_pid $s)/wchan" 2>/dev/null || true)
[ -z "$wchan" ] || [ "$wchan" = 0 ] || grep -q pipe <<<"$wchan" ||
  fail "$s: the program is not waiting to write to the FIFO ($wchan)"
touch "$fifo.go"
slip_then_quit $s "$fifo.out"

# ---------------------------------------------------------------------------
# 2. A printer file held locked

s=locked_file
paper="$work/locked.out"
: >"$paper"
# The lock is held until $paper.go exists.
flock "$paper" sh -c 'while [ ! -e "$1.go" ]; do sleep 0.05; done' sh "$paper" &
readers+=($!)
end=$((SECONDS + 10))
while flock -n "$paper" true; do
  [ $SECONDS -lt $end ] || fail "$s: the printer file was never locked"
  sleep 0.05
done
attempt $s "file:$paper"
results_while_blocked $s "the printout waits for the printer file's lock"
[ ! -s "$paper" ] || fail "$s: the printout did not wait for the lock"
touch "$paper.go"
slip_then_quit $s "$paper"

# ---------------------------------------------------------------------------
# 3. A FIFO nobody reads, then held full while the dialog is up

s=dialog
fifo="$work/dialog.fifo"
mkfifo "$fifo"
attempt $s "file:$fifo"
expect $s "PRINTER  ERROR!" 10
start_reader "$fifo"
tmux_send $s 1
tmux_wait_gone $s "PRINTER  ERROR!" 5 || fail "$s: the answered dialog stays on the screen"
results_while_blocked $s "the printout waits after the dialog"
touch "$fifo.go"
slip_then_quit $s "$fifo.out"

echo "passed"
