#!/usr/bin/env bash
# Every place in build/ that the README names (build/velmar-quiz,
# build/tools/velmar-quizfile, ...) is there in a build made as the README
# says; the web server's places only when it is built.
#
# Usage: readme_paths_test.sh README BUILD_DIR WEB_BUILT (ON or OFF)
set -euo pipefail
readme=$1
build=$2
web_built=$3
mapfile -t paths < <(grep -oE '(^|[^-a-zA-Z0-9_])build/[A-Za-z0-9_./-]*[A-Za-z0-9_]' "$readme" |
  sed -E 's|^[^b]||; s|^build/||' | sort -u)
[ ${#paths[@]} -gt 0 ] || {
  echo "FAILED: $readme names no place in build/" >&2
  exit 1
}
failed=0
for path in "${paths[@]}"; do
  if [ "$web_built" != ON ] && [[ $path == web/* ]]; then continue; fi
  [ -e "$build/$path" ] || {
    echo "FAILED: the README names build/$path, which the build does not make" >&2
    failed=1
  }
done
[ $failed = 0 ] && echo passed
