#!/usr/bin/env bash
# Time from start to the first complete screen.
#   bench/terminal_startup.sh [--wait TEXT] [--runs N] [-- COMMAND ARGS...]
# Starts COMMAND (default: the terminal probe; a shell command line is
# fine) N times (default 7) on an 80 x 25 pseudo-terminal with TERM
# xterm-256color and reports how many milliseconds passed until TEXT (a text
# of the first screen; the screen is sent in one update) was written.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

wait_text="Press keys; Ctrl+Q ends."
runs=7
while [ $# -gt 0 ]; do
  case $1 in
    --wait) wait_text=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
if [ $# -eq 0 ]; then
  set -- "${VELMAR_BUILD:-$root/build}/tests/e2e/velmar-term-probe"
fi

times=()
for _ in $(seq "$runs"); do
  times+=("$(TERM=xterm-256color python3 "$root/bench/pty_first_screen.py" "$wait_text" sh -c "$*")")
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
echo "first screen after start: median $median ms (runs: ${times[*]})"
