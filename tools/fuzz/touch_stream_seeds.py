#!/usr/bin/env python3
"""Starting touch streams (the record format of scene_touch_stream.h) for the
scene fuzzers: swipes each way, slow drags, a pinch, taps, arrow keys."""
import os
import sys

W, H = 1080, 1920


def coord(pixels, extent):
    value = round((pixels / extent + 0.25) / 1.5 * 65535)
    return max(0, min(65535, value))


def record(op, a, x, y):
    cx, cy = coord(x, W), coord(y, H)
    # y's low byte is the record's `a`: keep it consistent with the op's own use of `a`
    # by choosing a y whose low byte equals a.
    cy = (cy & 0xFF00) | (a & 0xFF)
    return bytes([op, a, cx >> 8, cx & 0xFF, cy >> 8])


def frames(n):
    return record(6, max(0, n - 1), 0, 0)


def swipe(x0, y0, x1, y1, steps=8, finger=0):
    out = record(0, finger, x0, y0) + frames(1)
    for i in range(1, steps + 1):
        f = i / steps
        out += record(1, finger, x0 + (x1 - x0) * f, y0 + (y1 - y0) * f) + frames(1)
    return out + record(2, finger, x1, y1) + frames(3)


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    cx, cy = W / 2, H / 2
    write(folder, "swipes", swipe(cx, cy, cx, cy + 400) + swipe(cx, cy, cx + 400, cy) +
          swipe(cx, cy, cx, cy - 400) + swipe(cx, cy, cx - 400, cy))
    write(folder, "slow_drag", swipe(cx - 300, cy - 300, cx + 300, cy + 200, steps=40))
    pinch = record(0, 0, cx - 100, cy) + record(0, 1, cx + 100, cy) + frames(1)
    for i in range(1, 20):
        pinch += record(1, 0, cx - 100 - 15 * i, cy) + record(1, 1, cx + 100 + 15 * i, cy) + frames(1)
    pinch += record(2, 0, cx - 400, cy) + record(2, 1, cx + 400, cy) + frames(2)
    write(folder, "pinch", pinch)
    taps = b""
    for x, y in [(cx, cy), (cx, 300), (200, 1700), (900, 200)]:
        taps += record(0, 0, x, y) + frames(2) + record(2, 0, x, y) + frames(5)
    write(folder, "taps", taps)
    keys = b""
    for key in (1, 2, 3, 4):  # Left, Right, Up, Down
        keys += record(5, key - 1, 0, 0) + frames(8) + record(5, key - 1, 0, 0) + frames(30)
    write(folder, "arrow_keys", keys)


if __name__ == "__main__":
    main(sys.argv[1])
