#!/usr/bin/env bash
# `velmar-quizfile report` (text, --html) and `scores` over a score file of
# many attempts, beside one read of the same file (`cksum`), in one run:
# wall time (best of three) and instructions of the whole process (perf
# stat where the machine counts instructions, else callgrind).
#   bench/report_cost.sh [--tool PATH/TO/velmar-quizfile]... [--attempts 32000]
#                        [--questions 350] [--typed 0] [--matching 0]
# Default: the tool of VELMAR_BUILD (default build); 350 choice questions
# and 32,000 attempts, a 24 MB score file.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELMAR_BUILD:-$root/build}"
tools=()
data_args=()
while [ $# -gt 0 ]; do
  case $1 in
    --tool) tools+=("$(realpath "$2")"); shift 2 ;;
    --attempts | --questions | --typed | --matching) data_args+=("$1" "$2"); shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ ${#tools[@]} -gt 0 ] || tools=("$build/tools/velmar-quizfile")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/make_report_data.py" "$work" "${data_args[@]}"
"${tools[0]}" build "$work/quiz.toml" -o "$work/QUIZ.QIZ" >/dev/null
echo "score file: $(wc -c <"$work/QUIZ.SCR") bytes"

if perf stat -x, -e instructions true 2>&1 >/dev/null | grep -q '^[0-9]'; then
  counter=perf
else
  command -v valgrind >/dev/null || { echo "neither perf nor valgrind counts instructions here" >&2; exit 1; }
  counter=callgrind
fi

instructions() {
  if [ $counter = perf ]; then
    perf stat -x, -e instructions "$@" 2>&1 >/dev/null | awk -F, '/instructions/ { print $1; exit }'
  else
    valgrind -q --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" >/dev/null
    awk '/^(summary|totals):/ { print $2; exit }' "$work/cg.out"
    rm -f "$work"/cg.out*
  fi
}

seconds() {
  local best=""
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" >"$work/out"
    end=$(date +%s.%N)
    best=$(awk -v b="$best" -v t="$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" \
      'BEGIN { print (b == "" || t < b) ? t : b }')
  done
  echo "$best"
}

cd "$work"
base=$(instructions cksum QUIZ.SCR)
printf "%-58s %8s %10s %7s %12s\n" "command" "seconds" "M instr." "x read" "output bytes"
row() {
  local name=$1
  shift
  local s ir
  if ! "$@" >/dev/null 2>&1; then
    printf "%-58s %8s\n" "$name" "(fails: not in this build)"
    return
  fi
  s=$(seconds "$@")
  ir=$(instructions "$@")
  awk -v n="$name" -v s="$s" -v ir="$ir" -v base="$base" -v bytes="$(wc -c <"$work/out")" \
    'BEGIN { printf "%-58s %8.3f %10.1f %7.1f %12d\n", n, s, ir / 1e6, ir / base, bytes }'
}
row "cksum QUIZ.SCR ($counter)" cksum QUIZ.SCR
for tool in "${tools[@]}"; do
  echo "$tool"
  row "  report" "$tool" report QUIZ.QIZ
  row "  report --html" "$tool" report QUIZ.QIZ --html
  row "  report --csv" "$tool" report QUIZ.QIZ --csv
  row "  scores" "$tool" scores QUIZ.SCR
  row "  scores --csv" "$tool" scores QUIZ.SCR --csv
  row "  scores --json" "$tool" scores QUIZ.SCR --json
done
