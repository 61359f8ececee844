#!/usr/bin/env python3
"""Whether two `tmux capture-pane -p -e` captures look the same: every
cell's character and background, and the foreground of every cell that is
not blank (a blank's foreground does not show).
  same_look.py BEFORE AFTER   (files); prints the differing cells, exit 1"""
import re
import sys

from sgr_cell import apply

def cells(text):
    st = dict(fg="d", bg="d", bold=False, blink=False, reverse=False)
    out = {}
    for r, line in enumerate(text.split("\n"), start=1):
        x = 0
        for m in re.finditer(r"\x1b\[([0-9;]*)m|\x1b[^\[]|(.)", line, re.S):
            if m.group(1) is not None:
                apply(m.group(1), st)
            elif m.group(2) is not None:
                x += 1
                ch = m.group(2)
                look = (ch, st["bg"], st["reverse"]) if ch == " " else (ch, st["fg"], st["bg"], st["bold"], st["reverse"])
                out[(r, x)] = look
    return out

def main():
    a = cells(open(sys.argv[1], encoding="utf-8").read())
    b = cells(open(sys.argv[2], encoding="utf-8").read())
    blank = (" ", "d", False)
    bad = [k for k in sorted(set(a) | set(b)) if a.get(k, blank) != b.get(k, blank)]
    for k in bad[:20]:
        print("cell %d,%d: %s / %s" % (k[0], k[1], a.get(k, blank), b.get(k, blank)))
    return 1 if bad else 0

if __name__ == "__main__":
    sys.exit(main())
