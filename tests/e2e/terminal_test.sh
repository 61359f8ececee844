#!/usr/bin/env bash
# The terminal backend on a real terminal: runs velmar-term-probe in tmux for
# several TERM values and checks what the screen shows, how keys decode, the
# small-window notice, and that every way out leaves the terminal as it was.
#   terminal_test.sh PATH/TO/velmar-term-probe
set -u
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/tmux_lib.sh"
tmux_test_begin
command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 is not installed" >&2; exit 77; }

probe=${1:?usage: terminal_test.sh PATH/TO/velmar-term-probe}
failures=0

fail() {
  echo "FAIL [$case_name]: $*" >&2
  failures=$((failures + 1))
}

expect_eq() {  # what, expected, actual
  [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}

# Runs the probe in session $1 under TERM $2; the shell around it notes the
# terminal modes before and after, the exit status, then prints DONE.
start_probe() {
  local name=$1 term=$2
  shift 2
  rm -f "$work/$name".*
  tmux_start "$name" "$term" \
    "ulimit -c 0; stty -g > $work/$name.before; $probe --pid-file $work/$name.pid --dump-file $work/$name.dump $*; echo \$? > $work/$name.status; stty -g > $work/$name.after; echo DONE; sleep 600"
  tmux_wait_for "$name" "Velmar terminal probe" 10 || fail "the probe did not start"
}

# After the probe ended: exit status, same terminal modes, normal screen.
check_restored() {
  local name=$1 status=$2
  tmux_wait_for "$name" DONE 10 || { fail "the probe did not end"; return; }
  expect_eq "exit status" "$status" "$(cat "$work/$name.status")"
  cmp -s "$work/$name.before" "$work/$name.after" || fail "terminal modes differ after the probe"
  expect_eq "alternate screen" 0 "$(tmux_pane_value "$name" '#{alternate_on}')"
  expect_eq "cursor shown" 1 "$(tmux_pane_value "$name" '#{cursor_flag}')"
}

# "s" in the probe changes cells all over the screen; then every cell must
# show the probe's character and colours (model: sixteen, eight or none).
expect_whole_screen() {  # session, model
  local name=$1 model=$2 step
  for step in 1 2 3 4; do
    expect_key "$name" s "CHR 115"
    _vt capture-pane -p -e -N -t "$name" >"$work/$name.capture"
    python3 "$here/screen_check.py" "$work/$name.dump" "$model" <"$work/$name.capture" >&2 ||
      fail "whole screen after change $step"
  done
}

# The program blinks blinking text itself (terminals such as xterm never
# do): of captures taken at uneven times, the text is there in some and
# blanks in others, and the terminal is never asked to blink. (Captures a
# fixed time apart can keep step with the blink on a loaded machine, where
# each one takes about half a period.)
expect_blinks() {  # session, row, column, text
  local name=$1 row=$2 col=$3 text=$4 shown=0 hidden=0 i cell
  local blank
  blank=$(printf '%*s' ${#text} '')
  for i in $(seq 24); do
    cell=$(tmux_row "$name" "$row" | cut -c"$col-$((col + ${#text} - 1))")
    [ "$cell" = "$text" ] && shown=$((shown + 1))
    [ "$cell" = "$blank" ] || [ -z "$cell" ] && hidden=$((hidden + 1))
    tmux_cell "$name" "$row" "$col" | grep -q blink && fail "blink attribute sent"
    [ $shown -gt 0 ] && [ $hidden -gt 0 ] && return
    sleep "$(printf '0.%02d' $((RANDOM % 30 + 5)))"
  done
  fail "blinking text: shown $shown times, hidden $hidden times in $i captures"
}

count=0
expect_key() {  # session, tmux key (or -l TEXT), shown text
  local name=$1
  if [ "$2" = "-l" ]; then
    tmux_type "$name" "$3"
    shift
  else
    tmux_send "$name" "$2"
  fi
  count=$((count + 1))
  tmux_wait_for "$name" "Last key: $3  count: $count" 5 || fail "key $2"
}

keys=(
  "F1:EXT 59" "F2:EXT 60" "F3:EXT 61" "F4:EXT 62" "F5:EXT 63" "F6:EXT 64"
  "F7:EXT 65" "F8:EXT 66" "F9:EXT 67" "F10:EXT 68" "F11:EXT 133" "F12:EXT 134"
  "S-F11:EXT 135" "S-F12:EXT 136"
  "Up:EXT 72" "Down:EXT 80" "Left:EXT 75" "Right:EXT 77"
  "Home:EXT 71" "End:EXT 79" "PPage:EXT 73" "NPage:EXT 81" "IC:EXT 82" "DC:EXT 83"
  "C-Left:EXT 115" "C-Right:EXT 116"
  "Tab:CHR 9" "Enter:CHR 13" "BSpace:CHR 8" "Escape:CHR 27" "C-c:CHR 3" "x:CHR 120"
)

for term in xterm-256color tmux-256color screen-256color linux; do
  case_name=$term
  name=${term%%-*}
  count=0
  start_probe "$name" "$term"

  # Code page 437 boxes and glyphs arrive as Unicode.
  expect_eq "box top" "╔══════════════════════════════════════╗" "$(tmux_row "$name" 1)"
  expect_eq "box bottom" "╚══════════════════════════════════════╝" "$(tmux_row "$name" 3)"
  expect_eq "glyphs" "  ░▒▓█▄▀■ é ß ½ ☺ ► ≥ π ∞" "$(tmux_row "$name" 7)"
  expect_eq "bottom-right cell" "Z" "$(tmux_row "$name" 25 | cut -c80)"
  # PC colours: blue and red backgrounds are not swapped, brown is brown.
  expect_eq "brown cell" "fg=0 bg=6" "$(tmux_cell "$name" 5 17)"
  case $term in
    linux)  # eight colours: bright foregrounds are bold
      bright_white="fg=7" bold=" bold" light_red="fg=4" ;;
    *)
      bright_white="fg=15" bold="" light_red="fg=12" ;;
  esac
  expect_eq "blue cell" "$bright_white bg=1$bold" "$(tmux_cell "$name" 5 3)"
  expect_eq "red cell" "$bright_white bg=4$bold" "$(tmux_cell "$name" 5 10)"
  expect_eq "light red" "$light_red bg=0$bold" "$(tmux_cell "$name" 6 15)"
  expect_blinks "$name" 8 3 BLINK
  # The cursor stands where the console's is: after the key row's text.
  expect_eq "cursor place" "70,24" "$(tmux_pane_value "$name" '#{cursor_x},#{cursor_y}')"
  expect_eq "cursor shown" 1 "$(tmux_pane_value "$name" '#{cursor_flag}')"

  for entry in "${keys[@]}"; do expect_key "$name" "${entry%%:*}" "${entry#*:}"; done
  expect_key "$name" -l "é" "CHR 130"
  # "c" steps the probe's cursor: block, then hidden, then underline again.
  expect_key "$name" c "CHR 99"
  expect_key "$name" c "CHR 99"
  expect_eq "cursor hidden" 0 "$(tmux_pane_value "$name" '#{cursor_flag}')"
  expect_key "$name" c "CHR 99"
  expect_eq "cursor shown again" 1 "$(tmux_pane_value "$name" '#{cursor_flag}')"

  # Too small: a notice, keys typed meanwhile are dropped; then back.
  tmux_resize "$name" 60 20
  tmux_wait_for "$name" "Please make this window at least 80 x 25 (now 60 x 20)." 5 ||
    fail "small-window notice"
  tmux_send "$name" F1
  sleep 0.2
  tmux_resize "$name" 80 25
  tmux_wait_for "$name" "Velmar terminal probe" 5 || fail "screen after resizing back"
  tmux_wait_gone "$name" "Please make this window" 5 || fail "notice still shown"
  expect_key "$name" F2 "EXT 60"
  expect_eq "box after resize" "╔══════════════════════════════════════╗" "$(tmux_row "$name" 1)"

  case $term in linux) model=eight ;; *) model=sixteen ;; esac
  expect_whole_screen "$name" "$model"

  tmux_send "$name" C-q
  check_restored "$name" 0
  tmux_kill "$name"
