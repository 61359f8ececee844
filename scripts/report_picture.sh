#!/usr/bin/env bash
# Makes docs/images/report.png: the page of `velmar-quizfile report --html`
# for the demo quiz ROME over 60 made-up attempts, as headless chromium
# shows it.
#   scripts/report_picture.sh [OUT.png]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELMAR_BUILD:-$root/build}"
out="$(realpath -m "${1:-$root/docs/images/report.png}")"
browser=$(command -v chromium || command -v chromium-browser) || { echo "chromium is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/velmar-quizfile" build "$root/demo/src/HISTORY/ROME.toml" -o "$work/ROME.QIZ" >/dev/null
python3 "$root/bench/make_report_data.py" "$work" --source "$root/demo/src/HISTORY/ROME.toml" --attempts 60 \
  --right-text AUGUSTUS --wrong-texts "JULIUS CAESAR,NERO,CAESAR,ROMULUS,CONSTANTINE"
mv "$work/QUIZ.SCR" "$work/ROME.SCR"
"$build/tools/velmar-quizfile" report "$work/ROME.QIZ" --html -o "$work/report.html"
mkdir -p "$(dirname "$out")"
# A throwaway profile, so that nothing of the user's browser is read or kept.
"$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
  --window-size=1000,2150 --screenshot="$out" "file://$work/report.html" >/dev/null 2>&1
echo "$out"
