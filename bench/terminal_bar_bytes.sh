#!/usr/bin/env bash
# Bytes sent to the terminal when a highlight bar moves one place.
#   bench/terminal_bar_bytes.sh [--wait TEXT] [--step KEY TEXT]... [--key KEY]
#                               [--moves N] [-- COMMAND ARGS...]
# Starts COMMAND (default: the terminal probe with --no-status and --no-blink, whose Right
# key moves a bar over 8-cell names) in tmux at 80 x 25, waits for TEXT,
# goes through the --steps (send KEY, wait for TEXT) to the screen with the
# bar, records the pane's output with pipe-pane and sends KEY (default Right) N
# times (default 10), counting the bytes each move produced. KEY may be a
# list ("Down Up") that is sent in turn, for lists too short to walk along.
# The reference is what two 8-cell changes need at least: for each, a
# cursor move, one colour change and the 8 characters, about 24 bytes, so
# 48 bytes in all. Goal: within 2 x that (96 bytes).
set -euo pipefail
steps=()
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tests/e2e/tmux_lib.sh"
source "$root/bench/terminal_lib.sh"
tmux_require

wait_text="Velmar terminal probe"
key=Right
moves=10
while [ $# -gt 0 ]; do
  case $1 in
    --wait) wait_text=$2; shift 2 ;;
    --step) steps+=("$2" "$3"); shift 3 ;;
    --key) key=$2; shift 2 ;;
    --moves) moves=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
if [ $# -eq 0 ]; then
  set -- "${VELMAR_BUILD:-$root/build}/tests/e2e/velmar-term-probe" --no-status --no-blink
fi

log=$(mktemp)
on_exit 'rm -f "$log"'
terminal_reach_screen bar "$*" "$wait_text" "${steps[@]+"${steps[@]}"}"
sleep 0.3
tmux_record bar "$log"
sleep 0.3

size() { stat -c %s "$log"; }
log_settle "$log"
counts=()
read -r -a key_list <<<"$key"
for i in $(seq 0 $((moves - 1))); do
  start=$(size)
  tmux_send bar "${key_list[$((i % ${#key_list[@]}))]}"
  sleep 0.1
  log_settle "$log"
  counts+=($(( $(size) - start )))
done
sorted=($(printf '%s\n' "${counts[@]}" | sort -n))
echo "bytes per bar move over $moves moves: min ${sorted[0]}, median ${sorted[$((moves / 2))]}, max ${sorted[$((moves - 1))]}"
echo "reference (two 8-cell changes): 48 bytes; goal: at most 96"
tmux_kill bar
