#!/usr/bin/env bash
# The manual pages: man reads each one without a warning at 80 columns, and
# every option and command the programs' --help names is described in the
# program's page.
#
# Usage: man_test.sh MAN_DIR VELMAR_QUIZ VELMAR_QUIZFILE [VELMAR_QUIZ_WEB]
# (without the web server, -DVELMAR_WEB=OFF, its page is not built either)
set -euo pipefail

man_dir=$1
program=$2
quizfile=$3
web=${4:-}
if ! command -v man >/dev/null 2>&1; then
  echo "SKIP: man is not installed" >&2
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAILED: $1" >&2
  failed=1
}

# NAME.SECTION of each page.
pages=(velmar-quiz.1 velmar-quizfile.1 velmar-quiz-source.5)
[ -z "$web" ] || pages+=(velmar-quiz-web.1)
for page in "${pages[@]}"; do
  name=${page%.*}
  file="$man_dir/$page"
  [ -s "$file" ] || { fail "$file is missing"; continue; }
  MANWIDTH=80 man --warnings -l "$file" >"$work/$name.txt" 2>"$work/$name.err" || fail "man $file failed"
  if [ -s "$work/$name.err" ]; then
    fail "man warns about $page:"
    sed 's/^/  | /' "$work/$name.err" >&2
  fi
  # groff itself, given the roff as it is installed, warns of nothing either
  # (a letter beyond ASCII left unescaped, say).
  groff -man -Tutf8 -ww "$file" 2>"$work/$name.groff" >/dev/null || fail "groff $file failed"
  [ ! -s "$work/$name.groff" ] || { fail "groff warns about $page:"; sed 's/^/  | /' "$work/$name.groff" >&2; }
  # A line past 80 columns means the page does not fit the terminal (the
  # columns are characters: UTF-8 continuation bytes are not counted).
  LC_ALL=C sed 's/[\x80-\xbf]//g' "$work/$name.txt" |
    awk -v page="$page" 'length($0) > 80 { print page ": line " NR " is " length($0) " columns"; bad = 1 }
                         END { exit bad }' >&2 || fail "$page is wider than 80 columns"
done

# Every page of ours that a page refers to, as velmar-quiz-source(5), is one
# the build made.
for name in "${pages[@]%.*}"; do
  while read -r ref; do
    target=${ref%(*}.${ref//[^0-9]/}
    [ -s "$man_dir/$target" ] || fail "$name refers to $ref, which is not built"
  done < <(grep -oE 'velmar-[a-z-]+\([0-9]\)' "$work/$name.txt" | sort -u)
done

# The long options in a help text, one a line.
options_of() { { grep -oE -- '--[a-z][a-z-]*' || true; } | sort -u; }
# Whether the rendered page names TEXT (man hyphenates nothing in option names).
described() { grep -qF -- "$2" "$work/$1.txt"; }

described velmar-quizfile 'velmar-quiz-source(5)' || fail "velmar-quizfile(1) does not refer to velmar-quiz-source(5)"

"$program" --help | options_of >"$work/quiz-options"
[ -s "$work/quiz-options" ] || fail "velmar-quiz --help names no options"
while read -r option; do
  described velmar-quiz "$option" || fail "velmar-quiz(1) does not describe $option"
done <"$work/quiz-options"

for command in build show check scores report import access master-password; do
  described velmar-quizfile "$command" || fail "velmar-quizfile(1) does not describe the command $command"
  "$quizfile" "$command" --help | options_of >"$work/$command-options"
  while read -r option; do
    [ "$option" = --help ] && continue
    described velmar-quizfile "$option" || fail "velmar-quizfile(1) does not describe $command $option"
  done <"$work/$command-options"
  for short in $("$quizfile" "$command" --help | { grep -oE -- ' -[a-z] ' || true; } | sort -u); do
    grep -qE -- "(^|[^-a-z])$short( |$)" "$work/velmar-quizfile.txt" ||
      fail "velmar-quizfile(1) does not describe $command $short"
  done
done

if [ -n "$web" ]; then
  "$web" --help | options_of >"$work/web-options"
  [ -s "$work/web-options" ] || fail "velmar-quiz-web --help names no options"
  while read -r option; do
    described velmar-quiz-web "$option" || fail "velmar-quiz-web(1) does not describe $option"
  done <"$work/web-options"
fi

[ $failed = 0 ] || exit 1
echo "passed"
