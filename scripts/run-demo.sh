#!/usr/bin/env bash
# Sets the machine up, builds the program and starts it on the bundled demo
# course tree.
#
#   bash scripts/run-demo.sh [--reset] [velmar-quiz options and words...]
#
# The program runs on build-demo/demo-run, a copy of the built demo that
# every run uses again: the scores recorded and the access numbers used stay
# from one run to the next, and the demo as built stays as it is. A demo quiz
# replaces its copy only when the build made it anew with other contents
# (its source or its documents and pictures changed); its score file stays
# (scripts/refresh_demo_copy.sh). --reset throws the copy away and starts
# again from the demo as built.
# The demo has a build folder of its own: build/ may be configured with
# other options or another generator, which CMake would refuse to switch.
set -euo pipefail
cd "$(dirname "$0")/.."

reset=()
if [ "${1:-}" = --reset ]; then
  reset=(--reset)
  shift
fi

bash scripts/setup.sh
cmake -S . -B build-demo -G Ninja -DVELMAR_TESTS=OFF >/dev/null
# The program (its modules with it) and the demo quizzes; not the web server.
cmake --build build-demo --target velmar-quiz demo

# build-demo/demo-copied: what was last copied into the run folder, to tell
# a quiz the build changed from one the runs changed.
bash scripts/refresh_demo_copy.sh build-demo/demo build-demo/demo-run build-demo/demo-copied "${reset[@]}"
exec ./build-demo/velmar-quiz --drive C=build-demo/demo-run "$@"
