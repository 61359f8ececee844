#!/usr/bin/env bash
# Brings the demo copy that the demo runs use up to date with the demo as
# built, keeping what the runs recorded in it.
#
#   scripts/refresh_demo_copy.sh BUILT RUN COPIED [--reset]
#
# BUILT is the demo as the build made it, RUN the copy the program runs on,
# COPIED what was last copied from BUILT into RUN. A file of BUILT is copied
# into RUN when it differs from its last copy (the build made it anew with
# other contents: its source, documents or pictures changed) or is missing
# from RUN; otherwise RUN's file stays as the runs left it (the access
# numbers used in a quiz). Files only RUN holds (the score files) stay.
# --reset empties RUN first: the demo as built, with no scores.
set -euo pipefail
if [ $# -lt 3 ] || [ $# -gt 4 ] || { [ $# -eq 4 ] && [ "$4" != --reset ]; }; then
  echo "usage: $0 BUILT RUN COPIED [--reset]" >&2
  exit 2
fi
built=$1
run=$2
copied=$3
[ -d "$built" ] || {
  echo "$0: $built is not a folder: build the demo first" >&2
  exit 1
}
if [ "${4:-}" = --reset ]; then
  rm -rf "$run" "$copied"
fi
mkdir -p "$run" "$copied"
(cd "$built" && find . -type f -print0) | while IFS= read -r -d '' file; do
  if [ ! -e "$run/$file" ] || ! cmp -s "$built/$file" "$copied/$file"; then
    mkdir -p "$(dirname "$run/$file")" "$(dirname "$copied/$file")"
    cp "$built/$file" "$run/$file"
    cp "$built/$file" "$copied/$file"
  fi
done
