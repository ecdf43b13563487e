#!/usr/bin/env python3
"""Writes the vehicle textures and the lamp sprite as PNG.

- Car/Textures/<Tex>.png for every skin record of Config/Vehicle (its colour from the record),
- Traffic/Textures/<Kind>_<Colour>.png for every colour variation the level lists name,
- Traffic/Sprites/Lamp.png, the white lamp the vehicles' head and back lights tint.

A paint texture is the colour with a darker rim, so every face of a low-poly body reads as a
panel. Bodies are white, so the texture alone decides their colour.

    python3 tools/sprites/make_textures.py [assets-dir]
"""

import glob
import json
import os
import struct
import sys
import zlib

PAINT_SIZE = 32
RIM = 2
RIM_SHADE = 0.78

# Traffic colours by name: bright and saturated, as every vehicle of the game.
TRAFFIC_COLOURS = {
    "Red": "#E8413A", "Yellow": "#FFC21F", "Blue": "#2E7BE6", "White": "#F4F4F0",
    "Orange": "#FF8A1F", "Green": "#35B45A",
}


def png(path, width, height, rows):
    """rows: top to bottom, each a bytes object of RGBA pixels."""
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def paint(path, rgb):
    n = PAINT_SIZE
    rim = tuple(int(c * RIM_SHADE) for c in rgb)
    rows = []
    for y in range(n):
        row = bytearray()
        for x in range(n):
            edge = min(x, y, n - 1 - x, n - 1 - y) < RIM
            row += bytes(rim if edge else rgb) + b"\xff"
        rows.append(bytes(row))
    png(path, n, n, rows)


def lamp(path):
    # 32 x 16, a rounded white rectangle with a soft edge.
    w, h, r = 32, 16, 5
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            cx = min(max(x + 0.5, r), w - r)
            cy = min(max(y + 0.5, r), h - r)
            d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            a = max(0.0, min(1.0, r - d))
            row += bytes((255, 255, 255, int(a * 255)))
        rows.append(bytes(row))
    png(path, w, h, rows)


def traffic_names(root):
    names = set()
    for file in glob.glob(os.path.join(root, "Level", "*.json")):
        with open(file, encoding="utf-8") as f:
            data = json.load(f)
        for info in data.get("enemyTable", {}).get("infoList", []):
            for tex in info.get("colorVariationList", []):
                names.add(tex)
    return sorted(names)


def build(root):
    with open(os.path.join(root, "Config", "Vehicle.json"), encoding="utf-8") as f:
        skins = json.load(f)
    for row in skins:  # [Id, Sort, Tex, Color]
        paint(os.path.join(root, "Car", "Textures", row[2] + ".png"), hex_rgb(row[3]))
    for path in traffic_names(root):
        colour = path.rsplit("_", 1)[1]
        if colour not in TRAFFIC_COLOURS:
            sys.exit(f"{path}: no traffic colour named {colour}")
        paint(os.path.join(root, path + ".png"), hex_rgb(TRAFFIC_COLOURS[colour]))
    lamp(os.path.join(root, "Traffic", "Sprites", "Lamp.png"))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    build(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets"))
