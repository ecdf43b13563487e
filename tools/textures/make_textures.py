#!/usr/bin/env python3
"""Writes the road textures of every colour scheme into assets/Textures.

Player road (one floor patch, repeated every floor): asphalt with white edge lines along v.
Side road (a cross street 40 long, u along the street): asphalt, white edges, dashed centre.
Dotted line (extra lanes): white dashes on a clear background.

  make_textures.py           write the PNGs
  make_textures.py --check   fail if a checked-in PNG differs from what the tool writes
"""
import random
import struct
import sys
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "assets" / "Textures"

# Asphalt base per scheme: (player road, side road); the player road a little darker.
SCHEMES = {
    "Spring": ((0x5A, 0x5E, 0x66), (0x6E, 0x72, 0x7A)),
    "Autumn": ((0x5E, 0x58, 0x55), (0x74, 0x6D, 0x69)),
    "Winter": ((0x6A, 0x74, 0x80), (0x80, 0x8A, 0x96)),
    "Desert": ((0x6B, 0x60, 0x55), (0x82, 0x76, 0x69)),
    "Dusk": ((0x3E, 0x3F, 0x5C), (0x50, 0x51, 0x70)),
    "Night": ((0x34, 0x38, 0x40), (0x44, 0x49, 0x52)),
}
LINE = (0xF4, 0xF4, 0xEE)
CENTRE = (0xF2, 0xC9, 0x4C)


def png(width, height, rows):
    """rows: top row first, each a list of (r, g, b, a)."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def grain(rng, base, amount=6):
    d = rng.randint(-amount, amount)
    return tuple(max(0, min(255, c + d)) for c in base) + (255,)


def player_road(base, seed):
    w = h = 64
    rng = random.Random(seed)
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            if 3 <= x < 6 or 58 <= x < 61:
                row.append(LINE + (255,))
            else:
                row.append(grain(rng, base))
        rows.append(row)
    return w, h, rows


def side_road(base, seed):
    w, h = 512, 40
    rng = random.Random(seed)
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            if 2 <= y < 4 or h - 4 <= y < h - 2:
                row.append(LINE + (255,))
            elif h // 2 - 1 <= y < h // 2 + 1 and (x % 32) < 18:
                row.append(CENTRE + (255,))
            else:
                row.append(grain(rng, base))
        rows.append(row)
    return w, h, rows


def dot_line(_base, _seed):
    w, h = 16, 64
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            on = 5 <= x < 11 and 8 <= y < 40
            row.append(LINE + (255,) if on else (255, 255, 255, 0))
        rows.append(row)
    return w, h, rows


def outputs():
    for i, (name, (mine, side)) in enumerate(SCHEMES.items()):
        yield f"PlayerRoad_{name}.png", player_road(mine, 100 + i)
        yield f"SideRoad_{name}.png", side_road(side, 200 + i)
    yield "DotLine.png", dot_line(None, 0)


def main():
    check = "--check" in sys.argv[1:]
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    for name, (w, h, rows) in outputs():
        data = png(w, h, rows)
        path = OUT / name
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(name)
        else:
            path.write_bytes(data)
    if stale:
        print("textures differ from the tool: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
