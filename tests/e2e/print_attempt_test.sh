#!/usr/bin/env bash
# Printed score slips from whole quiz attempts in the real program (tmux,
# 80 x 25), printing through a print spooler (cupsd) the test starts itself,
# to a cups-pdf queue.
#
# 1. An attempt on a quiz with "Print out score slip." YES and
#    --printer lp:QUEUE: one job whose PDF has one page and whose document
#    holds the slip: student name, course and quiz title, the date, the
#    grade, the list heading and an entry marked wrong.
# 2. A stopped queue: the printer dialog at the end of the attempt; 2 ends
#    the printing (no job) and the after-quiz menu follows. Another attempt:
#    the queue is started again while the dialog is up, 1 prints the slip.
# 3. A destination that does not exist (single-page mode: the short box), a
#    queue that rejects jobs, a program without its printing module and a
#    cupsd that is not running: the dialog too, within seconds.
# 4. A slip of two pages (layout 3-60-3) on a queue whose paper is A4, then
#    Letter: a PDF of two pages, each slip page one sheet, its header line at
#    the same height on both, three lines down (the top margin).
# Every attempt is recorded with the grade the screen showed, whether the
# slip was printed or not.
#
# Usage: print_attempt_test.sh VELMAR_QUIZ VELMAR_QUIZFILE
set -euo pipefail

program=$(realpath "$1")
quizfile=$(realpath "$2")
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/cups_lib.sh"
tmux_test_begin
cups_require
on_exit cups_stop

fail() {
  echo "FAILED: $1" >&2
  if [ -n "$VELMAR_CUPS_DIR" ]; then cups_log | tail -20 | sed 's/^/  cupsd: /' >&2; fi
  exit 1
}

queue="velmar_e2e_$$"
cups_start "$queue" || fail "the test's cupsd did not start"

mkdir -p "$work/data/TESTER/PRN"
cat >"$work/PRINT.toml" <<'TOML'
title = "PRINT QUIZ"
course = "Printing 101"
page_layout = { top = 0, lines = 51, bottom = 0, fixed = true }

[options]
print_score_slip = true
record_score = true
random_answer_order = false

[[question]]
key = "B"
text = "Which planet is closest to the sun? A) Venus B) Mercury C) Mars"

[[question]]
key = "A"
text = "The largest ocean is the ____ Ocean. A) Pacific FITB The Pacific"

[[question]]
key = "A"
text = "Is water wet? A) Yes B) No"
TOML
"$quizfile" build "$work/PRINT.toml" -o "$work/data/TESTER/PRN/PRINT.QIZ" >/dev/null || fail "building the quiz"

