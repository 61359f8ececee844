#!/usr/bin/env bash
# CPU time of a student reading a document: velmar-quiz in tmux at 80 x 25
# on a copy of the demo courses, taken through the demo quiz BIOLOGY/CELLS
# to the reading shown before its first graded question (CELL.TXT), then
# left alone at the viewer for N seconds (default 60).
#   bench/viewer_idle_cpu.sh [--seconds N] [--timed]
# --timed: a one-question quiz of its own instead (built with
# velmar-quizfile), with a 3-minute quiz time limit, whose reading is shown
# only once: the viewer then keeps row 25 up to date every second and turns
# its blinking "NOT" steady after 5 s.
# The programs are taken from VELMAR_BUILD (default: build), the demo from
# its demo/ folder. Goal: under 10 ms in 60 s.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${VELMAR_BUILD:-$root/build}" && pwd)"
seconds=60
timed=false
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --timed) timed=true; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/demo/TESTER" "$work/"

if $timed; then
  mkdir -p "$work/timed/TESTER/BENCH"
  printf 'Read this before the question.\nIt is shown only once.\n' >"$work/timed/read.txt"
  cat >"$work/timed/READ.toml" <<'TOML'
title = "READ AND WAIT"
course = "Benchmarks"

[options]
quiz_time_limit = 3

[[question]]
key = "A"
text = "[READ.TXT] Did you read it? A) Yes B) No"

[[document]]
name = "READ.TXT"
file = "read.txt"
return = 0
TOML
  "$build/tools/velmar-quizfile" build "$work/timed/READ.toml" -o "$work/timed/TESTER/BENCH/READ.QIZ" >/dev/null
  VELMAR_BUILD="$build" bash "$root/bench/terminal_idle_cpu.sh" --seconds "$seconds" \
    --wait "Windows 95? Press [F1]" \
    --step Space "Welcome to 'Velmar Quiz'" \
    --step Enter "To begin quiz, press [F6]." \
    --step F6 "Document viewer" \
    -- "cd '$work/timed' && exec '$build/velmar-quiz' --drive C='$work/timed'"
  exit
fi

VELMAR_BUILD="$build" bash "$root/bench/terminal_idle_cpu.sh" --seconds "$seconds" \
  --wait "Windows 95? Press [F1]" \
  --step Space "Welcome to 'Velmar Quiz'" \
  --step Enter "BIOLOGY" \
  --step Enter "CELLS" \
  --step Enter "Enter password" \
  --step MITOSIS "Enter password" \
  --step Enter "cannot be displayed on this computer." \
  --step Space "Press [F1] to begin." \
  --step F1 "Enter your name" \
  --step "SMITH, JO" "SMITH, JO" \
  --step Enter "Press any key to begin." \
  --step Space "How much of the reading did you do before class?" \
  --step 1 "How much of the reading did you do before class?" \
  --step Escape "End survey questions and begin graded questions? Y-N" \
  --step y "Press any key to begin." \
  --step Space "Document viewer" \
  -- "cd '$work' && exec '$build/velmar-quiz' --drive C='$work'"
