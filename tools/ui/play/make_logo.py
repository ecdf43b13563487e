#!/usr/bin/env python3
"""Draws the game's "Crossway" word mark for the title screen into
assets/UI/Play/Sprites/logo.png: rounded strokes of our own letter shapes, "Cross" in gold and
"way" in white, a navy outline and a soft navy shadow below, as every title over the scene.
Run from anywhere: python3 tools/ui/play/make_logo.py"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from make_sprites import hex_color, over, write_png  # noqa: E402

OUT = os.path.join(HERE, "..", "..", "..", "assets", "UI", "Play", "Sprites", "logo.png")

W, H = 720, 180
EM = 60.0           # pixels per unit of x-height
STROKE = 0.32       # letter stroke, in x-heights
OUTLINE = 0.13
SHADOW = (0.05, 0.16)
GOLD = hex_color("#FFC531")
GOLD_LOW = hex_color("#FFA91F")
WHITE = hex_color("#FFFFFF")
WARM = hex_color("#FFF1DC")
NAVY = hex_color("#23305A")


def arc(cx, cy, r, a0, a1, steps=18):
    """Points along a circle from a0 to a1 degrees (counter-clockwise, y up)."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


# Each letter: its advance and its strokes (polylines), in x-heights with y up from the baseline.
LETTERS = {
    "C": (1.5, [arc(0.72, 0.72, 0.72, 42, 318, 28)]),
    "r": (0.95, [[(0, 0), (0, 1)], arc(0.55, 0.45, 0.55, 170, 62, 10)]),
    "o": (1.3, [arc(0.5, 0.5, 0.5, 0, 360, 28)]),
    "s": (1.02, [arc(0.42, 0.755, 0.245, 25, 270, 14), arc(0.42, 0.265, 0.265, 90, -155, 14)]),
    "w": (1.6, [[(0, 1), (0.3, 0), (0.62, 0.78), (0.94, 0), (1.24, 1)]]),
    "a": (1.42, [arc(0.5, 0.5, 0.5, 0, 360, 28), [(1.0, 1.0), (1.0, 0)]]),
    "y": (1.3, [[(0, 1), (0.52, 0.02)], [(1.04, 1), (0.3, -0.55)]]),
}
WORD = [("C", GOLD), ("r", GOLD), ("o", GOLD), ("s", GOLD), ("s", GOLD), ("w", WHITE), ("a", WHITE), ("y", WHITE)]


def layout():
    """Segments in pixels (x right, y down), each with the fill of its letter."""
    width = sum(LETTERS[c][0] for c, _ in WORD) - 0.3
    x0 = (W - width * EM) / 2
    base = H * 0.62  # the descender of y hangs below
    segs = []
    pen = 0.0
    for ch, fill in WORD:
        advance, strokes = LETTERS[ch]
        for line in strokes:
            pts = [(x0 + (pen + x) * EM, base - y * EM) for x, y in line]
            for a, b in zip(pts, pts[1:]):
                segs.append((a, b, fill))
        pen += advance
    return segs


def seg_distance(px, py, a, b):
    ax, ay = a
    dx, dy = b[0] - ax, b[1] - ay
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / l2))
    return math.hypot(px - ax - dx * t, py - ay - dy * t)


def nearest(px, py, segs, reach):
    best, fill = 1e9, None
    for a, b, f in segs:
        if min(a[0], b[0]) - reach > px or max(a[0], b[0]) + reach < px:
            continue
        if min(a[1], b[1]) - reach > py or max(a[1], b[1]) + reach < py:
            continue
        d = seg_distance(px, py, a, b)
        if d < best:
            best, fill = d, f
    return best, fill


def cover(d):
    return max(0.0, min(1.0, 0.5 - d))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def draw():
    segs = layout()
    half, rim = STROKE * EM / 2, OUTLINE * EM
    reach = half + rim + 2
    sx, sy = SHADOW[0] * EM, SHADOW[1] * EM
    rows = []
    for py in range(H):
        row = []
        for px in range(W):
            x, y = px + 0.5, py + 0.5
            c = (0, 0, 0, 0)
            ds, _ = nearest(x - sx, y - sy, segs, reach)
            shadow = cover(ds - half - rim + 1.5) * 0.45
            if shadow > 0:
                c = over(c, NAVY[:3] + (shadow,))
            d, fill = nearest(x, y, segs, reach)
            outline = cover(d - half - rim)
            if outline > 0:
                c = over(c, NAVY[:3] + (outline,))
            body = cover(d - half)
            if body > 0:
                # Lit from above: each letter fades a little toward its foot.
                t = max(0.0, min(1.0, (y - H * 0.2) / (H * 0.5)))
                shade = mix(fill, GOLD_LOW if fill == GOLD else WARM, t)
                c = over(c, shade[:3] + (body,))
            row.append(c)
        rows.append(row)
    return rows


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    write_png(OUT, W, H, draw())
    print("wrote logo")


if __name__ == "__main__":
    main()
