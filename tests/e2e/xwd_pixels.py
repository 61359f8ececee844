#!/usr/bin/env python3
"""Pixels of X screenshots (xwd files, 24 or 32 bits a pixel).
  xwd_pixels.py diff A.xwd B.xwd X Y W H   pixels that differ in the rectangle
  xwd_pixels.py lit A.xwd X Y W H          pixels in the rectangle unlike its
                                           most common colour (the background)
  xwd_pixels.py hline A.xwd X Y W H        rows of the rectangle that are
                                           unlike the background all along
  xwd_pixels.py vline A.xwd X Y W H        columns of it that are so
Prints the count."""
import collections
import struct
import sys


def load(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    if bits_per_pixel not in (24, 32):
        sys.exit("%s: %d bits a pixel" % (path, bits_per_pixel))
    start = header_size + 12 * ncolors
    step = bits_per_pixel // 8

    def pixel(x, y):
        at = start + y * bytes_per_line + x * step
        raw = data[at:at + step]
        return raw if byte_order else raw[::-1]

    return width, height, pixel


def rectangle(args):
    return [int(a) for a in args]


def main():
    mode = sys.argv[1]
    if mode == "diff":
        _, _, a = load(sys.argv[2])
        _, _, b = load(sys.argv[3])
        x0, y0, w, h = rectangle(sys.argv[4:8])
        print(sum(a(x, y) != b(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)))
    elif mode == "lit":
        _, _, a = load(sys.argv[2])
        x0, y0, w, h = rectangle(sys.argv[3:7])
        counts = collections.Counter(a(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w))
        print(sum(counts.values()) - counts.most_common(1)[0][1])
    elif mode in ("hline", "vline"):
        _, _, a = load(sys.argv[2])
        x0, y0, w, h = rectangle(sys.argv[3:7])
        counts = collections.Counter(a(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w))
        background = counts.most_common(1)[0][0]
        if mode == "hline":
            lines = [y for y in range(y0, y0 + h) if all(a(x, y) != background for x in range(x0, x0 + w))]
        else:
            lines = [x for x in range(x0, x0 + w) if all(a(x, y) != background for y in range(y0, y0 + h))]
        print(len(lines))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
