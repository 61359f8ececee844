#!/usr/bin/env bash
# CPU time a full-screen program uses while it waits for a key.
#   bench/terminal_idle_cpu.sh [--seconds N] [--wait TEXT] [--step KEY TEXT]...
#                              [-- COMMAND ARGS...]
# Starts COMMAND (default: the terminal probe; a shell command line is
# fine) in tmux at 80 x 25, waits until TEXT is on the screen, then for each
# --step sends KEY and waits for its TEXT. It then reads the process's user
# + system time from /proc/PID/stat before and after N seconds (default 10)
# of waiting. Goal: under 10 ms for 10 s.
set -euo pipefail
steps=()
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tests/e2e/tmux_lib.sh"
source "$root/bench/terminal_lib.sh"
tmux_require

seconds=10
wait_text="Velmar terminal probe"
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --wait) wait_text=$2; shift 2 ;;
    --step) steps+=("$2" "$3"); shift 3 ;;
    --) shift; break ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
if [ $# -eq 0 ]; then
  set -- "${VELMAR_BUILD:-$root/build}/tests/e2e/velmar-term-probe"
fi

terminal_reach_screen idle "$*" "$wait_text" "${steps[@]+"${steps[@]}"}"
sleep 0.5
pid=$(program_pid idle)
name=$(cat "/proc/$pid/comm")
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
# /proc/PID/schedstat counts the time on the CPU in nanoseconds, finer than
# the 10 ms ticks of utime + stime.
cpu_ns() { awk '{ print $1 }' "/proc/$pid/schedstat" 2>/dev/null || echo 0; }
hz=$(getconf CLK_TCK)
before=$(ticks) before_ns=$(cpu_ns)
sleep "$seconds"
after=$(ticks) after_ns=$(cpu_ns)
echo "$name (pid $pid) waiting $seconds s for a key:"
echo "  utime+stime: $(( (after - before) * 1000 / hz )) ms ($((after - before)) ticks of 1/$hz s)"
echo "  on-CPU time (schedstat): $(( (after_ns - before_ns) / 1000 )) µs"
tmux_kill idle
