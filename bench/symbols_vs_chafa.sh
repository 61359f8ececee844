#!/usr/bin/env bash
# The symbol form of a picture beside `chafa --format symbols` at the same
# size, both in tmux (no sixel) inside an xterm on a virtual X server, as a
# student in a lab would see them: screenshots (PNG) and the bytes each
# sends, for the demo's cell (BIOLOGY/CELLS, question 3, [F3]) and for a
# full-area line drawing.
#
#   bench/symbols_vs_chafa.sh [BUILD] [OUT]
#
# BUILD: the build folder (default build), with the demo built; OUT: where
# the PNGs go (default bench/pictures). Needs Xvfb, xterm, xdotool, tmux
# and chafa (Debian package chafa).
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
cp -r "$build/demo" "$work/data"

keys() { tmux_send "$@"; }
text() { tmux_type "$1" "$2"; }
expect() { tmux_wait_for "$1" "$2"; }

# An xterm of 80 x 25 cells of the DejaVu Sans Mono font (which has the
# quadrants) attached to the tmux session NAME running CMD.
xterm_tmux() {  # NAME CMD
  local conf="$work/tmux.conf"
  printf 'set -g status off\nset -g escape-time 0\nset -g remain-on-exit on\n' >"$conf"
  LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm_start \
    "env -u TMUX TERM=xterm-256color tmux -u -L $VELMAR_TMUX_SOCKET -f $conf new-session -s $1 -x 80 -y 25 \"$2\"" \
    -fa 'DejaVu Sans Mono' -fs 11 -bg black -fg grey -b 0 +sb -u8
  xterm_focus
  for _ in $(seq 50); do _vt has-session -t "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

shot() {  # NAME: the xterm window as OUT/NAME.png
  xterm_screenshot "$work/$1.xwd"
  python3 "$here/xwd_to_png.py" "$work/$1.xwd" "$out/$1.png"
}

# A PBM's drawn part as the symbol form shows it (white on black), as a
# PNG for chafa.
python3 - "$here/../demo/src/BIOLOGY/cell.pbm" "$work/cell.png" <<'PY'
import struct, sys, zlib
words = [w for line in open(sys.argv[1]) for w in line.split("#")[0].split()]
w, h = int(words[1]), int(words[2])
bits = "".join(words[3:])
rows = b"".join(b"\0" + bytes(255 if bits[y * w + x] == "1" else 0 for x in range(w)) for y in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
open(sys.argv[2], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0))
                              + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY

x11_start 1280x800x24
# velmar-quiz: the demo's picture on [F3], the bytes from [F3] on.
xterm_tmux velmar "cd $work && VARIANT=${VARIANT:-A} exec $build/velmar-quiz --drive C=$work/data"
cells_to_picture_question velmar
sleep 0.5
tmux_record velmar "$work/velmar.bytes"
tmux_send velmar F3
tmux_wait_for velmar "Press [TAB] to change colors."
sleep 1
shot velmar-cell
velmar_bytes=$(wc -c <"$work/velmar.bytes")
size=$(tmux_screen velmar | python3 -c '
import sys
rows = sys.stdin.read().split("\n")
top = next(i for i, r in enumerate(rows) if "\u2554" in r)
bottom = next(i for i, r in enumerate(rows) if "\u255a" in r)
print(f"{rows[top].count(chr(0x2550))}x{bottom - top - 1}")')
kill "$XTERM_PID" 2>/dev/null || true
_vt kill-session -t velmar 2>/dev/null || true
sleep 0.5

# chafa at the same size, with its defaults otherwise (256 colours in tmux).
xterm_tmux chafa "chafa --format symbols --size $size $work/cell.png > $work/chafa.bytes; cat $work/chafa.bytes; sleep 60"
sleep 1.5
shot chafa-cell
chafa_bytes=$(wc -c <"$work/chafa.bytes")
kill "$XTERM_PID" 2>/dev/null || true
_vt kill-session -t chafa 2>/dev/null || true
sleep 0.5
xterm_tmux chafa16 "chafa --format symbols -c 16 --size $size $work/cell.png > $work/chafa16.bytes; cat $work/chafa16.bytes; sleep 60"
sleep 1.5
shot chafa16-cell
chafa16_bytes=$(wc -c <"$work/chafa16.bytes")
kill "$XTERM_PID" 2>/dev/null || true

echo "picture size (cells): $size"
echo "velmar-quiz, [F3] to the picture screen: $velmar_bytes bytes"
echo "chafa --format symbols --size $size: $chafa_bytes bytes"
echo "chafa --format symbols -c 16 --size $size: $chafa16_bytes bytes"
echo "screenshots in $out"
