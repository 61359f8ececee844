#!/usr/bin/env bash
# Fails when a commit made since the subject rule came in has a subject
# longer than 72 characters. Older commits are left as they landed. In a
# shallow clone without that commit there is nothing to check.
set -euo pipefail
cd "$(dirname "$0")/.."
since=aabd474   # "One library per layer, ...": the first commit under the rule
if ! git rev-parse -q --verify "$since^{commit}" >/dev/null 2>&1; then
  echo "commit subjects: $since is not in this clone; nothing to check"
  exit 0
fi
long=$(git log --format='%h %s' "$since^..HEAD" | awk '{ if (length($0) - length($1) - 1 > 72) print }')
if [ -n "$long" ]; then
  echo "commit subjects longer than 72 characters:" >&2
  printf '  %s\n' "$long" >&2
  exit 1
fi
echo "commit subjects: all within 72 characters"
