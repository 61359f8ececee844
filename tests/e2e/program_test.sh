#!/usr/bin/env bash
# The real program in a real terminal: started in tmux at 80 x 25 on a copy
# of the demo course tree, walked from the title screen through the welcome
# screen, the course list and a course's quiz list back to the welcome
# screen and out through the goodbye window, checking what the screen shows
# at each step, a few colours, the exit status and the restored terminal.
# Then the black-and-white display that NO_COLOR and --mono ask for, a window
# larger than the screen, the single-page display with an unmapped drive,
# and a bad option.
#
# Usage: program_test.sh VELMAR_QUIZ DEMO_DIR
set -euo pipefail
export LC_ALL=C.UTF-8  # ${#line} counts characters

program=$1
demo=$2
source "$(dirname "$0")/tmux_lib.sh"
tmux_test_begin
cp -r "$demo" "$work/data"

s=walk
tmux_start $s xterm-256color "cd '$work' && exec '$program' --drive C='$work/data'"
expect $s "Windows 95? Press [F1]"
expect $s "If not there, insert system disk in boot drive."
tmux_send $s Space
expect $s "Welcome to 'Velmar Quiz'"
expect $s "YOU ARE ABOUT TO TAKE A QUIZ"
expect $s "Current drive C:"
expect $s "[TAB] = B & W display"
expect_cell $s 2 30 "fg=15 bg=1"
expect_cell $s 22 72 "fg=15 bg=2"
tmux_send $s Enter
expect $s "Use arrow keys to choose course, then press [ENTER]."
expect $s "BIOLOGY"
expect $s "HISTORY"
tmux_send $s Enter
expect $s "Use arrow keys to choose file, then press [ENTER]."
expect $s "CELLS"
expect $s "PLANTS"
tmux_send $s Escape
expect $s "Welcome to 'Velmar Quiz'"
tmux_send $s Escape
expect $s "Goodbye."
status=$(tmux_wait_exit $s) || fail "the program did not end"
[ "$status" = 0 ] || fail "exit status $status"
[ "$(tmux_pane_value $s '#{alternate_on}')" = 0 ] || fail "the terminal was not restored"

s=mono
tmux_start $s xterm-256color "cd '$work' && NO_COLOR=1 exec '$program' --drive C='$work/data'"
expect $s "Windows 95? Press [F1]"
tmux_send $s Space
expect $s "[TAB] = Color display"
tmux_send $s Escape
expect $s "Goodbye."
status=$(tmux_wait_exit $s) || fail "the program did not end"
[ "$status" = 0 ] || fail "exit status $status"

# --mono in a window larger than 80 x 25: black and white, and the screen
# stays at the top left with nothing beside or below it.
s=large
tmux_start_sized $s 100 30 xterm-256color "cd '$work' && exec '$program' --mono --drive C='$work/data'"
expect $s "If not there, insert system disk in boot drive."
expect_cell $s 21 16 "fg=7 bg=0"
[ "$(tmux_row $s 1)" = " Windows 95? Press [F1]" ] || fail "row 1 of the large window: $(tmux_row $s 1)"
[ "$(tmux_row $s 3 | cut -c1-5)" = "     " ] || fail "the title box moved: $(tmux_row $s 3)"
row=0
while IFS= read -r line; do
  row=$((row + 1))
  [ ${#line} -le 80 ] || fail "row $row reaches past column 80: $line"
  [ $row -le 25 ] || [ -z "$line" ] || fail "row $row below the screen: $line"
done < <(tmux_screen $s)
tmux_send $s Space
expect $s "[TAB] = Color display"
tmux_send $s Escape
expect $s "Goodbye."
status=$(tmux_wait_exit $s) || fail "the program did not end"
[ "$status" = 0 ] || fail "exit status $status"

# --single-page: the message about the display, no Windows 95 offer, a UTF-8
# instruction file, then a drive letter that no --drive maps: the TESTER
# menu, the short disk error box, and its answer 4 ends the program.
s=single
printf '[START]\nCaf\303\251 au lait\n[END]\n' >"$work/data/INFO.TXT"
tmux_start $s xterm-256color "cd '$work' && exec '$program' --single-page --drive C='$work/data' T:INFO.TXT"
expect $s "This computer does not have a CGA, EGA, or VGA graphics adapter."
tmux_send $s Space
expect $s "If not there, insert system disk in boot drive."
if tmux_screen $s | grep -qF "Windows 95? Press [F1]"; then fail "the Windows 95 offer on a single page"; fi
tmux_send $s F1
expect $s "Café au lait"
tmux_type $s d
expect $s "Current drive D:"
tmux_send $s Enter
expect $s "There is no TESTER directory on drive D:"
tmux_send $s 3
expect $s "DISK  ERROR"
expect $s "4. Quit prog"
tmux_send $s 4
status=$(tmux_wait_exit $s) || fail "the program did not end"
[ "$status" = 0 ] || fail "exit status $status"

# Every signal whose default action ends the program, sent at the welcome
# screen: the terminal is put back (the modes as stty -a showed them before,
# no alternate screen, the cursor shown) and the program ends with 128 + the
# signal. SIGPIPE and SIGXFSZ are ignored: the program goes on.
for sig in QUIT USR1 USR2 ALRM VTALRM PROF TERM PIPE XFSZ; do
  s=sig$sig
  tmux_start $s xterm-256color "cd '$work' && stty -a > $s.before && ulimit -c 0 && '$program' --drive C='$work/data'; st=\$?; stty -a > $s.after; echo \$st > $s.status; echo DONE; sleep 600"
  expect $s "Windows 95? Press [F1]"
  tmux_send $s Space
  expect $s "Welcome to 'Velmar Quiz'"
  kill -"$sig" "$(program_pid $s)"
  case $sig in
    PIPE | XFSZ)
      sleep 0.3
      tmux_send $s Escape
      expect $s "Goodbye."
      want=0
      ;;
    *) want=$((128 + $(kill -l "$sig"))) ;;
  esac
  # The pane stays open: a dead pane's cursor state is not the program's.
  tmux_wait_for $s DONE 10 || fail "SIG$sig: the program did not end"
  status=$(cat "$work/$s.status")
  [ "$status" = "$want" ] || fail "SIG$sig: exit status $status, wanted $want"
  cmp -s "$work/$s.before" "$work/$s.after" || fail "SIG$sig: the terminal modes were not put back"
  [ "$(tmux_pane_value $s '#{alternate_on}')" = 0 ] || fail "SIG$sig: still on the alternate screen"
  [ "$(tmux_pane_value $s '#{cursor_flag}')" = 1 ] || fail "SIG$sig: the cursor is hidden"
  tmux_kill $s
done

# A bad option: a one-line message and a nonzero status, no screen.
if message=$("$program" --no-such-option 2>&1 >/dev/null); then fail "a bad option was accepted"; fi
[ "$(printf '%s\n' "$message" | wc -l)" = 1 ] || fail "not one line: $message"

# A folder name holding ESC c (the terminal reset) and a line break reaches
# standard error escaped, on one line.
odd="$work/no"$'\033'"c"$'\n'"where"
if message=$("$program" --drive "C=$odd" 2>&1 >/dev/null); then fail "a missing folder was accepted"; fi
[ "$(printf '%s\n' "$message" | wc -l)" = 1 ] || fail "not one line: $message"
case "$message" in
  *$'\033'*) fail "ESC reached the terminal: $message" ;;
  *'no\x1bc\x0awhere'*) ;;
  *) fail "the folder name is not shown escaped: $message" ;;
esac
echo "passed"
