#!/usr/bin/env bash
# The symbol form of a picture beside `chafa --format symbols` at the same
# size, both in tmux (no sixel) inside an xterm on a virtual X server, as a
# student in a lab would see them: screenshots (PNG) and the bytes each
# sends. Two pictures: the demo's cell (BIOLOGY/CELLS, question 3, [F3];
# 120 x 80 pixels, enlarged) and a full-size 480 x 384 line drawing of
# one-pixel lines (the same quiz built again with it, shrunk).
#
#   bench/symbols_vs_chafa.sh [BUILD] [OUT]
#
# BUILD: the build folder (default build) with velmar-quiz, velmar-quizfile
# and the demo; OUT: where the PNGs go (default bench/pictures). Needs Xvfb,
# xterm, xdotool, tmux and chafa (Debian package chafa).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
out=${2:-$here/pictures}
mkdir -p "$out"
source "$here/../tests/e2e/tmux_lib.sh"
source "$here/../tests/e2e/x11_lib.sh"
source "$here/../tests/e2e/pictures_lib.sh"
x11_require xdotool tmux chafa
work=$(mktemp -d)
on_exit 'rm -rf "$work"'

keys() { tmux_send "$@"; }
text() { tmux_type "$1" "$2"; }
expect() { tmux_wait_for "$1" "$2"; }

# An xterm of 80 x 25 cells of DejaVu Sans Mono (which has the block
# elements) attached to a new tmux session NAME running CMD, with the TERM
# TMUX_TERM inside (default tmux-256color: 16 colours and more).
xterm_tmux() {  # NAME CMD
  local conf="$work/tmux.conf"
  printf 'set -g status off\nset -g escape-time 0\nset -g remain-on-exit on\nset -g default-terminal %s\n' \
    "${TMUX_TERM:-tmux-256color}" >"$conf"
  LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm_start \
    "env -u TMUX TERM=xterm-256color tmux -u -L $VELMAR_TMUX_SOCKET -f $conf new-session -s $1 -x 80 -y 25 \"$2\"" \
    -fa 'DejaVu Sans Mono' -fs 11 -bg black -fg grey -b 0 +sb -u8
  xterm_focus
  for _ in $(seq 50); do _vt has-session -t "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
xterm_done() {  # NAME
  kill "$XTERM_PID" 2>/dev/null || true
  _vt kill-session -t "$1" 2>/dev/null || true
  sleep 0.5
}
shot() {  # NAME: the xterm window as OUT/NAME.png
  xterm_screenshot "$work/$1.xwd"
  python3 "$here/xwd_to_png.py" "$work/$1.xwd" "$out/$1.png"
}

# A PBM as a grey PNG (set pixels white, as scheme 1 shows them) cut to its
# drawn part, which is what the symbol form enlarges.
pbm_to_png() {  # PBM PNG
  python3 - "$1" "$2" <<'PY'
import struct, sys, zlib
words = [w for line in open(sys.argv[1]) for w in line.split("#")[0].split()]
w, h = int(words[1]), int(words[2])
bits = "".join(words[3:])
on = [(x, y) for y in range(h) for x in range(w) if bits[y * w + x] == "1"]
x0, x1 = min(p[0] for p in on), max(p[0] for p in on)
y0, y1 = min(p[1] for p in on), max(p[1] for p in on)
rows = b"".join(b"\0" + bytes(255 if bits[y * w + x] == "1" else 0 for x in range(x0, x1 + 1))
                for y in range(y0, y1 + 1))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
head = struct.pack(">IIBBBBB", x1 - x0 + 1, y1 - y0 + 1, 8, 0, 0, 0, 0)
open(sys.argv[2], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(rows))
                              + chunk(b"IEND", b""))
PY
}

