# What the install tests share; sourced by them.
#
# needs TOOL...: skips the test (exit 77) unless every TOOL is on PATH.
# $work: a temporary folder, removed when the test ends.
# fail MESSAGE: ends the test as failed.
needs() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed" >&2
      exit 77
    fi
  done
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $1" >&2
  exit 1
}
