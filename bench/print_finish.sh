#!/usr/bin/env bash
# How long the end of an attempt takes when the score slip is printed.
#   bench/print_finish.sh [--runs N]
# Builds a three-question quiz with "Print out score slip." YES (and the
# same quiz with it NO, for reference) with velmar-quizfile, then takes
# whole attempts with velmar-quiz on an 80 x 25 pseudo-terminal and measures
# the milliseconds from the student's last key (Y to "Are you sure you want
# to quit & grade? Y-N") until the after-quiz menu has been written,
# printing to
#   - file:PATH (a file in a scratch folder),
#   - lp:QUEUE, a cups-pdf queue of a cupsd the script starts itself
#     (tests/e2e/cups_lib.sh; needs root and cupsd, else this one is left
#     out): the time ends when the spooler has accepted the job, not when
#     the PDF is made,
#   - nowhere (the option NO).
# N attempts each (default 9), interleaved; prints the median, the fastest
# and the slowest. Goals: under 100 ms for file:, under 300 ms for lp:.
# The programs are taken from VELMAR_BUILD (default: build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELMAR_BUILD:-$root/build}"
source "$root/tests/e2e/cups_lib.sh"

runs=9
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d)
trap 'cups_stop; rm -rf "$work"' EXIT
for slip in true false; do
  name=$([ $slip = true ] && echo PRINT || echo NOPRINT)
  cat >"$work/$name.toml" <<TOML
title = "$name"
course = "Benchmarks"
page_layout = { top = 0, lines = 51, bottom = 0, fixed = true }

[options]
print_score_slip = $slip
random_answer_order = false

[[question]]
key = "B"
text = "Which planet is closest to the sun? A) Venus B) Mercury C) Mars"

[[question]]
key = "A"
text = "The largest ocean is the ____ Ocean. A) Pacific FITB The Pacific"

[[question]]
key = "A"
text = "Is water wet? A) Yes B) No"
TOML
  mkdir -p "$work/$name/TESTER/BENCH"
  "$build/tools/velmar-quizfile" build "$work/$name.toml" -o "$work/$name/TESTER/BENCH/$name.QIZ" >/dev/null
done

queue="velmar_bench_$$"
lp_printer=""
if [ -x /usr/sbin/cupsd ] && [ "$(id -u)" = 0 ] && cups_start "$queue"; then
  lp_printer="lp:$queue"
else
  echo "(no cupsd of our own: lp: is left out)" >&2
fi

# One attempt on the pseudo-terminal; prints the milliseconds from the last
# key to the after-quiz menu.
attempt_ms() {  # QUIZ PRINTER
  python3 - "$1" "$2" "$work" "$build/velmar-quiz" <<'PY'
import fcntl, os, pty, select, signal, struct, sys, termios, time
quiz, printer, work, program = sys.argv[1:5]
argv = [program, "--drive", "C=%s/%s" % (work, quiz), "--printer", printer]
pid, fd = pty.fork()
if pid == 0:
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    os.environ["TERM"] = "xterm-256color"
    os.chdir(work)
    os.execv(program, argv)
seen = b""
def read_until(text=None, quiet=None, limit=20.0):
    """Reads output until TEXT has come (returns the time it came) or, with
    quiet, until nothing has come for that many seconds."""
    global seen
    mark, end = len(seen), time.monotonic() + limit
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], quiet if quiet else end - time.monotonic())
        if not ready:
            if quiet:
                return time.monotonic()
            continue
        seen += os.read(fd, 65536)
        if text and text.encode() in seen[mark:]:
            return time.monotonic()
    sys.exit("timed out waiting for %r after: %r" % (text, seen[mark:mark+3000]))
def key(k, text=None):
    os.write(fd, k.encode())
    return read_until(text) if text else read_until(quiet=0.15)
read_until("[F1]")
read_until(quiet=0.15)
key(" ", "Welcome")
read_until(quiet=0.15)
if quiz == "PRINT":
    key("\r", "Firstname")
    read_until(quiet=0.15)
    key("Bench, Mark\r", "QUEST.")
else:  # no name asked when the score is neither printed nor recorded
    key("\r", "QUEST.")
read_until(quiet=0.15)
key("2\x1b[6~")
key("pacific\x1b[6~")
key("2\x1b", "Y-N")
read_until(quiet=0.15)
start = time.monotonic()
done = key("y", "again.")
print("%.1f" % ((done - start) * 1000))
os.kill(pid, signal.SIGTERM)
os.waitpid(pid, 0)
PY
}

declare -A times
printers=("file:$work/printer.out" "" "none")
[ -z "$lp_printer" ] || printers[1]=$lp_printer
for ((i = 0; i < runs; i++)); do
  for printer in "${printers[@]}"; do
    [ -n "$printer" ] || continue
    if [ "$printer" = none ]; then
      ms=$(attempt_ms NOPRINT "file:$work/unused.out")
    else
      ms=$(attempt_ms PRINT "$printer")
    fi
    times[$printer]="${times[$printer]:-} $ms"
  done
done

slips=$(grep -c "To receive credit for this test" "$work/printer.out" || true)
echo "last key to the after-quiz menu, $runs attempts each (ms):"
for printer in "${printers[@]}"; do
  [ -n "$printer" ] || continue
  label=$printer
  case $printer in file:*) label="file:" ;; lp:*) label="lp:QUEUE" ;; none) label="no printing" ;; esac
  python3 -c '
import statistics, sys
t = sorted(float(x) for x in sys.argv[2:])
print("  %-12s median %6.1f   fastest %6.1f   slowest %6.1f" % (sys.argv[1], statistics.median(t), t[0], t[-1]))
' "$label" ${times[$printer]}
done
echo "  ($slips slips in the file)"
if [ -n "$lp_printer" ]; then
  echo "  ($(lpstat -W all -o "$queue" | wc -l) jobs accepted by the spooler)"
fi
