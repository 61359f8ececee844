#!/usr/bin/env python3
"""Checks a screenshot of the picture screen (pixel form) against the PBM
picture it shows: picture_check.py SHOT.xwd PICTURE.pbm LIGHT [X Y W H]
LIGHT: 1 when the picture's drawn (1) pixels are the light colour, 0 when
the scheme's colours are swapped.
X Y W H: where the picture should be, the screenshot's rectangle that the
canvas lines under text rows 3-24 (38-459) fill; then the innermost border
must lie where that puts it (within two pixels and one of the canvas's),
and each of the border's three one-pixel rectangles must still be there
on all four sides however far it is scaled: six lines across a row above
the picture, six down a column left of it.

The innermost border rectangle (canvas x 76-561, y 46-435 of the 640 x 480
canvas) is found in the screenshot and maps the canvas onto it; the PBM
picture is centred in the 480 x 384 picture at canvas (79, 49). Every
picture pixel, and the empty picture area around it, is sampled: 80% of
the drawn ones and 97% of the empty ones must have the brightness they
should. Prints what it found; exit 1 on
a mismatch."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xwd_image import read_xwd

def read_pbm(path):
    words = []
    for line in open(path, encoding="ascii"):
        words += line.split("#", 1)[0].split()
    assert words[0] == "P1", "plain PBM expected"
    w, h = int(words[1]), int(words[2])
    bits = "".join(words[3:])
    return w, h, [[bits[y * w + x] == "1" for x in range(w)] for y in range(h)]

# The canvas lines under text rows 3-24: from 38 (2 * 480 / 25), 422 of them.
BAND_TOP, BAND_HEIGHT = 38, 422

def placed(on, area, found):
    ax, ay, aw, ah = area
    want = (ax + 76 * aw / 640, ax + 561 * aw / 640,
            ay + (46 - BAND_TOP) * ah / BAND_HEIGHT, ay + (435 - BAND_TOP) * ah / BAND_HEIGHT)
    # The line found is its inner edge, and a line may be drawn one pixel
    # wider where the scale does not divide evenly.
    slack = 2 + max(aw / 640, ah / BAND_HEIGHT)
    if any(abs(f - w) > slack for f, w in zip(found, want)):
        print("the border should be at x %d-%d, y %d-%d" % want)
        return False
    def crossings(points):
        count, before = 0, False
        for p in points:
            lit = on(*p)
            count += lit and not before
            before = lit
        return count
    across = crossings((x, ay + ah // 8) for x in range(ax, ax + aw))
    down = crossings((ax + aw // 8, y) for y in range(ay, ay + ah))
    print("border lines across %d, down %d" % (across, down))
    return across == 6 and down == 6

def main():
    width, height, pixel = read_xwd(sys.argv[1])
    pw, ph, picture = read_pbm(sys.argv[2])
    drawn_light = sys.argv[3] == "1"
    light = lambda x, y: sum(pixel(x, y)) > 384

    # The border's "on" colour is the 1 colour: light unless swapped.
    on = (lambda x, y: light(x, y)) if drawn_light else (lambda x, y: not light(x, y))
    # From inside the border, above the picture, outwards: the first line
    # met is the innermost rectangle (canvas x 76 and 561, y 46 and 435).
    def first_on(points):
        return next((p for p in points if on(*p)), None)
    row, middle = height // 4, width // 2
    left_line = first_on((x, row) for x in range(middle, 0, -1))
    right_line = first_on((x, row) for x in range(middle, width))
    if not left_line or not right_line:
        print("no border found")
        return 1
    x0, x1 = left_line[0], right_line[0]
    sx = lambda cx: x0 + (cx - 76) * (x1 - x0) / (561 - 76)
    probe = int(sx(100))
    top_line = first_on((probe, y) for y in range(height // 2, 0, -1))
    bottom_line = first_on((probe, y) for y in range(height // 2, height))
    if not top_line or not bottom_line:
        print("no border found")
        return 1
    y0, y1 = top_line[1], bottom_line[1]
    sy = lambda cy: y0 + (cy - 46) * (y1 - y0) / (435 - 46)
    print("border at x %d-%d, y %d-%d" % (x0, x1, y0, y1))
    if len(sys.argv) > 4 and not placed(on, [int(v) for v in sys.argv[4:8]], (x0, x1, y0, y1)):
        return 1

    left, top = 79 + (480 - pw) // 2, 49 + (384 - ph) // 2
    # [drawn, empty]: samples that are as they should be, samples.
    good, total = [0, 0], [0, 0]
    for cy in range(top - 20, top + ph + 20):
        for cx in range(left - 20, left + pw + 20):
            inside = 0 <= cy - top < ph and 0 <= cx - left < pw
            want = picture[cy - top][cx - left] if inside else False
            got = on(int(sx(cx + 0.5)), int(sy(cy + 0.5)))
            good[0 if want else 1] += want == got
            total[0 if want else 1] += 1
    drawn, empty = good[0] / max(1, total[0]), good[1] / max(1, total[1])
    print("drawn pixels %.1f%% of %d, empty %.1f%% of %d as they should be"
          % (100 * drawn, total[0], 100 * empty, total[1]))
    return 0 if drawn >= 0.8 and empty >= 0.97 else 1

if __name__ == "__main__":
    sys.exit(main())
