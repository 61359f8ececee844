#!/usr/bin/env bash
# The demo copy of scripts/run-demo.sh across runs: what a run recorded (a
# score file, a quiz whose access numbers were used) stays, a quiz the build
# changed replaces its copy, a file deleted from the copy comes back, and
# --reset returns to the demo as built.
#
# Usage: refresh_demo_copy_test.sh SCRIPT
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $1" >&2
  exit 1
}
refresh() { bash "$script" "$work/built" "$work/run" "$work/copied" "$@"; }
holds() { [ "$(cat "$work/run/TESTER/$1")" = "$2" ] || fail "$1 holds '$(cat "$work/run/TESTER/$1")', not '$2'"; }

mkdir -p "$work/built/TESTER/BIOLOGY" "$work/built/TESTER/HISTORY"
echo cells-1 >"$work/built/TESTER/BIOLOGY/CELLS.QIZ"
echo rome-1 >"$work/built/TESTER/HISTORY/ROME.QIZ"

refresh
holds BIOLOGY/CELLS.QIZ cells-1
holds HISTORY/ROME.QIZ rome-1

# A run uses an access number of CELLS and records a score; the next run
# keeps both, the build unchanged.
echo cells-1-used >"$work/run/TESTER/BIOLOGY/CELLS.QIZ"
echo score >"$work/run/TESTER/BIOLOGY/CELLS.SCR"
refresh
holds BIOLOGY/CELLS.QIZ cells-1-used
holds BIOLOGY/CELLS.SCR score

# The build remade ROME with the same contents (the tool was rebuilt) and
# CELLS with other contents (its source changed): only CELLS is replaced,
# its score file stays.
echo rome-1-used >"$work/run/TESTER/HISTORY/ROME.QIZ"
echo rome-1 >"$work/built/TESTER/HISTORY/ROME.QIZ"
echo cells-2 >"$work/built/TESTER/BIOLOGY/CELLS.QIZ"
refresh
holds BIOLOGY/CELLS.QIZ cells-2
holds BIOLOGY/CELLS.SCR score
holds HISTORY/ROME.QIZ rome-1-used

# A quiz deleted from the copy comes back; a course name with a space is
# one folder.
rm "$work/run/TESTER/HISTORY/ROME.QIZ"
mkdir -p "$work/built/TESTER/EARTH SCI"
echo rocks-1 >"$work/built/TESTER/EARTH SCI/ROCKS.QIZ"
refresh
holds HISTORY/ROME.QIZ rome-1
holds "EARTH SCI/ROCKS.QIZ" rocks-1

refresh --reset
holds BIOLOGY/CELLS.QIZ cells-2
[ ! -e "$work/run/TESTER/BIOLOGY/CELLS.SCR" ] || fail "--reset kept the score file"

# The demo not built yet, or a wrong argument: an error, the copy untouched.
if bash "$script" "$work/missing" "$work/run" "$work/copied" 2>/dev/null; then fail "a missing demo was accepted"; fi
if refresh --wipe 2>/dev/null; then fail "--wipe was accepted"; fi
holds BIOLOGY/CELLS.QIZ cells-2
echo passed
