#!/usr/bin/env bash
# Whole quiz attempts with the real program in a real terminal (tmux,
# 80 x 25), on quizzes built by velmar-quizfile from sources written here.
#
# 1. A password, an access number, the name, a multiple-choice, a fill-in
#    and a matching question, all answered right and recorded; then the
#    score file is checked byte for byte, and so is the quiz file: it must
#    be the file as built with only the used access number negated.
# 2. A one-minute quiz left alone after [F6]: the time-limit line counts
#    the last minute and the quiz ends by itself with the results screen.
#    It runs beside the other attempts, so the whole test takes little more
#    than the minute.
# 3. SIGHUP in the middle of a quiz: the terminal is restored and no file
#    is left half-written.
# 4. Keys sent in one burst, before the screens they are meant for are
#    drawn, and a terminal made too small and large again in the middle of
#    a question: nothing is lost but the key typed while the window was too
#    small, and the recorded answers are those typed.
#
# Usage: quiz_attempt_test.sh VELMAR_QUIZ VELMAR_QUIZFILE
set -euo pipefail

program=$1
quizfile=$2
source "$(dirname "$0")/tmux_lib.sh"
tmux_test_begin
start_program() {  # NAME DATA_FOLDER
  tmux_start "$1" xterm-256color "cd '$2' && exec '$program' --drive C='$2/data'"
}
finish_program() {  # NAME: the after-quiz menus, the goodbye, exit status 0
  tmux_send "$1" 3
  expect "$1" "4. Quit."
  tmux_send "$1" 4
  expect "$1" "Goodbye."
  local status
  status=$(tmux_wait_exit "$1" 30) || fail "$1: the program did not end"
  [ "$status" = 0 ] || fail "$1: exit status $status"
}

# ---------------------------------------------------------------------------
# The quizzes

mkdir -p "$work/full/data/TESTER/BIO" "$work/timed/data/TESTER/BIO"
cat >"$work/full/E2E.toml" <<'TOML'
title = "E2E QUIZ"
course = "Testing 101"
password = "SESAME"
access_numbers = [111, 222, 333]

[options]
record_score = true
random_answer_order = false

[[question]]
key = "B"
text = "Which planet is closest to the sun? A) Venus B) Mercury C) Mars"

[[question]]
key = "A"
text = "The largest ocean is the ____ Ocean. A) Pacific FITB The Pacific"

[[question]]
text = '''Match each animal with its sound. A) Dog \ Barks B) Cat \ Meows C) Cow \ Moos'''
TOML
cat >"$work/timed/TIMED.toml" <<'TOML'
title = "ONE MINUTE"
course = "Testing 101"

[options]
quiz_time_limit = 1

[[question]]
key = "A"
text = "Is this quiz timed? A) Yes B) No"

[[question]]
key = "A"
text = "Does it end by itself? A) Yes B) No"
TOML
quiz="$work/full/data/TESTER/BIO/E2E.QIZ"
"$quizfile" build "$work/full/E2E.toml" -o "$quiz" >/dev/null || fail "building the quiz"
"$quizfile" build "$work/timed/TIMED.toml" -o "$work/timed/data/TESTER/BIO/TIMED.QIZ" >/dev/null ||
  fail "building the timed quiz"
cp "$quiz" "$work/E2E.QIZ.built"

# ---------------------------------------------------------------------------
# 2. The timed quiz starts first and runs out while the other one is taken.

t=timed
start_program $t "$work/timed"
expect $t "Windows 95? Press [F1]"
tmux_send $t Space
expect $t "Welcome to 'Velmar Quiz'"
tmux_send $t Enter
expect $t "To begin quiz, press [F6]."
expect $t "This quiz has a time limit of   1 minutes."
tmux_send $t F6
expect $t "QUEST.   1 OF   2"
expect $t "SECONDS to complete this quiz. (Stop)"
timed_started=$SECONDS

# ---------------------------------------------------------------------------
# 1. The whole attempt

