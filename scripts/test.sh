#!/usr/bin/env bash
# Sets the machine up, builds everything and runs every test: the check that
# no include goes up the layers, the commit subject check, the formatting
# check, the normal build with warnings as errors and its tests (the
# terminal tests in tmux among them), clang-tidy over that build, the
# Release build with warnings as errors and its unit tests, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, and clang-tidy over
# the fuzz targets and a bounded run of each.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

echo "== layers =="
python3 scripts/check_layers.py

echo "== commit subjects =="
bash scripts/check_commits.sh

echo "== format =="
bash scripts/check_format.sh

echo "== build and test =="
# VELMAR_TESTS=ON: the run command caches OFF in the same build folder.
cmake -S . -B build -G Ninja -DVELMAR_TESTS=ON -DVELMAR_WERROR=ON -DVELMAR_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

echo "== tidy =="
bash scripts/check_tidy.sh build

echo "== release =="
# -O3: the optimiser's warnings differ from those of the normal build. The
# terminal and whole-program tests (e2e_*) already ran above.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMAR_TESTS=ON -DVELMAR_WERROR=ON >/dev/null
cmake --build build-release -j "$jobs"
ctest --test-dir build-release --output-on-failure --no-tests=error -j "$jobs" -E '^e2e_'

echo "== sanitizers =="
cmake -S . -B build-asan -G Ninja -DVELMAR_TESTS=ON -DVELMAR_WERROR=ON -DVELMAR_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs"

echo "== fuzz =="
fuzz_seconds=${VELMAR_FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELMAR_FUZZ=ON -DVELMAR_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
bash scripts/check_tidy.sh build-fuzz fuzz
bash fuzz/run.sh build-fuzz "$fuzz_seconds"
