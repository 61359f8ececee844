#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy at the root) over the sources of src/ and
# tools/, in parallel, with the compile database of a build folder, and fails
# on any finding.
#   scripts/check_tidy.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
clang_tidy=${CLANG_TIDY:-clang-tidy}

if [ ! -f "$build/compile_commands.json" ]; then
  echo "check_tidy: no $build/compile_commands.json; configure that build first" >&2
  exit 1
fi
mapfile -t files < <(python3 - "$build/compile_commands.json" "$PWD" <<'PY'
import json, os, sys
root = os.path.realpath(sys.argv[2])
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.startswith(("src/", "tools/")) and rel not in seen:
        seen.add(rel)
        print(rel)
PY
)
if [ ${#files[@]} -eq 0 ]; then
  echo "check_tidy: $build/compile_commands.json lists no file of src/ or tools/" >&2
  exit 1
fi
# One clang-tidy per file, all findings as errors; the compiler's counts of
# warnings per file are left out of the output. The database may come from
# GCC, whose warning options clang does not all know.
if printf '%s\0' "${files[@]}" |
    xargs -0 -n 1 -P "$(nproc)" "$clang_tidy" -p "$build" --quiet --warnings-as-errors='*' \
      --extra-arg=-Wno-unknown-warning-option 2>&1 |
    { grep -v -E '^[0-9]+ (warning|error)s?( and [0-9]+ errors?)? (generated|treated as errors)\.$' || true; }; then
  echo "check_tidy: ${#files[@]} files clean"
else
  echo "check_tidy: clang-tidy found the problems above" >&2
  exit 1
fi
