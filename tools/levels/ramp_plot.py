"""Draws the difficulty ramp of the level lists as a PNG with the standard library alone: per
level, the length, the crossings, the traffic's speed and density and the special kinds, one
column of panels per list."""

import struct
import zlib

# A 3x5 pixel font: enough for the panel titles and the axis figures.
GLYPHS = {
    "A": "010101111101101", "B": "110101110101110", "C": "011100100100011", "D": "110101101101110",
    "E": "111100110100111", "F": "111100110100100", "G": "011100101101011", "H": "101101111101101",
    "I": "111010010010111", "K": "101101110101101", "L": "100100100100111", "M": "101111111101101",
    "N": "110101101101101", "O": "010101101101010", "P": "110101110100100", "R": "110101110101101",
    "S": "011100010001110", "T": "111010010010010", "U": "101101101101111", "V": "101101101101010",
    "W": "101101111111101", "Y": "101101010010010", "Z": "111001010100111", "X": "101101010101101",
    "0": "111101101101111", "1": "010110010010111", "2": "110001010100111", "3": "110001010001110",
    "4": "101101111001001", "5": "111100110001110", "6": "011100111101111", "7": "111001010010010",
    "8": "111101111101111", "9": "111101111001110", " ": "000000000000000", "-": "000000111000000",
    ".": "000000000000010", "/": "001001010100100", "(": "010100100100010", ")": "010001001001010",
    ":": "000010000010000",
}

KIND_COLOURS = [(220, 60, 60), (60, 140, 220), (60, 170, 80), (230, 150, 30), (150, 80, 200), (30, 180, 180),
                (200, 90, 160), (120, 120, 40), (90, 90, 90), (240, 200, 40), (20, 100, 60), (160, 40, 40)]


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = bytearray([255, 255, 255] * width * height)

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = 3 * (y * self.w + x)
            self.px[i:i + 3] = bytes(c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, min(y0, y1)), min(self.h, max(y0, y1) + 1)):
            for x in range(max(0, min(x0, x1)), min(self.w, max(x0, x1) + 1)):
                self.put(x, y, c)

    def text(self, x, y, s, c=(0, 0, 0), scale=2):
        for ch in s.upper():
            g = GLYPHS.get(ch, GLYPHS[" "])
            for i, bit in enumerate(g):
                if bit == "1":
                    self.rect(x + (i % 3) * scale, y + (i // 3) * scale, x + (i % 3) * scale + scale - 1,
                              y + (i // 3) * scale + scale - 1, c)
            x += 4 * scale

    def png(self):
        raw = b"".join(b"\0" + bytes(self.px[3 * y * self.w:3 * (y + 1) * self.w]) for y in range(self.h))

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def draw(lists, kinds):
    """`lists`: {name: [per-level dict with length, crossings, speed, density, kinds]}."""
    panel_w, panel_h, pad, title = 760, 150, 40, 30
    series = [("LENGTH (FLOORS)", "length", (40, 40, 40)), ("CROSSINGS", "crossings", (200, 70, 50)),
              ("TRAFFIC SPEED (UNITS/S)", "speed", (40, 110, 200)),
              ("TRAFFIC DENSITY (VEHICLES/S PER STREET)", "density", (60, 160, 70))]
    rows = len(series) + 1
    c = Canvas(pad + len(lists) * (panel_w + pad), title + rows * (panel_h + pad) + 20 * ((len(kinds) + 2) // 3))
    for col, (name, levels) in enumerate(lists.items()):
        x0 = pad + col * (panel_w + pad)
        c.text(x0, 8, f"LIST {name}  ({len(levels)} LEVELS)", scale=3)
        n = len(levels)
        bar = max(1, panel_w // n)
        for r, (label, key, colour) in enumerate(series + [("SPECIAL KINDS", None, None)]):
            y0 = title + r * (panel_h + pad) + 20
            c.text(x0, y0 - 16, label)
            c.rect(x0, y0, x0 + panel_w, y0, (200, 200, 200))
            c.rect(x0, y0 + panel_h, x0 + panel_w, y0 + panel_h, (120, 120, 120))
            for tick in range(0, n, 10):
                c.rect(x0 + tick * bar, y0 + panel_h, x0 + tick * bar, y0 + panel_h + 4, (120, 120, 120))
                c.text(x0 + tick * bar, y0 + panel_h + 6, str(tick), (90, 90, 90), 1)
            if key is None:
                for i, lv in enumerate(levels):
                    for k in lv["kinds"]:
                        j = kinds.index(k)
                        y = y0 + 4 + j * (panel_h - 8) // max(1, len(kinds))
                        c.rect(x0 + i * bar, y, x0 + i * bar + bar - 2, y + max(2, (panel_h - 8) // len(kinds) - 2),
                               KIND_COLOURS[j % len(KIND_COLOURS)])
                continue
            top = max(1e-6, max(lv[key] for lv in levels))
            c.text(x0 + panel_w - 60, y0 - 16, f"MAX {top:.1f}", (90, 90, 90))
            for i, lv in enumerate(levels):
                hgt = round((panel_h - 2) * lv[key] / top)
                c.rect(x0 + i * bar, y0 + panel_h - hgt, x0 + i * bar + bar - 2, y0 + panel_h - 1, colour)
    ky = title + rows * (panel_h + pad)
    for j, k in enumerate(kinds):
        x = pad + (j % 3) * 260
        y = ky + (j // 3) * 20
        c.rect(x, y, x + 12, y + 10, KIND_COLOURS[j % len(KIND_COLOURS)])
        c.text(x + 18, y, k)
    return c.png()
