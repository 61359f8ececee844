#!/usr/bin/env bash
# Sets the machine up, builds the program and starts it on the bundled demo
# course tree (a copy in build-demo/demo-run, so the demo stays as shipped).
# The demo has a build folder of its own: build/ may be configured with
# other options or another generator, which CMake would refuse to switch.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-demo -G Ninja -DVELMAR_TESTS=OFF >/dev/null
cmake --build build-demo
rm -rf build-demo/demo-run && cp -r build-demo/demo build-demo/demo-run
exec ./build-demo/velmar-quiz --drive C=build-demo/demo-run "$@"
