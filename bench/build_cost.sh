#!/usr/bin/env bash
# Instructions (callgrind, the whole process: loading, reading the source,
# writing the quiz file, the exit) of `velmar-quizfile build` on a
# generated source of 350 questions, for each build of the tool given, in
# one run; every build must write the same quiz file.
#   bench/build_cost.sh [--tool PATH/TO/velmar-quizfile]... [--questions N]
# Default: the tool of VELMAR_BUILD (default build), 350 questions.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELMAR_BUILD:-$root/build}"
tools=()
questions=350
while [ $# -gt 0 ]; do
  case $1 in
    --tool) tools+=("$2"); shift 2 ;;
    --questions) questions=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ ${#tools[@]} -gt 0 ] || tools=("$build/tools/velmar-quizfile")
for i in "${!tools[@]}"; do tools[i]=$(realpath "${tools[i]}"); done
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The source: a header, the options, access numbers, then the questions in
# turn choice (a text over several lines), fill-in with alternatives and a
# note, and matching, each a multi-line literal string as instructors write
# them, and two reading documents.
python3 - "$questions" >"$work/bench.toml" <<'PY'
import sys
n = int(sys.argv[1])
out = ['title = "Bench quiz"', 'course = "Bench course"', 'password = "BENCH"', 'large = true',
       "instructions = '''", "Read each question carefully.@Press the number of your answer.'''",
       "access_numbers = [" + ", ".join(str(1000 + i) for i in range(200)) + "]", "",
       "[options]", "record_score = true", "random_answer_order = { value = true, fixed = false }",
       "review_answers = true", "quiz_time_limit = 40", ""]
for q in range(1, n + 1):
    out.append("# Question %d" % q)
    out.append("[[question]]")
    kind = q % 3
    if kind == 0:
        out.append('key = "C"')
        out.append("text = '''")
        out.append("[READ%d.TXT] Question %d: which of these statements about the cell" % (q % 2, q))
        out.append("and its parts is the one the reading supports best?")
        out.append("A) The nucleus releases the energy the cell needs")
        out.append("B) The membrane builds proteins from amino acids")
        out.append("C) The mitochondrion releases energy from food")
        out.append("D) The ribosome holds the genetic material")
        out.append(":: Mitochondria are the power plants of the cell.'''")
    elif kind == 1:
        out.append('key = "A"')
        out.append("text = '''")
        out.append("Question %d: the jelly that fills a cell around its nucleus" % q)
        out.append("is called the ____.")
        out.append("A) cytoplasm FITB cytosol*the cytoplasm")
        out.append(":: Cytoplasm: everything inside the membrane but the nucleus.'''")
    else:
        out.append("text = '''")
        out.append("Question %d: match each part with its job." % q)
        out.append("A) Nucleus \\ Holds the DNA")
        out.append("B) Membrane \\ Lets substances in and out")
        out.append("C) Ribosome \\ Builds proteins'''")
    out.append("")
for d in range(2):
    out.append("[[document]]")
    out.append('name = "READ%d.TXT"' % d)
    out.append("text = '''")
    for line in range(60):
        out.append("Line %d of the reading %d, about the cell and its parts." % (line + 1, d))
    out.append("'''")
    out.append("")
print("\n".join(out))
PY
printf '%s: %s bytes, %s lines\n' "generated source" "$(wc -c <"$work/bench.toml")" "$(wc -l <"$work/bench.toml")"

n=0
for tool in "${tools[@]}"; do
  n=$((n + 1))
  valgrind -q --tool=callgrind --callgrind-out-file="$work/cg.out" \
    "$tool" build "$work/bench.toml" -o "$work/$n.QIZ" >/dev/null
  ir=$(awk '/^(summary|totals):/ { print $2; exit }' "$work/cg.out")
  if [ "$n" -gt 1 ] && ! cmp -s "$work/1.QIZ" "$work/$n.QIZ"; then
    echo "$tool writes another quiz file than ${tools[0]}" >&2
    exit 1
  fi
  awk -v n="$tool" -v ir="$ir" 'BEGIN { printf "%-60s %6.2f M instructions\n", n, ir / 1e6 }'
  rm -f "$work"/cg.out*
done
