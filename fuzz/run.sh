#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build at the same time for SECONDS each,
# starting from a copy of its seeds in fuzz/corpus/<target>/ (the committed
# seeds stay as they are). Prints one summary line per target and exits
# nonzero when any target crashed or a sanitizer reported. The input and log
# of a failure are kept in BUILD_DIR/fuzz/failures/<target>/.
#
# usage: fuzz/run.sh BUILD_DIR SECONDS
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd) || exit 2
seconds=$2
list="$build/fuzz/targets.txt"
if [ ! -f "$list" ]; then
  echo "$list not found: configure with -DVELMAR_FUZZ=ON and build first" >&2
  exit 2
fi
mapfile -t targets < <(grep -v '^[[:space:]]*$' "$list")

work=$(mktemp -d "${TMPDIR:-/tmp}/velmar-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:symbolize=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

pids=()
for t in "${targets[@]}"; do
  dir="$work/$t"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  if [ -d "$here/corpus/$t" ]; then cp -R "$here/corpus/$t/." "$dir/corpus/"; fi
  if [ ! -x "$build/fuzz/$t" ]; then
    echo "missing" > "$dir/rc"
    continue
  fi
  (
    cd "$dir" &&
      "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$dir/artifacts/" corpus >"$dir/log" 2>&1
    echo $? >"$dir/rc"
  ) &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done

status=0
for t in "${targets[@]}"; do
  dir="$work/$t"
  rc=$(cat "$dir/rc" 2>/dev/null || echo "none")
  if [ "$rc" = "missing" ]; then
    echo "fuzz $t: FAILED (not built: $build/fuzz/$t)"
    status=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  files=$(find "$dir/corpus" -type f | wc -l)
  reported=0
  if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: ' "$dir/log"; then
    reported=1
  fi
  if [ "$rc" = "0" ] && [ "$reported" = "0" ]; then
    echo "fuzz $t: ok, ${runs:-0} runs in ${seconds}s, corpus $files files"
  else
    keep="$build/fuzz/failures/$t"
    rm -rf "$keep" && mkdir -p "$keep"
    cp "$dir/log" "$keep/" && cp -R "$dir/artifacts/." "$keep/" 2>/dev/null
    echo "fuzz $t: FAILED (exit $rc) after ${runs:-?} runs; input and log in $keep"
    grep -m1 -E 'ERROR:|runtime error:|deadly signal' "$dir/log" | sed 's/^/    /'
    status=1
  fi
done
exit $status