done

# A terminal without colours: bright, inverse and blinking text only.
case_name=vt100
count=0
start_probe mono vt100
expect_whole_screen mono none
tmux_send mono C-q
check_restored mono 0
tmux_kill mono

# The characters the terminal takes. With the C locale (LANG not passed on,
# as often over SSH) the probe asks the terminal, here a UTF-8 one; a
# locale of another character set draws the box with the terminal's line
# set (a capture shows such cells as their VT100 letters: l q k) and the
# rest in ASCII.
for entry in "C:utf-8:╔══════════════════════════════════════╗:  ░▒▓█▄▀■ é ß ½ ☺ ► ≥ π ∞" \
  "de_DE.ISO-8859-1:acs:lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk:  .:##_^# e s / o > > p 8"; do
  IFS=: read -r locale charset box glyphs <<<"$entry"
  case_name="charset $locale"
  count=0
  rm -f "$work"/charset.*
  tmux_start charset xterm-256color \
    "LC_ALL= LC_CTYPE= LANG=$locale $probe --pid-file $work/charset.pid; echo DONE; sleep 600"
  tmux_wait_for charset "Velmar terminal probe" 10 || fail "the probe did not start"
  tmux_wait_for charset "Terminal 80x25 colour $charset" 5 || fail "charset chosen"
  expect_eq "box top" "$box" "$(tmux_row charset 1)"
  expect_eq "glyphs" "$glyphs" "$(tmux_row charset 7)"
  # The terminal's answer is not a key.
  expect_eq "no key" "Last key: NONE  count: 0" "$(tmux_row charset 25 | cut -c1-24)"
  expect_key charset F2 "EXT 60"
  tmux_send charset C-q
  tmux_wait_for charset DONE 10 || fail "the probe did not end"
  tmux_kill charset
