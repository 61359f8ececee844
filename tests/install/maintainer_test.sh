#!/usr/bin/env bash
# The package's Maintainer setting (packaging/maintainer.cmake): what
# Debian's tools take is accepted, a value lintian calls bogus is refused
# when the build is configured, before any package is made.
#
# Usage: maintainer_test.sh SOURCE_DIR
set -euo pipefail

check=$1/packaging/maintainer.cmake
failed=0
accepts() { cmake -DVELMAR_PACKAGE_MAINTAINER="$1" -P "$check" >/dev/null 2>&1; }

accepted=(
  "Velmar Quiz developers <velmar-quiz@example.org>"
  "Lab Admin <admin@quiz-lab.school.example>"
  "J. O'Brien <j.obrien+quiz@mail.school.example>"
)
refused=(
  "Velmar Quiz maintainers <velmar-quiz@localhost>"   # the old default
  "Lab <admin@LOCALHOST.localdomain>"
  "Lab <admin@quizhost>"                              # no domain
  "Lab <admin@lab.local>"
  "Lab <admin@-lab.example>"
  "Lab <admin@lab..example>"
  "<admin@lab.example>"                               # no name
  "Doe, Jane <jane@lab.example>"                      # a comma splits the field
  "admin@lab.example"
  "Lab <admin@lab.example"
  ""
)
for value in "${accepted[@]}"; do
  accepts "$value" || { echo "FAILED: refused '$value'" >&2; failed=1; }
done
for value in "${refused[@]}"; do
  ! accepts "$value" || { echo "FAILED: accepted '$value'" >&2; failed=1; }
done
[ $failed = 0 ] || exit 1
echo "passed"
