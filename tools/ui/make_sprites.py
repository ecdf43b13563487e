#!/usr/bin/env python3
"""Draws the interface sprites (rounded panels and buttons, the spinner ring, page dots) into
assets/UI/Sprites as PNG. Shapes are signed-distance fields with one pixel of anti-aliasing, so
they nine-slice cleanly. Run from anywhere: python3 tools/ui/make_sprites.py"""

import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "UI", "Sprites")


def hex_color(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def write_png(path, w, h, pixels):
    """pixels: rows top first, each a list of (r, g, b, a) floats."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes(max(0, min(255, round(c * 255))) for c in (r, g, b, a))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def rounded_box_distance(x, y, w, h, radius):
    """Signed distance from pixel centre (x, y) to a rounded rect filling (0, 0)-(w, h)."""
    cx, cy = w / 2, h / 2
    qx = abs(x - cx) - (w / 2 - radius)
    qy = abs(y - cy) - (h / 2 - radius)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - radius


def over(dst, src):
    """src over dst, straight alpha."""
    sa = src[3]
    da = dst[3] * (1 - sa)
    a = sa + da
    if a <= 0:
        return (0, 0, 0, 0)
    return tuple((src[i] * sa + dst[i] * da) / a for i in range(3)) + (a,)


def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


def rounded(size, radius, fill, outline=None, outline_width=0, bottom=None, bottom_height=0):
    """A rounded rect; `bottom` colours a lower band (the pressed-looking edge of a button)."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            x, y = px + 0.5, py + 0.5
            d = rounded_box_distance(x, y, size, size, radius)
            c = (0, 0, 0, 0)
            body = fill
            if bottom and y > size - bottom_height:
                body = bottom
            cov = coverage(d)
            if outline and outline_width > 0:
                c = over(c, outline[:3] + (outline[3] * cov,))
                inner = coverage(d + outline_width)
                c = over(c, body[:3] + (body[3] * inner,))
            else:
                c = over(c, body[:3] + (body[3] * cov,))
            row.append(c)
        rows.append(row)
    return rows


def ring(size, thickness):
    """The waiting spinner: a ring whose opacity fades around it, so its turning shows."""
    rows = []
    r_out = size / 2 - 1
    r_in = r_out - thickness
    for py in range(size):
        row = []
        for px in range(size):
            x, y = px + 0.5 - size / 2, py + 0.5 - size / 2
            r = math.hypot(x, y)
            cov = coverage(r - r_out) * coverage(r_in - r)
            angle = (math.atan2(-y, x) / (2 * math.pi)) % 1.0
            alpha = 0.15 + 0.85 * angle
            row.append((1, 1, 1, cov * alpha))
        rows.append(row)
    return rows


def disc(size):
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = math.hypot(px + 0.5 - size / 2, py + 0.5 - size / 2)
            row.append((1, 1, 1, coverage(r - (size / 2 - 1))))
        rows.append(row)
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    navy = hex_color("#23305A")
    sprites = {
        # Panels: warm white with the navy outline; 9-slice border 48.
        "panel": rounded(128, 40, hex_color("#FFF8EE"), navy, 8),
        # Buttons: a darker bottom edge reads as depth; 9-slice border 48.
        "button_green": rounded(128, 36, hex_color("#3CCB5A"), bottom=hex_color("#2A9E44"), bottom_height=16),
        "button_blue": rounded(128, 36, hex_color("#3B8BEB"), bottom=hex_color("#2B6CB8"), bottom_height=16),
        "button_red": rounded(128, 36, hex_color("#E5484D"), bottom=hex_color("#B8363A"), bottom_height=16),
        # The tip line's backing: translucent navy.
        "tip": rounded(128, 44, hex_color("#23305A", 0.88)),
        "ring": ring(128, 16),
        "dot": disc(32),
        # Large round shapes (radial fills, badges) stay smooth when scaled down.
        "disc": disc(256),
        "white": [[(1, 1, 1, 1)] * 8 for _ in range(8)],
    }
    for name, rows in sprites.items():
        write_png(os.path.join(OUT, name + ".png"), len(rows[0]), len(rows), rows)
        print("wrote", name)


if __name__ == "__main__":
    main()
