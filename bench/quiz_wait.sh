#!/usr/bin/env bash
# What a student costs who sits on one question of a timed quiz.
#   bench/quiz_wait.sh [--seconds N] [--minutes M] [--syscalls]
# Builds a one-question quiz with a quiz time limit of M minutes (default 3)
# with velmar-quizfile, starts velmar-quiz on it in tmux at 80 x 25, goes
# through the time-limit screen to the question and then leaves it alone
# for N seconds (default 60). Meanwhile it measures:
#   - the CPU time of the program, from /proc/PID/stat (utime + stime, in
#     ticks) and /proc/PID/schedstat (nanoseconds). Goal: under 50 ms.
#   - the bytes the program writes to the terminal (tmux pipe-pane), per
#     second, against what the changed cells of the time-limit line need:
#     row 25 is sampled five times a second and each run of changed cells is
#     counted as a cursor move and a colour change (16 bytes) plus its
#     characters.
#   - with --syscalls, the system calls the program makes meanwhile
#     (strace -c attached for the N seconds). Goal: at most 1.5 a second.
# The programs are taken from VELMAR_BUILD (default: build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELMAR_BUILD:-$root/build}"
source "$root/tests/e2e/tmux_lib.sh"
tmux_require

seconds=60
minutes=3
syscalls=
while [ $# -gt 0 ]; do
  case $1 in
    --syscalls) syscalls=1; shift ;;
    --seconds) seconds=$2; shift 2 ;;
    --minutes) minutes=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ "$seconds" -lt $((minutes * 60 - 5)) ] || { echo "--seconds must end well before the quiz time" >&2; exit 2; }

work=$(mktemp -d)
on_exit '[ -n "${VELMAR_KEEP_LOG:-}" ] && cp "$work/output.log" "$VELMAR_KEEP_LOG"; rm -rf "$work"'
mkdir -p "$work/data/TESTER/BENCH"
cat >"$work/WAIT.toml" <<TOML
title = "SIT AND WAIT"
course = "Benchmarks"

[options]
quiz_time_limit = $minutes

[[question]]
key = "A"
text = "Take your time. A) Yes B) No"
TOML
"$build/tools/velmar-quizfile" build "$work/WAIT.toml" -o "$work/data/TESTER/BENCH/WAIT.QIZ" >/dev/null

s=wait
tmux_start $s xterm-256color "cd '$work' && exec '$build/velmar-quiz' --drive C='$work/data'"
tmux_wait_for $s "Windows 95? Press [F1]" 20
tmux_send $s Space
tmux_wait_for $s "Welcome to 'Velmar Quiz'"
tmux_send $s Enter
tmux_wait_for $s "To begin quiz, press [F6]."
tmux_send $s F6
tmux_wait_for $s "minutes to complete this quiz. (Stop)"
sleep 1

pid=$(program_pid $s)
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
cpu_ns() { awk '{ print $1 }' "/proc/$pid/schedstat" 2>/dev/null || echo 0; }
log="$work/output.log"
: >"$log"
tmux_record $s "$log"
sleep 0.2
bytes_before=$(stat -c %s "$log")
ticks_before=$(ticks) ns_before=$(cpu_ns)
if [ -n "$syscalls" ]; then
  strace -c -f -o "$work/strace.txt" -p "$pid" 2>/dev/null &
  strace_pid=$!
fi

# The sampler runs for the whole wait and prints the reference bytes.
reference=$(VELMAR_TMUX_SOCKET="$VELMAR_TMUX_SOCKET" python3 - "$s" "$seconds" <<'PY'
import os, re, subprocess, sys, time
session, seconds = sys.argv[1], float(sys.argv[2])
def row25():
    out = subprocess.run(["tmux", "-u", "-L", os.environ["VELMAR_TMUX_SOCKET"], "capture-pane", "-p", "-e",
                          "-t", session, "-S", "24", "-E", "24"], capture_output=True, text=True).stdout
    cells, sgr = [], ""
    for m in re.finditer(r"\x1b\[([0-9;]*)m|(.)", out.rstrip("\n"), re.S):
        if m.group(1) is not None:
            sgr = m.group(1) if m.group(1) not in ("", "0") else ""
        else:
            cells.append((m.group(2), sgr))
    return cells
total, last, end = 0, row25(), time.time() + seconds
while time.time() < end:
    time.sleep(0.2)
    now = row25()
    changed = [i for i in range(max(len(now), len(last))) if (now[i:i+1] or None) != (last[i:i+1] or None)]
    runs = [i for i in changed if i - 1 not in changed]
    total += 16 * len(runs) + sum(len(now[i][0].encode()) if i < len(now) else 1 for i in changed)
    last = now
print(total)
PY
)

ticks_after=$(ticks) ns_after=$(cpu_ns)
if [ -n "$syscalls" ]; then
  kill -INT "$strace_pid"
  wait "$strace_pid" 2>/dev/null || true
fi
sleep 0.3
bytes=$(( $(stat -c %s "$log") - bytes_before ))
hz=$(getconf CLK_TCK)
echo "velmar-quiz (pid $pid) on a question of a $minutes-minute quiz, $seconds s:"
echo "  CPU: utime+stime $(( (ticks_after - ticks_before) * 1000 / hz )) ms ($((ticks_after - ticks_before)) ticks of 1/$hz s);" \
  "on-CPU $(( (ns_after - ns_before) / 1000 )) µs (goal: under 50 ms)"
awk -v b="$bytes" -v r="$reference" -v s="$seconds" 'BEGIN {
  printf "  terminal output: %d bytes, %.1f bytes/s\n", b, b / s
  printf "  changed cells of the time-limit line need about %d bytes, %.1f bytes/s", r, r / s
  if (r > 0) printf " (output : need = %.2f)", b / r
  printf "\n"
}'
if [ -n "$syscalls" ]; then
  awk -v s="$seconds" '/^-+ -/ { n++; next } n == 1 && $NF != "syscall" && NF >= 5 { print "    " $0 }
    /total$/ { printf "  system calls: %d, %.2f a second (goal: at most 1.5)\n", $4, $4 / s }' \
    "$work/strace.txt"
fi
tmux_kill $s