# The full-size drawing: a frame, a circle, diagonals and a grid of
# one-pixel lines 12 pixels apart in one corner, a filled square.
python3 - "$work/drawing.pbm" <<'PY'
import math, sys
w, h = 480, 384
px = [[0] * w for _ in range(h)]
for x in range(w):
    px[0][x] = px[h - 1][x] = 1
for y in range(h):
    px[y][0] = px[y][w - 1] = 1
for a in range(4000):
    t = a * 2 * math.pi / 4000
    px[int(192 + 150 * math.sin(t))][int(240 + 150 * math.cos(t))] = 1
for i in range(300):
    px[40 + i][90 + i] = px[40 + i][390 - i] = 1
for k in range(0, 97, 12):
    for i in range(97):
        px[260 + k][360 + i] = px[260 + i][360 + k] = 1
for y in range(30, 90):
    for x in range(30, 90):
        px[y][x] = 1
with open(sys.argv[1], "w") as f:
    f.write(f"P1\n{w} {h}\n")
    for row in px:
        f.write("".join(map(str, row)) + "\n")
PY
mkdir -p "$work/src/BIOLOGY"
cp "$here/../demo/src/BIOLOGY/"* "$work/src/BIOLOGY/"
cp "$work/drawing.pbm" "$work/src/BIOLOGY/cell.pbm"
cp -r "$build/demo" "$work/drawing"
"$build/tools/velmar-quizfile" build "$work/src/BIOLOGY/CELLS.toml" -o "$work/drawing/TESTER/BIOLOGY/CELLS.QIZ" >/dev/null
cp -r "$build/demo" "$work/cell"
pbm_to_png "$here/../demo/src/BIOLOGY/cell.pbm" "$work/cell.png"
pbm_to_png "$work/drawing.pbm" "$work/drawing.png"
x11_start 1280x800x24

report=()
for picture in cell drawing; do
  # velmar-quiz: the picture on [F3], the bytes from [F3] on; in tmux's
  # TERM=screen of Debian 12 (8 colours) and in tmux-256color.
  for term in tmux-256color screen; do
    suffix=
    [ $term != screen ] || suffix=-8
    TMUX_TERM=$term xterm_tmux velmar "cd $work && exec $build/velmar-quiz --drive C=$work/$picture"
    cells_to_picture_question velmar
    sleep 0.5
    tmux_record velmar "$work/velmar-$picture$suffix.bytes"
    tmux_send velmar F3
    tmux_wait_for velmar "Press [TAB] to change colors."
    sleep 1
    shot "velmar-$picture$suffix"
    size=$(tmux_screen velmar | python3 -c '
import sys
rows = sys.stdin.read().split("\n")
top = next(i for i, r in enumerate(rows) if "\u2554" in r)
bottom = next(i for i, r in enumerate(rows) if "\u255a" in r)
print(f"{rows[top].count(chr(0x2550))}x{bottom - top - 1}")')
    xterm_done velmar
    [ $term = screen ] || report+=("$picture: picture of $size cells")
    report+=("  velmar-quiz, TERM=$term, [F3] to the picture screen: $(wc -c <"$work/velmar-$picture$suffix.bytes") bytes")
  done
  # chafa at the same size: its defaults (256 colours in tmux), and with
  # the 16 colours the symbol form uses.
  for colours in 256 16; do
    name="chafa$colours-$picture"
    xterm_tmux chafa "chafa --format symbols -c $colours --size $size $work/$picture.png > $work/$name.bytes; cat $work/$name.bytes; sleep 60"
    sleep 1.5
    shot "$name"
    xterm_done chafa
    start=$(date +%s%N)
    chafa --format symbols -c $colours --size "$size" "$work/$picture.png" >/dev/null
    ms=$((($(date +%s%N) - start) / 1000000))
    report+=("  chafa --format symbols -c $colours --size $size: $(wc -c <"$work/$name.bytes") bytes, $ms ms (whole process)")
  done
done
printf '%s\n' "${report[@]}"
echo "screenshots in $out"
