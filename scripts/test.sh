#!/usr/bin/env bash
# Sets the machine up, builds everything and runs every test: the check that
# no include goes up the layers, the normal build with warnings as errors,
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, the
# terminal tests in tmux, and a bounded run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

echo "== layers =="
python3 scripts/check_layers.py

echo "== build and test =="
# VELMAR_TESTS=ON: the run command caches OFF in the same build folder.
cmake -S . -B build -G Ninja -DVELMAR_TESTS=ON -DVELMAR_WERROR=ON -DVELMAR_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

echo "== sanitizers =="
cmake -S . -B build-asan -G Ninja -DVELMAR_TESTS=ON -DVELMAR_WERROR=ON -DVELMAR_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs"

echo "== fuzz =="
fuzz_seconds=${VELMAR_FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELMAR_FUZZ=ON -DVELMAR_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
bash fuzz/run.sh build-fuzz "$fuzz_seconds"
