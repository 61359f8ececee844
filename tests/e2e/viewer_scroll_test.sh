#!/usr/bin/env bash
# A long reading scrolled in the document viewer, in the real program in a
# real terminal (tmux, 80 x 25), where the program moves the text with the
# terminal's scroll region and puts back the panel beside it: after every
# key ([Down], [Up], [PgDn], [PgUp], [End], [Home]) the text is at the
# right line, and the screen looks the same, cell for cell (characters,
# colours; a blank's foreground does not show), as the program's full
# redraw of that page (the window made wider and back again redraws every
# cell).
#
# Usage: viewer_scroll_test.sh VELMAR_QUIZ VELMAR_QUIZFILE
set -euo pipefail

program=$(realpath "$1")
quizfile=$(realpath "$2")
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/reading_lib.sh"
tmux_test_begin

# 300 lines of 20 to 58 characters (none to wrap), every ninth blank.
awk 'BEGIN {
  words = "cell membrane nucleus protein energy light sugar water root leaf stem"
  for (i = 1; i <= 300; i++) {
    if (i % 9 == 0) { print ""; continue }
    line = sprintf("Line %03d", i)
    n = split(words, w, " ")
    for (k = i; length(line) < 20 + (i * 7) % 30; k++) line = line " " w[k % n + 1]
    print line
  }
}' >"$work/reading.txt"
reading_quiz "$quizfile" "$work" || fail "building the quiz"

# The screen once it has stopped changing: with its colours, or as text.
settled() {
  local flags=-p last now
  [ "$mode" = colours ] && flags=-pe
  last=$(_vt capture-pane "$flags" -t $s)
  while sleep 0.15; now=$(_vt capture-pane "$flags" -t $s); [ "$now" != "$last" ]; do last=$now; done
  echo "$now"
}

top=0
# press KEY TOP: KEY brings line TOP + 1 of the reading to row 5; the screen
# is then the same as the program's full redraw.
press() {
  local key=$1
  top=$2
  tmux_send $s "$key"
  local line
  line=$(sed -n "$((top + 1))p" "$work/reading.txt")
  if [ -n "$line" ]; then
    expect_row $s 5 "^║Read this text  ║║ ${line}( +▒)? *\$"
  else
    expect_row $s 5 '^║Read this text  ║║( +▒)? *$'
    expect_row $s 6 "^║before answering║║ $(sed -n "$((top + 2))p" "$work/reading.txt")"
  fi
  settled >"$work/scrolled"
  tmux_resize $s 81 25
  sleep 0.3
  tmux_resize $s 80 25
  settled >"$work/redrawn"
  if [ "$mode" = colours ]; then
    python3 "$(dirname "$0")/same_look.py" "$work/scrolled" "$work/redrawn" >&2 ||
      fail "$s: after $key to line $((top + 1)) the screen differs from the full redraw"
  else
    diff "$work/scrolled" "$work/redrawn" | sed 's/^/  | /' >&2 ||
      fail "$s: after $key to line $((top + 1)) the screen differs from the full redraw"
  fi
}

# tmux's capture leaves out the end of a row that was erased in colour, as
# if it were blank in the terminal's own colours: the colours are compared
# where the program erases nothing in colour (screen-256color has no bce),
# the characters with xterm-256color's erasing too.
for term in screen-256color xterm-256color; do
  s=${term%%-*}
  mode=text
  [ "$term" = screen-256color ] && mode=colours
  reading_open $s "$term" "$program" "$work" || fail "$s: the reading was not shown"
  expect_row $s 5 '^║Read this text  ║║ Line 001 '
  for n in $(seq 1 12); do press Down "$n"; done
  for n in 11 10 9; do press Up "$n"; done
  press NPage 28
  press Down 29
  press PPage 10
  press End 280
  press Up 279
  press Home 0
  tmux_kill $s
done
echo "passed"
