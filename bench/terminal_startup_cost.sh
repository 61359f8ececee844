#!/usr/bin/env bash
# Instructions and heap from exec until the first full screen, under
# valgrind, for velmar-quiz's title screen and for `dialog --msgbox` (a
# reference: a small program of the screen library) in the same run.
#   bench/terminal_startup_cost.sh [--quiz PATH/TO/velmar-quiz]...
# Each program runs on an 80 x 25 pseudo-terminal (bench/pty_first_screen.py,
# TERM xterm-256color, LC_ALL C.UTF-8) until its screen's text has been
# written, then gets SIGTERM. Reported: the instructions callgrind counts
# (the whole process: loading, set-up, the screen, the exit) and the heap
# peak massif sees (useful bytes, and with the allocator's overhead).
# Several --quiz give several builds of the program (before / after).
# Goals: instructions no more than dialog's; heap peak under 200 kB.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
quizzes=()
while [ $# -gt 0 ]; do
  case $1 in
    --quiz) quizzes+=("$2"); shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ ${#quizzes[@]} -gt 0 ] || quizzes=("${VELMAR_BUILD:-$root/build}/velmar-quiz")
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
command -v dialog >/dev/null || { echo "dialog is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/TESTER"
export LC_ALL=C.UTF-8 TERM=xterm-256color

# run_to_screen TEXT COMMAND...: runs it until TEXT was written (three
# tries: under valgrind a run now and then loses its terminal early).
run_to_screen() {
  local try
  for try in 1 2 3; do
    python3 "$root/bench/pty_first_screen.py" "$@" >/dev/null 2>&1 && return 0
  done
  echo "no screen from: ${*:2}" >&2
  return 1
}

# measure NAME TEXT COMMAND...: one line of figures.
measure() {
  local name=$1 text=$2
  shift 2
  run_to_screen "$text" valgrind -q --tool=callgrind --callgrind-out-file="$work/cg.out" "$@"
  local ir
  ir=$(awk '/^(summary|totals):/ { print $2; exit }' "$work/cg.out")
  run_to_screen "$text" valgrind -q --tool=massif --massif-out-file="$work/ms.out" "$@"
  local heap
  heap=$(awk -F= '/^mem_heap_B/ { h = $2 } /^mem_heap_extra_B/ { if (h > peak) peak = h; if (h + $2 > all) all = h + $2 }
    END { printf "%.1f kB (%.1f kB with overhead)", peak / 1000, all / 1000 }' "$work/ms.out")
  awk -v n="$name" -v ir="$ir" -v heap="$heap" 'BEGIN { printf "%-60s %6.2f M instructions, heap peak %s\n", n, ir / 1e6, heap }'
  rm -f "$work"/cg.out* "$work"/ms.out
}

measure "dialog --msgbox" "Hello from the benchmark" dialog --msgbox "Hello from the benchmark" 8 40
for quiz in "${quizzes[@]}"; do
  (cd "$work" && measure "velmar-quiz title screen ($quiz)" \
    "If not there, insert system disk in boot drive." "$quiz" --drive C="$work/data")
done
