#!/usr/bin/env bash
# A quiz of one question whose reading is a text file of the test's own,
# and the program taken to that reading in tmux. Source after tmux_lib.sh.
#
#   reading_quiz QUIZFILE FOLDER   builds FOLDER/data/TESTER/READ/READ.QIZ
#                                  with `velmar-quizfile` (QUIZFILE): its one
#                                  question links READ.TXT, the text of
#                                  FOLDER/reading.txt (written before)
#   reading_open NAME TERM PROGRAM FOLDER   starts PROGRAM on that data in
#                                  session NAME and waits until the reading
#                                  is shown, before the question

reading_quiz() {
  mkdir -p "$2/data/TESTER/READ"
  cat >"$2/READ.toml" <<'TOML'
title = "READING"
course = "Reading 101"

[[question]]
key = "A"
text = "[READ.TXT] Did you read it? A) Yes B) No"

[[document]]
name = "READ.TXT"
file = "reading.txt"
TOML
  "$1" build "$2/READ.toml" -o "$2/data/TESTER/READ/READ.QIZ" >/dev/null
}

reading_open() {
  local s=$1
  tmux_start "$s" "$2" "cd '$4' && exec '$3' --drive C='$4/data'"
  tmux_wait_for "$s" "Windows 95? Press [F1]" 20 || return 1
  tmux_send "$s" Space
  tmux_wait_for "$s" "Welcome to 'Velmar Quiz'" 20 || return 1
  tmux_send "$s" Enter
  tmux_wait_for "$s" "Document viewer" 20
}