# begin NAME PRINTER [OPTION]...: starts the program on drive C: = $data,
# printing to PRINTER, and enters the student's name.
data=$work/data
begin() {
  local s=$1 printer=$2
  shift 2
  tmux_start "$s" xterm-256color "cd '$work' && CUPS_SERVER='$CUPS_SERVER' exec '$program' \
    --drive C='$data' --printer '$printer' $*"
  if [ "${1:-}" = --single-page ]; then
    expect "$s" "This computer does not have a CGA, EGA, or VGA graphics adapter."
    tmux_send "$s" Space
    expect "$s" "If not there, insert system disk in boot drive."
  else
    expect "$s" "Windows 95? Press [F1]"
  fi
  tmux_send "$s" Space
  expect "$s" "Welcome to 'Velmar Quiz'"
  tmux_send "$s" Enter
  expect "$s" "Lastname, Firstname"
  tmux_type "$s" "Curie, Marie"
  tmux_send "$s" Enter
}
# attempt NAME PRINTER [OPTION]...: takes the quiz up to the last key: the
# first and second answers right, the third wrong.
attempt() {
  local s=$1
  begin "$@"
  expect "$s" "QUEST.   1 OF   3"
  tmux_send "$s" 2 NPage
  expect "$s" "QUEST.   2 OF   3"
  tmux_type "$s" "pacific"
  tmux_send "$s" NPage
  expect "$s" "QUEST.   3 OF   3"
  tmux_send "$s" 2 Escape
  expect "$s" "Are you sure you want to quit & grade? Y-N"
  tmux_send "$s" y
}
# after_quiz NAME: the after-quiz menu is up; quit it and the program.
after_quiz() {
  expect "$1" "1. Review questions answered incorrectly."
  expect "$1" "3. Quit."
  tmux_send "$1" 3
  expect "$1" "4. Quit."
  tmux_send "$1" 4
  expect "$1" "Goodbye."
  local status
  status=$(tmux_wait_exit "$1" 30) || fail "$1: the program did not end"
  [ "$status" = 0 ] || fail "$1: exit status $status"
}
# full_dialog_then NAME KEY: the full printer dialog is up; answer KEY.
full_dialog_then() {
  expect "$1" "PRINTER  ERROR!" 15
  expect "$1" "2. Problem unknown or insurmountable, end printing."
  tmux_send "$1" "$2"
  tmux_wait_gone "$1" "PRINTER  ERROR!" || fail "$1: the printer dialog stayed"
  # The screen under the dialog comes back: the results, not the title screen.
  expect "$1" "You have correctly answered 2 out of 3 questions."
}
# recorded NAME COUNT: the score file holds COUNT records, all of the
# student with the grade the results screen showed (67 %).
recorded() {
  python3 - "$work/data/TESTER/PRN/PRINT.SCR" "$2" <<'PY' || fail "$1: the score file"
import struct, sys
data = open(sys.argv[1], "rb").read()
length = struct.unpack_from("<h", data)[0]
records = [data[i:i + length] for i in range(length, len(data), length)]
if len(data) % length or len(records) != int(sys.argv[2]) or \
        any(not r.startswith(b"CURIE, MARIE        ") or r[20:23] != b" 67" for r in records):
    print("score file:", data, file=sys.stderr)
    sys.exit(1)
PY
}
# unprinted NAME RECORDS: an attempt whose end brings up the printer
# dialog; 2 ends the printing: the after-quiz menu, RECORDS score records,
# no job.
unprinted() {
  local before
  before=$(cups_last_job "$queue")
  attempt "$1" "lp:$queue"
  full_dialog_then "$1" 2
  after_quiz "$1"
  recorded "$1" "$2"
  [ "$(cups_last_job "$queue")" = "$before" ] || fail "$1: a job was printed after ending the printing"
}
# printed_job NAME: the id of the job the attempt printed, once it is done.
printed_job() {
  local id
  id=$(cups_last_job "$queue")
  [ "$id" -gt 0 ] || fail "$1: no print job"
  cups_wait_job "$id" 30 || fail "$1: job $id did not end"
  echo "$id"
}

# ---------------------------------------------------------------------------
# 1. A printed slip

s=printed
day_before=$(date +%m-%d-%Y)
attempt $s "lp:$queue"
expect $s "You have correctly answered 2 out of 3 questions."
after_quiz $s
recorded $s 1
day_after=$(date +%m-%d-%Y)
id=$(printed_job $s)
pdf=$(cups_pdf_of "$id" 10)
[ -n "$pdf" ] || fail "no PDF of job $id"
info=$(pdfinfo "$pdf") || fail "pdfinfo cannot read $pdf"
grep -qx "Pages: *1" <<<"$info" || fail "the PDF should have one page: $info"
grep -qx "Title: *(Velmar Quiz: CURIE, MARIE - PRINT QUIZ)" <<<"$info" || fail "the job's title: $info"

