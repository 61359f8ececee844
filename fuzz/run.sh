#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each, starting from a
# copy of its corpus in fuzz/corpus/<target>/, and prints one summary line
# per target. Exits nonzero when any target crashed or a sanitizer reported;
# the input and log of a failure are kept in BUILD_DIR/fuzz/failures/<target>/.
#
# Without --merge the committed corpus stays as it is. With --merge, what a
# clean target's run found is merged back into fuzz/corpus/<target>/ with
# libFuzzer's -merge=1, so that the next short run starts where this one
# ended: the named seeds stay, and the inputs found by runs (named by their
# SHA-1, as libFuzzer names them) are minimised again together with the new
# ones to a small set that reaches the same branches. The merge counts the
# branches an input reaches, not how often (-use_counters=0): that keeps a
# tenth of the inputs for the same branches, and the next run finds the
# counts again from there. Inputs larger than VELMAR_FUZZ_MERGE_MAX_BYTES
# (default 16384) are left out so that the corpus stays small.
# GROWN_DIR/<target>/ adds the corpus of runs made elsewhere (for example
# with -jobs on a bigger machine); SECONDS may then be 0 to merge without
# running.
#
# --jobs N runs at most N targets at the same time (default: all of them).
# VELMAR_FUZZ_CORPUS names another corpus folder than fuzz/corpus.
#
# usage: fuzz/run.sh [--jobs N] [--merge] BUILD_DIR SECONDS [GROWN_DIR]
set -uo pipefail

usage() {
  echo "usage: $0 [--jobs N] [--merge] BUILD_DIR SECONDS [GROWN_DIR]"
}
misuse() {
  usage >&2
  exit 2
}

merge=0
jobs=0
while [ $# -gt 0 ]; do
  case $1 in
    --merge) merge=1 && shift ;;
    --jobs)
      [ $# -ge 2 ] || misuse
      jobs=$2 && shift 2
      ;;
    --jobs=*) jobs=${1#--jobs=} && shift ;;
    --) shift && break ;;
    -h | --help) usage && exit 0 ;;
    -*) misuse ;;
    *) break ;;
  esac
done
[[ $jobs =~ ^[0-9]+$ ]] || misuse
if [ $# -lt 2 ] || [ $# -gt 3 ] || { [ $# -eq 3 ] && [ $merge = 0 ]; }; then misuse; fi
[[ $2 =~ ^[0-9]+$ ]] || misuse

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd) || exit 2
seconds=$2
grown=""
if [ $# -eq 3 ]; then grown=$(cd "$3" && pwd) || exit 2; fi
corpus=${VELMAR_FUZZ_CORPUS:-$here/corpus}
max_bytes=${VELMAR_FUZZ_MERGE_MAX_BYTES:-16384}
[[ $max_bytes =~ ^[0-9]+$ ]] || {
  echo "VELMAR_FUZZ_MERGE_MAX_BYTES must be a number of bytes" >&2
  exit 2
}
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

# An input found by a run is named by the SHA-1 of its bytes; a seed written
# by hand has a name that says what it holds.
is_found() { [[ $(basename "$1") =~ ^[0-9a-f]{40}$ ]]; }

# The files of a folder and the kilobytes they hold, as "N files, K KB".
describe() {
  find "$1" -type f -printf '%s\n' |
    awk '{ bytes += $1 } END { printf "%d files, %d KB\n", NR, (bytes + 1023) / 1024 }'
}

# Runs one target for the given time on its corpus; the exit status goes to
# $dir/rc.
fuzz_one() {
  local t=$1 dir="$work/$1"
  cd "$dir" &&
    "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$dir/artifacts/" corpus >"$dir/log" 2>&1
  echo $? >"$dir/rc"
}

# Merges the committed corpus, the run's and GROWN_DIR's of one target into
# fuzz/corpus/<target>/. The committed folder is replaced only when the
# merge succeeded.
merge_one() {
  local t=$1 dir="$work/$1" committed="$corpus/$1"
  local out="$dir/merged" candidates="$dir/candidates" f
  mkdir -p "$out" "$candidates" "$committed"
  for f in "$committed"/*; do
    [ -f "$f" ] || continue
    if is_found "$f"; then cp "$f" "$candidates/"; else cp "$f" "$out/"; fi
  done
  local sources=("$dir/corpus")
  if [ -n "$grown" ] && [ -d "$grown/$t" ]; then sources+=("$grown/$t"); fi
  # The run's corpus starts with copies of the named seeds, which are in
  # $out already.
  local skipped=0 name
  while IFS= read -r -d '' f; do
    name=$(basename "$f")
    [ -e "$out/$name" ] && continue
    if [ "$(stat -c %s "$f")" -gt "$max_bytes" ]; then
      skipped=$((skipped + 1))
    else
      cp "$f" "$candidates/"
    fi
  done < <(find -H "${sources[@]}" -type f -print0)
  local before
  before=$(describe "$committed")
  # The merge steps over an input that crashes or hangs and goes on; it
  # leaves the input in merge-artifacts/, and that is a failure as in a run.
  mkdir -p "$dir/merge-artifacts"
  "$build/fuzz/$t" -merge=1 -use_counters=0 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$dir/merge-artifacts/" "$out" "$candidates" >"$dir/merge.log" 2>&1
  local rc=$?
  if [ $rc != 0 ] || [ -n "$(ls -A "$dir/merge-artifacts")" ]; then
    local keep="$build/fuzz/failures/$t"
    rm -rf "$keep" && mkdir -p "$keep"
    cp "$dir/merge.log" "$keep/" && cp -R "$dir/merge-artifacts/." "$keep/"
    echo "merge $t: FAILED (exit $rc); input and log in $keep, $committed left as it was"
    return 1
  fi
  rm -rf "$committed" && cp -R "$out" "$committed"
  echo "merge $t: $(describe "$committed") (was $before; $skipped inputs over $max_bytes bytes left out)"
}

declare -A running=()
for t in "${targets[@]}"; do
  dir="$work/$t"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  if [ -d "$corpus/$t" ]; then cp -R "$corpus/$t/." "$dir/corpus/"; fi
  if [ ! -x "$build/fuzz/$t" ]; then
    echo "missing" >"$dir/rc"
    continue
  fi
  if [ "$seconds" = 0 ]; then
    echo 0 >"$dir/rc"
    continue
  fi
  while [ "$jobs" -gt 0 ] && [ "${#running[@]}" -ge "$jobs" ]; do
    wait -n
    for p in "${!running[@]}"; do kill -0 "$p" 2>/dev/null || unset "running[$p]"; done
  done
  fuzz_one "$t" &
  running[$!]=1
done
wait

status=0
for t in "${targets[@]}"; do
  dir="$work/$t"
  rc=$(cat "$dir/rc" 2>/dev/null || echo "none")
  if [ "$rc" = "missing" ]; then
    echo "fuzz $t: FAILED (not built: $build/fuzz/$t)"
    status=1
    continue
  fi
  if [ "$seconds" != 0 ]; then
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
      continue
    fi
  fi
  if [ $merge = 1 ]; then merge_one "$t" || status=1; fi
done
exit $status