s=full
start_program $s "$work/full"
expect $s "Windows 95? Press [F1]"
tmux_send $s Space
expect $s "Welcome to 'Velmar Quiz'"
tmux_send $s Enter
expect $s "Enter password"
tmux_type $s "sesame"
tmux_send $s Enter
expect $s "Enter access number. No commas (,)"
tmux_type $s "222"
tmux_send $s Enter
expect $s "Lastname, Firstname"
tmux_type $s "Tester, Tom"
tmux_send $s Enter
expect $s "QUEST.   1 OF   3"
expect $s "Which planet is closest to the sun?"
before=$(date +%s)
tmux_send $s 2 NPage
expect $s "QUEST.   2 OF   3"
tmux_type $s "pacific"
tmux_send $s NPage
expect $s "QUEST.   3 OF   3"
expect $s "Each match scores 1 point."
# The matches are shown in a random order: read the letter of each
# description's sound from the screen.
read_matches='
import re, sys
sound = {"Dog": "Barks", "Cat": "Meows", "Cow": "Moos"}
rows = [re.search(r"([a-t])\) (\w+)\s+([A-T])\) (\w+)", line) for line in sys.stdin]
rows = [m for m in rows if m]
letter_of = {m.group(4): m.group(3) for m in rows}
print("".join(letter_of[sound[m.group(2)]] for m in sorted(rows, key=lambda m: m.group(1))).lower())
'
letters=$(tmux_screen $s | python3 -c "$read_matches")
[ ${#letters} = 3 ] || fail "could not read the matching question: '$letters'"
tmux_type $s "$letters"
tmux_send $s Escape
expect $s "Are you sure you want to quit & grade? Y-N"
tmux_send $s y
expect $s "You have correctly answered 5 out of 5 questions."
expect $s "Your grade is 100%"
expect $s "1. Review questions answered incorrectly."
after=$(date +%s)
finish_program $s

# The score file, byte for byte: the header (record length 92 = 2 N + 19 T
# + 48 with N = 3 questions of which T = 2 take typed answers, 10 fields,
# last record 2, the width table, zeros) and one record. The date and time
# are those of the moment the score was written, between before and after.
python3 - "$work/full/data/TESTER/BIO/E2E.SCR" "$before" "$after" <<'PY' || fail "the score file"
import struct, sys, time
data = open(sys.argv[1], "rb").read()
widths = [20, 3, 3, 3, 5, 5, 9, 2, 21, 21]
header = struct.pack("<hhh", 92, 10, 2) + bytes(widths)
header += bytes(92 - len(header))
def record(stamp):
    t = time.localtime(stamp)
    fields = ["TESTER, TOM", "100", "  5", "  5", time.strftime("%m-%d", t), time.strftime("%H:%M", t),
              "      222", "+B", "+PACIFIC", "+ABC"]
    return "".join(f.ljust(w) for f, w in zip(fields, widths)).encode("ascii")
candidates = {header + record(s) for s in range(int(sys.argv[2]), int(sys.argv[3]) + 1)}
if data not in candidates:
    print("score file:", data, file=sys.stderr)
    print("expected one of:", *candidates, sep="\n", file=sys.stderr)
    sys.exit(1)
PY

# The quiz file: as built, except that 222 is now stored as -222 in the
# access-number record (record N + 2 = 5, records of 415 bytes).
python3 - "$work/E2E.QIZ.built" "$quiz" <<'PY' || fail "the quiz file"
import struct, sys
built = open(sys.argv[1], "rb").read()
after = open(sys.argv[2], "rb").read()
record = 4 * 415
at = built.index(struct.pack("<i", 222), record, record + 415)
assert at % 4 == 0, at
expected = built[:at] + struct.pack("<i", -222) + built[at + 4:]
if after != expected:
    diff = [i for i in range(max(len(after), len(expected))) if after[i:i+1] != expected[i:i+1]]
    print("quiz file differs at bytes", diff[:20], file=sys.stderr)
    sys.exit(1)
PY

# ---------------------------------------------------------------------------
# 3. A hang-up in the middle of the quiz: the program ends with the
#    terminal restored, the access number it took stays locked out, and
#    nothing else is written (no score file, no other change to the quiz).
#    This student gets in with the master password of the settings file
#    given with --config.

h=hangup
mkdir -p "$work/hup/data/TESTER/BIO"
cp "$work/E2E.QIZ.built" "$work/hup/data/TESTER/BIO/E2E.QIZ"
echo "master" | "$quizfile" master-password --config "$work/hup/settings.toml" >/dev/null ||
  fail "setting the master password"
tmux_start $h xterm-256color \
  "cd '$work/hup' && exec '$program' --config '$work/hup/settings.toml' --drive C='$work/hup/data'"
expect $h "Windows 95? Press [F1]"
tmux_send $h Space
expect $h "Welcome to 'Velmar Quiz'"
tmux_send $h Enter
expect $h "Enter password"
tmux_type $h "Master"
tmux_send $h Enter
expect $h "Enter access number. No commas (,)"
tmux_type $h "111"
tmux_send $h Enter
expect $h "Lastname, Firstname"
tmux_type $h "Hung, Up"
tmux_send $h Enter
expect $h "QUEST.   1 OF   3"
tmux_send $h 2 NPage
expect $h "QUEST.   2 OF   3"
kill -HUP "$(program_pid $h)"
status=$(tmux_wait_exit $h 30) || fail "the program did not end on SIGHUP"
[ "$status" = 129 ] || fail "exit status $status after SIGHUP"
[ "$(tmux_pane_value $h '#{alternate_on}')" = 0 ] || fail "the terminal was not restored after SIGHUP"
[ ! -e "$work/hup/data/TESTER/BIO/E2E.SCR" ] || fail "a score file was written after SIGHUP"
python3 - "$work/E2E.QIZ.built" "$work/hup/data/TESTER/BIO/E2E.QIZ" <<'PY' || fail "the quiz file after SIGHUP"
import struct, sys
built = open(sys.argv[1], "rb").read()
after = open(sys.argv[2], "rb").read()
at = built.index(struct.pack("<i", 111), 4 * 415, 5 * 415)
assert after == built[:at] + struct.pack("<i", -111) + built[at + 4:]
PY

# ---------------------------------------------------------------------------
# 4. Keys at full speed and a resized terminal.

f=fast
mkdir -p "$work/fast/data/TESTER/BIO"
cp "$work/E2E.QIZ.built" "$work/fast/data/TESTER/BIO/E2E.QIZ"
start_program $f "$work/fast"
expect $f "Windows 95? Press [F1]"
tmux_send $f Space
expect $f "Welcome to 'Velmar Quiz'"
tmux_send $f Enter
expect $f "Enter password"
# Password, access number, name and two answers in one go.
tmux_send $f sesame Enter 333 Enter "Quick, Kim" Enter 2 NPage pacific NPage
expect $f "Each match scores 1 point."
expect $f "QUEST.   3 OF   3"
letters=$(tmux_screen $f | python3 -c "$read_matches")
[ ${#letters} = 3 ] || fail "could not read the matching question: '$letters'"
screen_before=$(tmux_screen $f)
tmux_resize $f 60 20
expect $f "Please make this window at least 80 x 25"
tmux_send $f x                # typed at a screen nobody sees: dropped
sleep 0.3
tmux_resize $f 80 25
expect $f "QUEST.   3 OF   3"
[ "$(tmux_screen $f)" = "$screen_before" ] || fail "the question screen did not come back whole after the resize"
tmux_send $f "$letters" Escape y
expect $f "You have correctly answered 5 out of 5 questions."
finish_program $f
python3 - "$work/fast/data/TESTER/BIO/E2E.SCR" <<'PY' || fail "the score file of the fast attempt"
import sys
data = open(sys.argv[1], "rb").read()
record = data[92:].decode("ascii")
assert len(record) == 92, len(record)
assert record.startswith("QUICK, KIM          100  5  5"), record
assert record[39:] == "      333" + "+B" + "+PACIFIC".ljust(21) + "+ABC".ljust(21), repr(record[39:])
PY

# ---------------------------------------------------------------------------
# 2, continued: the time runs out by itself.

left=$((75 - (SECONDS - timed_started)))
expect $t "You have correctly answered 0 out of 2 questions." "$left"
expect $t "Your grade is   0%"
[ $((SECONDS - timed_started)) -ge 55 ] || fail "the one-minute quiz ended too early"
finish_program $t
echo "passed"
