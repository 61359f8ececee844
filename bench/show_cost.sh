#!/usr/bin/env bash
# Instructions (callgrind, the whole process: loading, reading, writing the
# source, the exit) of `velmar-quizfile show` on a demo quiz, for each
# build of the tool given, in one run.
#   bench/show_cost.sh [--tool PATH/TO/velmar-quizfile]... [--quiz QUIZ.QIZ]
# Default: the tool of VELMAR_BUILD (default build) on the built demo quiz
# HISTORY/ROME.QIZ.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELMAR_BUILD:-$root/build}"
tools=()
quiz="$build/demo/TESTER/HISTORY/ROME.QIZ"
while [ $# -gt 0 ]; do
  case $1 in
    --tool) tools+=("$2"); shift 2 ;;
    --quiz) quiz=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ ${#tools[@]} -gt 0 ] || tools=("$build/tools/velmar-quizfile")
# show writes the pictures into the current folder: each tool runs in a
# scratch folder of its own, and all must write the same files.
quiz=$(realpath "$quiz")
for i in "${!tools[@]}"; do tools[i]=$(realpath "${tools[i]}"); done
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
n=0
for tool in "${tools[@]}"; do
  n=$((n + 1))
  mkdir "$work/$n"
  (cd "$work/$n" && valgrind -q --tool=callgrind --callgrind-out-file="$work/cg.out" "$tool" show "$quiz" >source.toml)
  ir=$(awk '/^(summary|totals):/ { print $2; exit }' "$work/cg.out")
  if [ "$n" -gt 1 ] && ! diff -r -q "$work/1" "$work/$n" >/dev/null; then
    echo "$tool writes another source or other pictures than ${tools[0]}" >&2
    exit 1
  fi
  awk -v n="$tool" -v ir="$ir" 'BEGIN { printf "%-60s %6.2f M instructions\n", n, ir / 1e6 }'
  rm -f "$work"/cg.out*
done
