#!/usr/bin/env bash
# fuzz/run.sh --merge on two small libFuzzer targets built here: the named
# seeds stay, inputs found earlier are minimised again with the new ones, an
# input over the size limit is left out, and a target that crashes keeps its
# corpus as it was and its input in failures/.
#
# Usage: run_merge_test.sh RUN_SH
set -euo pipefail

run_sh=$1
if ! command -v clang >/dev/null 2>&1; then
  echo "SKIP: clang is not installed" >&2
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() {
  echo "FAILED: $1" >&2
  failed=1
}

# Each first byte a to d takes a branch of its own; with BROKEN, '!' crashes.
# -O0 keeps the switch as branches, which the coverage tells apart.
cat >"$work/target.c" <<'C'
#include <stddef.h>
#include <stdint.h>
static volatile int taken;
int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  switch (data[0]) {
    case 'a': taken = 1; break;
    case 'b': taken = 2; break;
    case 'c': taken = 3; break;
    case 'd': taken = 4; break;
#ifdef BROKEN
    case '!': __builtin_trap();
#endif
    default: break;
  }
  return 0;
}
C
mkdir -p "$work/build/fuzz"
if ! clang -O0 -fsanitize=fuzzer "$work/target.c" -o "$work/build/fuzz/fine_fuzz" 2>"$work/clang.err"; then
  echo "SKIP: clang cannot link libFuzzer targets" >&2
  sed 's/^/  | /' "$work/clang.err" >&2
  exit 77
fi
clang -O0 -fsanitize=fuzzer -DBROKEN "$work/target.c" -o "$work/build/fuzz/broken_fuzz"

sha() { printf '%s' "$1" | sha1sum | cut -d' ' -f1; }
# The contents of a corpus folder, one "name=content" a line, sorted.
listing() { (cd "$1" && for f in *; do printf '%s=%s\n' "$f" "$(cat "$f")"; done) | sort; }
expect_listing() {
  local dir=$1 want=$2 got
  got=$(listing "$dir")
  [ "$got" = "$want" ] || fail "$(basename "$dir") holds"$'\n'"$got"$'\n'"instead of"$'\n'"$want"
}

corpus="$work/corpus"
mkdir -p "$corpus/fine_fuzz" "$corpus/broken_fuzz" "$work/grown/fine_fuzz"
printf a >"$corpus/fine_fuzz/seed_a"
printf ab >"$corpus/fine_fuzz/$(sha ab)" # reaches what seed_a reaches
printf b >"$corpus/fine_fuzz/$(sha b)"
printf c >"$work/grown/fine_fuzz/found_c"
printf 'd and more than sixteen bytes' >"$work/grown/fine_fuzz/found_d"
mkdir -p "$work/grown/broken_fuzz"
printf a >"$corpus/broken_fuzz/seed_a"
printf '!' >"$work/grown/broken_fuzz/found_crash"

# A merge without a run: only the committed and the grown inputs count. A
# grown input that crashes its target fails the merge of that target alone.
printf '%s\n' fine_fuzz broken_fuzz >"$work/build/fuzz/targets.txt"
if VELMAR_FUZZ_CORPUS=$corpus VELMAR_FUZZ_MERGE_MAX_BYTES=16 \
  bash "$run_sh" --merge "$work/build" 0 "$work/grown" >"$work/merge.out" 2>&1; then
  fail "a merge over a crashing input succeeded"
fi
expect_listing "$corpus/fine_fuzz" "$(printf '%s\n' "$(sha b)=b" "$(sha c)=c" seed_a=a | sort)"
grep -q '^merge fine_fuzz: 3 files, .* (was 3 files, .*; 1 inputs over 16 bytes left out)$' "$work/merge.out" ||
  fail "the merge reported: $(cat "$work/merge.out")"
grep -q '^merge broken_fuzz: FAILED' "$work/merge.out" || fail "broken_fuzz: $(cat "$work/merge.out")"
expect_listing "$corpus/broken_fuzz" "seed_a=a"
ls "$work/build/fuzz/failures/broken_fuzz/"crash-* >/dev/null 2>&1 ||
  fail "the input that crashed the merge is not in failures/broken_fuzz/"

# A run of both, one after the other: the clean target is merged, the
# crashing one fails and keeps its corpus.
rm -rf "$work/build/fuzz/failures"
printf '!' >"$corpus/broken_fuzz/crash"
if VELMAR_FUZZ_CORPUS=$corpus bash "$run_sh" --jobs 1 --merge "$work/build" 1 >"$work/run.out" 2>&1; then
  fail "a run with a crashing target succeeded"
fi
grep -q '^fuzz fine_fuzz: ok' "$work/run.out" || fail "fine_fuzz: $(cat "$work/run.out")"
grep -q '^merge fine_fuzz: ' "$work/run.out" || fail "fine_fuzz was not merged: $(cat "$work/run.out")"
[ "$(cat "$corpus/fine_fuzz/seed_a" 2>/dev/null)" = a ] || fail "the merge after a run dropped seed_a"
grep -q '^fuzz broken_fuzz: FAILED' "$work/run.out" || fail "broken_fuzz: $(cat "$work/run.out")"
grep -q '^merge broken_fuzz' "$work/run.out" && fail "the crashing target was merged"
expect_listing "$corpus/broken_fuzz" "$(printf '%s\n' 'crash=!' seed_a=a)"
ls "$work/build/fuzz/failures/broken_fuzz/"crash-* >/dev/null 2>&1 ||
  fail "the crashing input is not in failures/broken_fuzz/"

# Arguments it cannot use are refused before anything runs.
for args in "--jobs x $work/build 1" "$work/build 1 $work/grown" "$work/build soon" "--fast $work/build 1"; do
  # shellcheck disable=SC2086 # the arguments are split on purpose
  if bash "$run_sh" $args >/dev/null 2>&1; then fail "run.sh $args was accepted"; fi
done

exit $failed
