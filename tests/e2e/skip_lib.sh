#!/usr/bin/env bash
# The end-to-end tests' way of saying that a test cannot run here: skipped
# (exit 77, the skip code ctest is told) on a developer's machine that lacks
# a piece, but failed under CI=true, where scripts/setup.sh has installed
# everything and the tests run as root. Source this file.
#
#   cannot_run MESSAGE   print "SKIP: MESSAGE" and exit 77, or under
#                        CI=true "FAILED: MESSAGE" and exit 1

cannot_run() {
  if [ "${CI:-}" = true ]; then
    echo "FAILED: $1" >&2
    exit 1
  fi
  echo "SKIP: $1" >&2
  exit 77
}