# The text cannot be read back from the PDF as letters: the spooler's text
# filter (texttopdf) embeds its font with glyph numbers and no map to
# Unicode, whatever font it is given, and the cups-pdf queue's PostScript
# step turns that into a Type 3 font whose codes are numbered by first use.
# So the lines are checked in the job's document as the spooler received it
# (the server keeps it), and the PDF is checked to hold that text letter for
# letter: pdftotext gives each letter of the document one symbol of its
# own, the same symbol every time, except that the glyph numbered 32 comes
# out as a blank.
document=$(cups_document_of "$id")
for line in "    CURIE, MARIE       Printing 101        PRINT QUIZ           " \
  " You have correctly answered 2 out of 3 questions.          Your grade is  67%" \
  "(A) (B)(C)                (A) (B)(C)                (A) (B)(C)" \
  "  1   1+B" "  2   2+PACIFIC" "  3   3-B"; do
  grep -qF -- "$line" <<<"$document" || fail "the printout has no line: '$line'"$'\n'"$document"
done
grep -qE -- "PRINT QUIZ {11}($day_before|$day_after)\$" <<<"$document" ||
  fail "the printout does not show the date $day_before"$'\n'"$document"
pdftotext -raw "$pdf" "$work/pdf.txt" || fail "pdftotext cannot read $pdf"
cups_document_of "$id" >"$work/document.txt"
python3 - "$work/document.txt" "$work/pdf.txt" <<'PY' || fail "the PDF does not hold the printout's text"
import sys
def lines(path):
    with open(path, encoding="utf-8") as f:
        return ["".join(line.split()) for line in f.read().splitlines()]
doc, pdf = lines(sys.argv[1]), lines(sys.argv[2])
doc = [line for line in doc if line]
pdf = [line for line in pdf if line]
def holds(lost):
    lines = [line.replace(lost, "") for line in doc] if lost else doc
    if len(lines) != len(pdf):
        return False
    forward, backward = {}, {}
    for a, b in zip(lines, pdf):
        if len(a) != len(b):
            return False
        for x, y in zip(a, b):
            if forward.setdefault(x, y) != y or backward.setdefault(y, x) != x:
                return False
    return True
letters = sorted(set("".join(doc)))
if not any(holds(lost) for lost in [""] + letters):
    print("document:", *doc, "pdftotext:", *pdf, sep="\n", file=sys.stderr)
    sys.exit(1)
PY

# ---------------------------------------------------------------------------
# 2. A stopped queue

cups_run cupsdisable "$queue" || fail "cupsdisable"
jobs_before=$(cups_last_job "$queue")
unprinted stopped 2

s=restarted
attempt $s "lp:$queue"
expect $s "PRINTER  ERROR!" 15
cups_run cupsenable "$queue" || fail "cupsenable"
full_dialog_then $s 1
after_quiz $s
recorded $s 3
id=$(printed_job $s)
[ "$id" -gt "$jobs_before" ] || fail "no job after the printer was fixed"
grep -qF "  3   3-B" <<<"$(cups_document_of "$id")" || fail "the job after the fix is not the printout"

# ---------------------------------------------------------------------------
# 3. No such destination (the short box of single-page mode), no printing
# module, no spooler

s=missing
attempt $s "lp:velmar_no_such_queue_$$" --single-page
expect $s "PRINTER ERROR" 15
expect $s "2 = Quit"
tmux_send $s 2
tmux_wait_gone $s "2 = Quit" || fail "$s: the printer box stayed"
after_quiz $s
recorded $s 4

# A queue that rejects jobs: the dialog; the printing ended, nothing printed.
cups_run cupsreject "$queue" || fail "cupsreject"
unprinted rejecting 5
cups_run cupsaccept "$queue" || fail "cupsaccept"

# A copy of the program outside the build, without the printing module where
# it looks for it (bin/../lib/velmar-quiz): a ready queue, yet the printer
# dialog, and no job.
mkdir -p "$work/bin"
cp "$program" "$work/bin/velmar-quiz"
built=$program
program=$work/bin/velmar-quiz
unprinted no_module 6
program=$built

# ---------------------------------------------------------------------------
# 4. A slip of two pages on A4 and on Letter

