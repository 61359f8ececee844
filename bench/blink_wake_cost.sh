#!/usr/bin/env bash
# What a blink wake-up costs, against what any program pays for one.
#   bench/blink_wake_cost.sh [--seconds N] [--rounds R] [BUILD]...
# Measures, for each BUILD folder given (default: build), the terminal probe
# with its one blinking label (bench/terminal_idle_cpu.sh), and two
# stand-ins compiled here with cc that wake on the same clock (a 267 ms
# epoll_wait on the terminal and a pipe, 3.75 times a second): one that
# only wakes, and one that also writes the probe's 19 bytes of a phase to
# the terminal, in one write. What the stand-ins cost is the floor: the
# kernel's (and the virtual machine's) share of a wake-up and of a write
# to the pseudo-terminal, which no program can go below. Each round measures
# the builds one after the other, each at the same time as the two
# stand-ins (each in a tmux server of its own), so that they see the same
# load; two probes are not measured at once, as they would wake at the
# same instants. N seconds each (default 60), R rounds (default 2).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=60
rounds=2
builds=()
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) builds+=("$(cd "$1" && pwd)"); shift ;;
  esac
done
[ ${#builds[@]} -gt 0 ] || builds=("$root/build")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/wake.c" <<'C'
#include <stdio.h>
#include <sys/epoll.h>
#include <unistd.h>

/* wake [write]: wakes every 267 ms; with "write" also writes a phase. */
int main(int argc, char** argv) {
  int write_phase = argc > 1, fds[2], ep = epoll_create1(0);
  if (pipe(fds) != 0 || ep < 0) return 1;
  printf("\033[2J\033[HVelmar wake stand-in\n");
  fflush(stdout);
  int watched[2] = {0, fds[0]};
  for (int i = 0; i < 2; ++i) {
    struct epoll_event ev = {.events = EPOLLIN, .data.fd = watched[i]};
    epoll_ctl(ep, EPOLL_CTL_ADD, watched[i], &ev);
  }
  const char* phases[2] = {"\033[8;3HBLINK\033[25;71H", "\033[8;3H     \033[25;71H"};
  for (unsigned n = 0;; ++n) {
    struct epoll_event events[2];
    if (epoll_wait(ep, events, 2, 267) != 0) return 0; /* a key ends it */
    if (write_phase && write(1, phases[n & 1], 19) != 19) return 1;
  }
}
C
cc -O2 -o "$work/wake" "$work/wake.c"

wakes=$(awk -v s="$seconds" 'BEGIN { print s / 0.267 }')
figure() {  # the output file of terminal_idle_cpu.sh
  awk -v wakes="$wakes" -v s="$seconds" '/schedstat/ {
    us = $(NF - 1); printf "%.1f ms a minute, %.0f µs a wake", us / 1000 * 60 / s, us / wakes }' "$1"
}
for round in $(seq "$rounds"); do
  echo "round $round ($seconds s each):"
  for build in "${builds[@]}"; do
    VELMAR_BUILD="$build" "$root/bench/terminal_idle_cpu.sh" --seconds "$seconds" >"$work/probe.txt" 2>&1 &
    probe=$!
    "$root/bench/terminal_idle_cpu.sh" --seconds "$seconds" --wait "wake stand-in" -- "exec $work/wake" \
      >"$work/wake.txt" 2>&1 &
    wake=$!
    "$root/bench/terminal_idle_cpu.sh" --seconds "$seconds" --wait "wake stand-in" -- "exec $work/wake write" \
      >"$work/write.txt" 2>&1 &
    wait "$probe" "$wake" $!
    echo "  probe of $build: $(figure "$work/probe.txt")"
    echo "    beside it: stand-in that only wakes $(figure "$work/wake.txt");"
    echo "    stand-in that wakes and writes $(figure "$work/write.txt")"
  done
done
