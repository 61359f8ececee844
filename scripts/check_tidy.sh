#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy at the root) over the sources of a build
# folder's compile database that lie in the given folders (src/, tools/,
# tests/, bench/, web/ and third_party/ unless told), in parallel, and fails
# on any finding.
#   scripts/check_tidy.sh [build folder, default build] [folder...]
# The fuzz targets are compiled by clang in a build folder of their own:
#   scripts/check_tidy.sh build-fuzz fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift $(($# > 0 ? 1 : 0))
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(src tools tests bench web third_party)
clang_tidy=${CLANG_TIDY:-clang-tidy}

if [ ! -f "$build/compile_commands.json" ]; then
  echo "check_tidy: no $build/compile_commands.json; configure that build first" >&2
  exit 1
fi
# The test files first: they take longest (GoogleTest's macros), so the
# short files fill in behind.
mapfile -t files < <(python3 - "$build/compile_commands.json" "$PWD" "${folders[@]}" <<'PY'
import json, os, sys
root = os.path.realpath(sys.argv[2])
folders = tuple(f.rstrip("/") + "/" for f in sys.argv[3:])
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.startswith(folders):
        seen.add(rel)
for rel in sorted(seen, key=lambda rel: (not rel.startswith("tests/"), rel)):
    print(rel)
PY
)
if [ ${#files[@]} -eq 0 ]; then
  echo "check_tidy: $build/compile_commands.json lists no file of ${folders[*]}" >&2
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