# 130 questions: 126 entries (3 columns of 60 - 18 rows) on the first page,
# 4 on the second.
{
  printf '%s\n' 'title = "LONG QUIZ"' 'course = "Printing 101"' \
    'page_layout = { top = 3, lines = 60, bottom = 3, fixed = true }' '' '[options]' \
    'print_score_slip = true' 'random_answer_order = false'
  for i in $(seq 130); do
    printf '\n[[question]]\nkey = "A"\ntext = "Question %d? A) Yes B) No"\n' "$i"
  done
} >"$work/LONG.toml"
mkdir -p "$work/long/TESTER/PRN"
"$quizfile" build "$work/LONG.toml" -o "$work/long/TESTER/PRN/LONG.QIZ" >/dev/null || fail "building the long quiz"

# slip_sheets PDF: two pages; on each, the header line (the topmost words)
# the same and at the same height, three lines (the top margin) down, and
# the foot line four to five lines above the bottom (the bottom margin, and
# the line the sheet holds beyond the page): 66 lines fill the sheet.
slip_sheets() {
  python3 - "$1" <<'PY'
import re, subprocess, sys
out = subprocess.run(["pdftotext", "-bbox", sys.argv[1], "-"], capture_output=True, text=True, check=True).stdout
number = r"(-?[\d.]+)"
pages = []
for m in re.finditer(r'<page width="[-\d.]+" height="' + number + r'">(.*?)</page>', out, re.S):
    words = [(float(top), float(bottom), text) for top, bottom, text in re.findall(
        r'<word xMin="[-\d.]+" yMin="' + number + r'" xMax="[-\d.]+" yMax="' + number + r'">([^<]*)</word>',
        m.group(2))]
    pages.append((float(m.group(1)), words))
def header(words):
    top = min(w[0] for w in words)
    return top, [w[2] for w in words if w[0] == top]
problems = []
if len(pages) != 2:
    problems.append(f"{len(pages)} pages, not 2")
for n, (height, words) in enumerate(pages, 1):
    line = height / 67.5
    top, names = header(words)
    below = height - max(w[1] for w in words)
    print(f"page {n}: {height:.0f} pt high, header {top:.2f} pt down ({top / line:.2f} lines),"
          f" foot ending {below:.2f} pt above the bottom ({below / line:.2f} lines)")
    if (top, names) != header(pages[0][1]):
        problems.append(f"page {n}: the header is not the first page's: {names} at {top}")
    if not 2.5 * line < top < 3.5 * line:
        problems.append(f"page {n}: the header is not three lines down")
    if not 4 * line < below < 5 * line:
        problems.append(f"page {n}: the foot is not four to five lines above the bottom")
if problems:
    print(*problems, sep="\n", file=sys.stderr)
    sys.exit(1)
PY
}

data=$work/long
for paper in A4 Letter; do
  cups_run lpadmin -p "$queue" -o PageSize=$paper || fail "lpadmin PageSize=$paper"
  s=long_$paper
  begin $s "lp:$queue"
  expect $s "QUEST.   1 OF 130"
  tmux_send $s Escape
  expect $s "Are you sure you want to quit & grade? Y-N"
  tmux_send $s y
  expect $s "You have correctly answered 0 out of 130 questions."
  after_quiz $s
  id=$(printed_job $s)
  pdf=$(cups_pdf_of "$id" 10)
  [ -n "$pdf" ] || fail "$s: no PDF of job $id"
  pdfinfo "$pdf" | grep -q "Page size: *$([ $paper = A4 ] && echo "595 x 842" || echo "612 x 792")" ||
    fail "$s: the PDF is not on $paper: $(pdfinfo "$pdf")"
  measured=$(slip_sheets "$pdf") || fail "$s: the slip's pages are not one sheet each"
  echo "$paper: $measured"
done
data=$work/data

cups_stop
s=no_spooler
started=$SECONDS
attempt $s "lp:$queue"
full_dialog_then $s 2
after_quiz $s
recorded $s 7
[ $((SECONDS - started)) -lt 30 ] || fail "the attempt without a spooler took $((SECONDS - started)) s"
echo "passed"
