#!/usr/bin/env python3
"""Draws the game's desktop icon at the sizes desktops look for (16 to 512 pixels square) into
packaging/icons/crossway-<size>.png: a rounded tile of grass with the road running up it, the
player's red car on it and a yellow car crossing ahead, in the game's flat colours. Each size is
drawn from the shapes at that size, so small icons stay crisp.
Run from anywhere: python3 tools/icons/make_icons.py"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "ui"))
sys.path.insert(0, os.path.join(HERE, "..", "ui", "ads"))
from make_sprites import hex_color, write_png  # noqa: E402
from make_ads import box, paint, union  # noqa: E402

OUT = os.path.join(HERE, "..", "..", "packaging", "icons")
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def car(s, x, y, w, h, body, roof):
    """A car seen from above, its nose up; (x, y) is its top-left in units of the tile."""
    return [
        (box(s * (x + 0.01), s * (y + 0.02), s * (x + w + 0.01), s * (y + h + 0.02), s * w * 0.3), (0, 0, 0, 0.25)),
        (box(s * x, s * y, s * (x + w), s * (y + h), s * w * 0.3), hex_color(body)),
        (box(s * (x + w * 0.16), s * (y + h * 0.22), s * (x + w * 0.84), s * (y + h * 0.42), s * w * 0.1),
         hex_color("#23305A")),
        (box(s * (x + w * 0.2), s * (y + h * 0.45), s * (x + w * 0.8), s * (y + h * 0.72), s * w * 0.12),
         hex_color(roof)),
    ]


def icon(size):
    s = float(size)
    tile = box(0, 0, s, s, s * 0.22)
    layers = [(tile, hex_color("#8BD17C"))]
    # A lighter band of grass across, as the ground's two shades alternate.
    layers.append((lambda x, y: tile(x, y) if 0.18 * s < y < 0.42 * s else 0.0, hex_color("#7CC46E")))
    # The cross street and the road up the middle.
    layers.append((lambda x, y: tile(x, y) if 0.2 * s < y < 0.4 * s else 0.0, hex_color("#8A8F9C")))
    layers.append((lambda x, y: tile(x, y) if 0.33 * s < x < 0.67 * s else 0.0, hex_color("#5B606E")))
    if size >= 32:
        dashes = union(*[box(s * 0.485, s * (0.48 + i * 0.2), s * 0.515, s * (0.58 + i * 0.2), s * 0.01)
                         for i in range(3)])
        layers.append((lambda x, y: dashes(x, y) * tile(x, y), (1, 1, 1, 0.9)))
    # The yellow car crosses ahead, sideways: drawn as a wide body.
    layers += [
        (box(s * 0.06, s * 0.235, s * 0.34, s * 0.375, s * 0.04), (0, 0, 0, 0.25)),
        (box(s * 0.05, s * 0.22, s * 0.33, s * 0.36, s * 0.04), hex_color("#FFC531")),
        (box(s * 0.2, s * 0.24, s * 0.26, s * 0.34, s * 0.015), hex_color("#23305A")),
    ]
    layers += car(s, 0.39, 0.52, 0.22, 0.34, "#E5484D", "#FF8A8D")
    return paint(size, layers)


def main():
    os.makedirs(OUT, exist_ok=True)
    for size in SIZES:
        write_png(os.path.join(OUT, "crossway-%d.png" % size), size, size, icon(size))
        print("wrote crossway-%d.png" % size)


if __name__ == "__main__":
    main()
