#!/usr/bin/env python3
"""Reads an XWD screenshot (TrueColor, as xwd writes it from Xvfb).
As a module: read_xwd(path) -> (width, height, pixel(x, y) -> (r, g, b))."""
import struct

def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size = fields[0]
    width, height = fields[4], fields[5]
    byte_order = fields[7]
    bits_per_pixel, bytes_per_line = fields[11], fields[12]
    masks = fields[14:17]
    ncolors = fields[19]
    start = header_size + 12 * ncolors
    step = bits_per_pixel // 8
    order = "<" if byte_order == 0 else ">"
    fmt = order + {4: "I", 3: "I", 2: "H"}[step]

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        top = mask >> shift
        return ((value & mask) >> shift) * 255 // top

    def pixel(x, y):
        at = start + y * bytes_per_line + x * step
        raw = data[at:at + step]
        if step == 3:
            raw += b"\0" if order == "<" else b""
            raw = raw if order == "<" else b"\0" + raw
        value = struct.unpack(fmt, raw)[0]
        return tuple(channel(value, m) for m in masks)

    return width, height, pixel
