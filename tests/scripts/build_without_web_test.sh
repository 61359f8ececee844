#!/usr/bin/env bash
# -DVELMAR_WEB=OFF: the build is configured without npm (an npm on PATH
# that fails when run is neither looked for nor in any build rule) and
# without the web server, its page, manual page and tests.
#
# Usage: build_without_web_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $1" >&2
  exit 1
}
mkdir "$work/bin"
printf '#!/bin/sh\necho "npm was run" >&2\nexit 1\n' >"$work/bin/npm"
chmod +x "$work/bin/npm"

PATH="$work/bin:$PATH" cmake -S "$source_dir" -B "$work/build" -G Ninja -DVELMAR_WEB=OFF -DVELMAR_TESTS=ON \
  >"$work/configure.log" 2>&1 || {
  cat "$work/configure.log" >&2
  fail "configuring with VELMAR_WEB=OFF"
}
if grep -q '^NPM:' "$work/build/CMakeCache.txt"; then fail "npm was looked for"; fi
for word in npm velmar-quiz-web velmar-quiz-web.1 web_test; do
  if grep -qw -- "$word" "$work/build/build.ninja"; then fail "the build still holds $word"; fi
done
# The rest is there.
for target in velmar-quiz velmar-quizfile demo man; do
  grep -q "^build $target:" "$work/build/build.ninja" || fail "no target $target"
done
echo passed
