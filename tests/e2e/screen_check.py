#!/usr/bin/env python3
"""Compares every cell of a terminal screen with what it must show.
  screen_check.py DUMP MODEL < capture
DUMP is the probe's screen dump (per row: the text in UTF-8, a tab, the
attribute bytes in hex); the capture is `tmux capture-pane -p -e` output.
MODEL is how the terminal shows PC attributes: "sixteen" (all colours),
"eight" (bright foregrounds as bold) or "none" (bold, reverse, blink only).
Of a blank only the background and inverse show. A blinking cell is never
sent with the blink attribute: the program shows its text and a blank in
turn, so either may be on the screen. Erased cells at the end of
a row are left out of the capture: there only that they are blank is
checked. Prints the cells that differ and exits 1 if any do."""
import re
import sys

from sgr_cell import apply

def expected_look(attr, model):
    fg, bg = attr & 15, (attr >> 4) & 7
    if model == "sixteen":
        return (fg, bg, False, False, False)
    if model == "eight":
        return (fg & 7, bg, fg >= 8, False, False)
    return ("d", "d", fg >= 8, False, bg != 0)

def captured_cells(text):
    rows = []
    st = dict(fg="d", bg="d", bold=False, blink=False, reverse=False)
    for line in text.split("\n"):
        cells = []
        for m in re.finditer(r"\x1b\[([0-9;]*)m|\x1b[^\[]|(.)", line, re.S):
            if m.group(1) is not None:
                apply(m.group(1), st)
            elif m.group(2) is not None:
                cells.append((m.group(2), (st["fg"], st["bg"], st["bold"], st["blink"], st["reverse"])))
        rows.append(cells)
    return rows

def main():
    dump, model = sys.argv[1], sys.argv[2]
    with open(dump, encoding="utf-8") as f:
        want = [line.rstrip("\n").split("\t") for line in f]
    got = captured_cells(sys.stdin.read())
    bad = []
    for r, (text, attrs) in enumerate(want):
        row = got[r] if r < len(got) else []
        for c, ch in enumerate(text):
            attr = int(attrs[2 * c:2 * c + 2], 16)
            look = expected_look(attr, model)
            if c >= len(row):
                if ch != " " and not attr & 0x80:
                    bad.append("row %d col %d: want %r %s, shown nothing" % (r + 1, c + 1, ch, look))
                continue
            cell = row[c]
            if ch == " " or (attr & 0x80 and cell[0] == " "):
                same = cell[0] == " " and cell[1][1] == look[1] and cell[1][4] == look[4]
            else:
                same = cell[0] == ch and cell[1] == look
            if not same:
                bad.append("row %d col %d: want %r %s, shown %r %s" % (r + 1, c + 1, ch, look, cell[0], cell[1]))
    for line in bad[:10]:
        print(line)
    if bad:
        print("%d cell(s) differ" % len(bad))
        return 1
    return 0

if __name__ == "__main__":
    sys.exit(main())
