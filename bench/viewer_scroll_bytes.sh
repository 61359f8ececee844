#!/usr/bin/env bash
# Bytes sent to the terminal for each line the reading viewer scrolls, side
# by side with `less` on the same text in the same run.
#   bench/viewer_scroll_bytes.sh [--lines N] [--moves N] [--term TERM]
# Builds a quiz whose reading has N lines (default 300) of prose, takes it
# in tmux at 80 x 25 (TERM default xterm-256color) up to the viewer, records
# the pane's output with pipe-pane and sends [Down] --moves times (default
# 40), counting the bytes each line scrolled cost; then does the same in
# `less` on the reading's text. Goal: under 500 bytes a line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELMAR_BUILD:-$root/build}"
source "$root/tests/e2e/tmux_lib.sh"
source "$root/tests/e2e/reading_lib.sh"
source "$root/bench/terminal_lib.sh"
tmux_require

lines=300
moves=40
term=xterm-256color
while [ $# -gt 0 ]; do
  case $1 in
    --lines) lines=$2; shift 2 ;;
    --moves) moves=$2; shift 2 ;;
    --term) term=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d)
on_exit 'rm -rf "$work"'
# Prose in paragraphs of 6 to 11 lines of up to 59 characters, blank lines
# between them, always the same.
python3 - "$lines" >"$work/reading.txt" <<'PY'
import random, sys, textwrap
want = int(sys.argv[1])
words = ("cell membrane nucleus protein energy light sugar water root leaf stem "
         "mitochondrion ribosome division growth organism tissue chloroplast "
         "the a of and in to is that it with as for on by from").split()
rng = random.Random(5)
out = []
while len(out) < want:
    text = " ".join(rng.choice(words) for _ in range(rng.randint(50, 100))).capitalize() + "."
    out += textwrap.wrap(text, 59) + [""]
print("\n".join(out[:want]))
PY
reading_quiz "$build/tools/velmar-quizfile" "$work"

log=$(mktemp)
on_exit 'rm -f "$log"'
size() { stat -c %s "$log"; }
# measure SESSION KEY: the bytes of each of $moves presses of KEY, as
# "min median max mean".
measure() {
  : >"$log"
  sleep 0.3
  tmux_record "$1" "$log"
  sleep 0.3
  log_settle "$log"
  local counts=() i start
  for i in $(seq 1 "$moves"); do
    start=$(size)
    tmux_send "$1" "$2"
    sleep 0.05
    log_settle "$log"
    counts+=($(($(size) - start)))
  done
  _vt pipe-pane -t "$1"
  printf '%s\n' "${counts[@]}" | sort -n | awk '{ v[NR] = $1; s += $1 }
    END { printf "%d %d %d %.0f\n", v[1], v[int(NR / 2) + 1], v[NR], s / NR }'
}

reading_open viewer "$term" "$build/velmar-quiz" "$work"
read -r vmin vmedian vmax vmean <<<"$(measure viewer Down)"
tmux_kill viewer

lmin=- lmedian=- lmax=- lmean=-
if command -v less >/dev/null 2>&1; then
  tmux_start pager "$term" "cd '$work' && LESS= LESSOPEN= exec less reading.txt"
  tmux_wait_for pager "reading.txt" 20
  read -r lmin lmedian lmax lmean <<<"$(measure pager Down)"
  tmux_kill pager
fi

echo "bytes per line scrolled, $lines-line reading, $moves x [Down], TERM=$term:"
echo "  velmar-quiz viewer: min $vmin, median $vmedian, max $vmax, mean $vmean"
echo "  less:               min $lmin, median $lmedian, max $lmax, mean $lmean"
echo "goal for the viewer: under 500"
