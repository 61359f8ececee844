#!/usr/bin/env bash
# Sets the machine up, builds everything and runs every test: the check that
# no include goes up the layers, the commit subject check, the formatting
# check, the normal build with warnings as errors and its tests (the
# terminal tests in tmux among them), clang-tidy over that build, the
# Release build with warnings as errors and its unit tests, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, clang-tidy over the
# fuzz targets and a bounded run of each, and a build of the programs with
# CMake's default generator (Unix Makefiles).
#
# After the normal build the work goes in two lanes side by side. The test
# lane runs the test suites one after the other; many of its tests wait on
# terminals, clocks and servers more than they compute. The build lane,
# under `nice`, runs clang-tidy and makes the other builds meanwhile, each
# only of what it tests, so it takes the processors the tests leave idle and
# gives them up when a test needs them. A suite starts when its build is
# done. Each stage's output goes to build-logs/STAGE.log and is shown when
# the stage ends, with its time; the first failure stops the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
logs=$PWD/build-logs
rm -rf "$logs"
mkdir -p "$logs"
started=$SECONDS

# Runs the stage NAME (the command after it) into its log; shows the log
# with the stage's time and leaves NAME.ok or NAME.failed in the log folder.
stage() {
  local name=$1 begin=$SECONDS status=0
  shift
  "$@" >"$logs/$name.log" 2>&1 || status=$?
  {
    echo "== $name ($((SECONDS - begin)) s) =="
    cat "$logs/$name.log"
  } >"$logs/$name.shown"
  if [ "$status" -eq 0 ]; then
    touch "$logs/$name.ok"
  else
    echo "== $name FAILED (exit $status) ==" >>"$logs/$name.shown"
    touch "$logs/$name.failed"
  fi
  # One stage's output at a time on the screen.
  flock "$logs/.screen" cat "$logs/$name.shown"
  printf '%6d s  %s\n' "$((SECONDS - begin))" "$name" >>"$logs/times"
  return "$status"
}

# Waits until the build lane has finished stage NAME; fails if it failed.
await() {
  until [ -e "$logs/$1.ok" ]; do
    if [ -e "$logs/$1.failed" ] || [ -e "$logs/lane.failed" ]; then
      echo "== the build lane stopped before $1 was done: the tests that need it are not run ==" >&2
      return 1
    fi
    sleep 2
  done
}

stage layers python3 scripts/check_layers.py
stage commit-subjects bash scripts/check_commits.sh
stage format bash scripts/check_format.sh

# VELMAR_TESTS=ON: the README's build command caches OFF in the same build
# folder. A build/ made before keeps its generator (CMake refuses to switch
# it); a new one is made with Ninja. (The stages' commands are chained with
# &&: a function run under || does not stop at a failing command with set -e.)
normal_build() {
  local generator=Ninja
  if [ -f build/CMakeCache.txt ]; then
    generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' build/CMakeCache.txt)
  fi
  cmake -S . -B build -G "$generator" -DVELMAR_TESTS=ON -DVELMAR_WERROR=ON -DVELMAR_BENCH=ON &&
    cmake --build build -j "$jobs"
}
stage build normal_build

# The sanitizer and fuzz builds carry line tables (-g1) for their reports
# rather than the whole debugging information, which costs much of the
# compile and link time. (CMake's own flags for the build type, given here,
# stay in these folders' caches alone.)
#
# Every test runs under the sanitizers, the whole-program ones too: all of
# the programs and the tests, not the benchmarks; at -O1, as the sanitizers
# recommend, which compiles faster than -O2.
asan_build() {
  cmake -S . -B build-asan -G Ninja -DVELMAR_TESTS=ON -DVELMAR_WERROR=ON -DVELMAR_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" &&
    cmake --build build-asan -j "$jobs"
}
# -O3: the optimiser's warnings differ from those of the normal build.
release_build() {
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMAR_TESTS=ON -DVELMAR_WERROR=ON &&
    cmake --build build-release -j "$jobs"
}
# The fuzz targets and the libraries they link, nothing else.
fuzz_build() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELMAR_FUZZ=ON -DVELMAR_TESTS=OFF -DVELMAR_WEB=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" &&
    mapfile -t targets < <(grep -v '^[[:space:]]*$' build-fuzz/fuzz/targets.txt) &&
    cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"
}
# CMake's default generator (Unix Makefiles), which runs each command of
# the build from its working folder: the programs, the web server's page
# and the demo, without the tests, unoptimised and without debugging
# information (it checks the build rules, not the code).
makefile_build() {
  cmake -S . -B build-make -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DVELMAR_TESTS=OFF &&
    cmake --build build-make -j "$jobs"
}

# The sanitizer build first: its tests take longest.
build_lane() {
  # Its commands in its own process group, not in groups of their own.
  set +m
  renice -n 19 -p "$BASHPID" >/dev/null
  stage asan-build asan_build &&
    stage release-build release_build &&
    stage tidy bash scripts/check_tidy.sh build &&
    stage fuzz-build fuzz_build &&
    stage fuzz-tidy bash scripts/check_tidy.sh build-fuzz fuzz &&
    stage makefile-build makefile_build ||
    touch "$logs/lane.failed"
}
# A process group of its own (set -m), so that a failure ends the whole lane.
set -m
build_lane </dev/null &
lane=$!
set +m
trap 'kill -- "-$lane" 2>/dev/null || true' EXIT

test_lane() {
  stage tests ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
  await asan-build
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    stage asan-tests ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs"
  # The terminal and whole-program tests (e2e_*) ran in the normal build.
  await release-build
  stage release-tests ctest --test-dir build-release --output-on-failure --no-tests=error -j "$jobs" -E '^e2e_'
  await fuzz-tidy
  stage fuzz bash fuzz/run.sh build-fuzz "${VELMAR_FUZZ_SECONDS:-60}"
  await makefile-build
}
test_lane
wait "$lane"
trap - EXIT
[ ! -e "$logs/lane.failed" ]
echo "== all passed in $((SECONDS - started)) s; the stages, as they ended (the two lanes side by side): =="
cat "$logs/times"
