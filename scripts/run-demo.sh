#!/usr/bin/env bash
# Sets the machine up, builds the program and starts it on the bundled demo
# course tree (a copy in build/demo-run, so the demo stays as shipped).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DVELMAR_TESTS=OFF >/dev/null
cmake --build build
rm -rf build/demo-run && cp -r build/demo build/demo-run
exec ./build/velmar-quiz --drive C=build/demo-run "$@"
