#!/usr/bin/env python3
"""Writes an XWD screenshot (tests/e2e/xwd_image.py reads it) as a PNG,
optionally cut to a box: xwd_to_png.py IN.xwd OUT.png [X Y W H]."""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from xwd_image import read_xwd  # noqa: E402


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main():
    width, height, pixel = read_xwd(sys.argv[1])
    x0, y0, w, h = 0, 0, width, height
    if len(sys.argv) == 7:
        x0, y0, w, h = (int(v) for v in sys.argv[3:7])
    write_png(sys.argv[2], w, h, lambda x, y: pixel(x0 + x, y0 + y))


if __name__ == "__main__":
    main()