done

# Every signal way out restores the terminal and ends with 128 + the signal.
for sig in HUP TERM INT USR1 USR2 ALRM VTALRM PROF QUIT; do
  case_name="SIG$sig"
  start_probe sig xterm-256color
  kill -"$sig" "$(cat "$work/sig.pid")"
  check_restored sig $((128 + $(kill -l "$sig")))
  tmux_kill sig
done

case_name="crash"
# A sanitizer build would report the crash itself and exit with 1.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0"
start_probe crash xterm-256color --crash-key
tmux_type crash "!"
check_restored crash $((128 + 11))
tmux_kill crash

# Stopped with SIGTSTP under a job-control shell: the terminal is the
# shell's while stopped; fg brings the screen back.
case_name="SIGTSTP"
rm -f "$work"/stop.*
tmux_start stop xterm-256color \
  "set -m; stty -g > $work/stop.before; $probe --pid-file $work/stop.pid; echo STOPPED \$?; stty -g > $work/stop.stopped; while [ ! -e $work/stop.go ]; do sleep 0.05; done; fg; echo \$? > $work/stop.status; stty -g > $work/stop.after; echo DONE; sleep 600"
if tmux_wait_for stop "Velmar terminal probe" 10; then
  count=0
  expect_key stop F1 "EXT 59"
  kill -TSTP "$(cat "$work/stop.pid")"
  tmux_wait_for stop "STOPPED 148" 5 || fail "the probe did not stop"
  cmp -s "$work/stop.before" "$work/stop.stopped" || fail "terminal modes differ while stopped"
  expect_eq "alternate screen while stopped" 0 "$(tmux_pane_value stop '#{alternate_on}')"
  touch "$work/stop.go"
  tmux_wait_for stop "Velmar terminal probe" 5 || fail "screen after fg"
  expect_eq "alternate screen after fg" 1 "$(tmux_pane_value stop '#{alternate_on}')"
  expect_key stop F3 "EXT 61"
  tmux_send stop C-q
  check_restored stop 0
else
  fail "the probe did not start"
fi

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "terminal tests passed"
