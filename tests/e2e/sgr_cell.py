#!/usr/bin/env python3
"""Reads `tmux capture-pane -p -e` output on stdin and prints the colours of
one cell: sgr_cell.py ROW COL (from 1) -> "fg=15 bg=1" with PC colour
numbers (1 blue, 4 red, 6 brown), "d" for the terminal's default colour,
followed by " bold", " blink" or " reverse" when set."""
import re
import sys

# ANSI colour number -> PC colour number (red and blue bits swapped).
def pc(ansi):
    return (ansi & 8) | (ansi & 2) | ((ansi & 1) << 2) | ((ansi & 4) >> 2)

def apply(params, st):
    codes = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            st.update(fg="d", bg="d", bold=False, blink=False, reverse=False)
        elif c == 1:
            st["bold"] = True
        elif c == 5:
            st["blink"] = True
        elif c == 7:
            st["reverse"] = True
        elif c == 22:
            st["bold"] = False
        elif c == 25:
            st["blink"] = False
        elif c == 27:
            st["reverse"] = False
        elif 30 <= c <= 37:
            st["fg"] = pc(c - 30)
        elif 90 <= c <= 97:
            st["fg"] = pc(c - 90 + 8)
        elif 40 <= c <= 47:
            st["bg"] = pc(c - 40)
        elif 100 <= c <= 107:
            st["bg"] = pc(c - 100 + 8)
        elif c == 39:
            st["fg"] = "d"
        elif c == 49:
            st["bg"] = "d"
        elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            n = codes[i + 2]
            st["fg" if c == 38 else "bg"] = pc(n) if n < 16 else "x%d" % n
            i += 2
        i += 1

def main():
    row, col = int(sys.argv[1]), int(sys.argv[2])
    lines = sys.stdin.read().split("\n")
    st = dict(fg="d", bg="d", bold=False, blink=False, reverse=False)
    for r, line in enumerate(lines, start=1):
        # Attributes carry over from one row to the next in tmux's output.
        x = 0
        for m in re.finditer(r"\x1b\[([0-9;]*)m|\x1b[^\[]|(.)", line, re.S):
            if m.group(1) is not None:
                apply(m.group(1), st)
                continue
            if m.group(2) is None:
                continue
            x += 1
            if r == row and x == col:
                out = "fg=%s bg=%s" % (st["fg"], st["bg"])
                for flag in ("bold", "blink", "reverse"):
                    if st[flag]:
                        out += " " + flag
                print(out)
                return 0
        if r == row:
            break
    print("fg=d bg=d")  # beyond the written text: blank in default colours
    return 0

if __name__ == "__main__":
    sys.exit(main())
