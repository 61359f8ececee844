#!/usr/bin/env bash
# The three programs' command lines as an administrator meets them: the
# version line in one form under each spelling, help under -h, one line in
# one form for a command line that cannot be used (exit 2, nothing on
# standard output), and a settings file named on the command line or in the
# environment that is not there (one line, exit 2), while a missing default
# one stops nothing. No terminal is needed: velmar-quiz, given none, stops
# at opening it, after the settings are checked.
#
# Usage: command_lines_test.sh VELMAR_QUIZ VELMAR_QUIZFILE [VELMAR_QUIZ_WEB]
# (the web server's lines are checked when it was built)
set -u
quiz=$1
quizfile=$2
web=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run COMMAND...: $status, $out and $err of one run without a terminal.
run() {
  "$@" <"/dev/null" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

for program in "$quiz" "$quizfile" ${web:+"$web"}; do
  name=$(basename "$program")
  for flag in --version -V --vers; do
    run "$program" "$flag"
    [[ $status == 0 && -z $err && $out =~ ^"$name (Velmar Quiz) "[0-9]+\.[0-9]+$ ]] ||
      fail "$name $flag: status $status, '$out', '$err'"
  done
  for flag in -h --help --he; do
    run "$program" "$flag"
    [[ $status == 0 && -z $err && $out == "Usage: $name "* ]] || fail "$name $flag: status $status, '$err'"
  done
done

# with_web COMMAND...: the command, when the web server was built.
with_web() {
  if [ -n "$web" ]; then "$@"; fi
}

# expect_usage_error WHO COMMAND...: exit 2, nothing on standard output and
# one line "WHO: ... (see WHO --help)" on standard error.
expect_usage_error() {
  local who=$1
  shift
  run "$@"
  local lines
  lines=$(wc -l <"$work/err")
  [[ $status == 2 && -z $out && $lines == 1 && $err == "$who: "*" (see $who --help)" ]] ||
    fail "$* : status $status, $lines lines: '$err'"
}
expect_usage_error velmar-quiz "$quiz" --no-such-option
expect_usage_error velmar-quiz "$quiz" --c utf-8  # --config or --charset
expect_usage_error velmar-quiz "$quiz" --mono=yes
expect_usage_error velmar-quiz "$quiz" -x
expect_usage_error velmar-quiz "$quiz" --drive C=/srv --config
expect_usage_error velmar-quizfile "$quizfile" --no-such-option
expect_usage_error velmar-quizfile "$quizfile" no-such-command
expect_usage_error velmar-quizfile "$quizfile" --
expect_usage_error "velmar-quizfile build" "$quizfile" build --no-such-option
expect_usage_error "velmar-quizfile scores" "$quizfile" scores X.SCR -c  # --csv has no short form
with_web expect_usage_error velmar-quiz-web "$web" --no-such-option
with_web expect_usage_error velmar-quiz-web "$web" --max-sessions=0
with_web expect_usage_error velmar-quiz-web "$web" --quiz-arg
with_web expect_usage_error velmar-quiz-web "$web" extra-word

# A word holding ESC c (the terminal reset) and a line break comes back
# escaped, on its one line.
odd=$'fr\033c\nob'
expect_usage_error velmar-quizfile "$quizfile" "$odd"
[[ $err == *'fr\x1bc\x0aob'* ]] || fail "velmar-quizfile: the command is not shown escaped: '$err'"
if [ -n "$web" ]; then
  expect_usage_error velmar-quiz-web "$web" "--$odd"
  [[ $err == *'--fr\x1bc\x0aob'* ]] || fail "velmar-quiz-web: the option is not shown escaped: '$err'"
fi

# A named settings file that is not there, or is a folder.
missing=$work/missing.toml
expect_settings_error() {  # MESSAGE COMMAND...
  local message=$1
  shift
  run "$@"
  [[ $status == 2 && $err == "$message" ]] || fail "$* : status $status, '$err'"
}
expect_settings_error "velmar-quiz: --config $missing: no such file" "$quiz" --config "$missing"
expect_settings_error "velmar-quiz: --config $missing: no such file" "$quiz" --conf="$missing" --mono
expect_settings_error "velmar-quiz: --config $work: not a file" "$quiz" --config "$work"
expect_settings_error "velmar-quiz: \$VELMAR_CONFIG $missing: no such file" env VELMAR_CONFIG="$missing" "$quiz"
with_web expect_settings_error "velmar-quiz-web: --config $missing: no such file" "$web" --config="$missing"
with_web expect_settings_error "velmar-quiz-web: \$VELMAR_WEB_CONFIG $missing: no such file" \
  env VELMAR_WEB_CONFIG="$missing" "$web"

# A settings file that is there, or the default one that is missing, is
# passed: velmar-quiz goes on to the terminal, the web server to the quiz
# program.
: >"$work/settings.toml"
for config in "--config=$work/settings.toml" ""; do
  run env -u VELMAR_CONFIG "$quiz" ${config:+"$config"}
  [[ $status == 1 && $err == *"terminal"* ]] || fail "velmar-quiz $config: status $status, '$err'"
  if [ -n "$web" ]; then
    run env -u VELMAR_WEB_CONFIG "$web" ${config:+"$config"} --quiz "$work/no-quiz"
    [[ $status == 1 && $err == *"no-quiz"* ]] || fail "velmar-quiz-web $config: status $status, '$err'"
  fi
done

if ((failures > 0)); then exit 1; fi
echo passed
