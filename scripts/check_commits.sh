#!/usr/bin/env bash
# Fails when a commit made since the subject rule came in has a subject
# longer than 72 characters, or when a merge made since the merge rule came
# in keeps git's default subject ("Merge branch 'p8a'"), which says nothing
# of what the branch did. Older commits are left as they landed. In a
# shallow clone without those commits there is nothing to check.
set -euo pipefail
cd "$(dirname "$0")/.."
since=aabd474        # "One library per layer, ...": the first commit under the rule
merges_since=f28a2bc # "platform/ in rooms: ...": the first commit under the merge rule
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
if git rev-parse -q --verify "$merges_since^{commit}" >/dev/null 2>&1; then
  bare=$(git log --merges --format='%h %s' "$merges_since..HEAD" |
    grep -E "^[0-9a-f]+ Merge (remote-tracking )?branch '[^']*'( of [^ ]+)?( into [^ ]+)?$" || true)
  if [ -n "$bare" ]; then
    echo "merge commits that do not say what the branch did (git merge -m '...'):" >&2
    printf '  %s\n' "$bare" >&2
    exit 1
  fi
fi
echo "commit subjects: all within 72 characters, merges say what they bring"
