#!/usr/bin/env python3
"""Screenshots of an X display as PNG, with the standard library only: `xwd -root` output (24 or
32 bits a pixel, true colour) turned into RGB rows.
    python3 tools/desktop/xshot.py :57 out.png"""

import struct
import subprocess
import sys
import zlib


def grab(display, step=1):
    """The root window as (width, height, rows of (r, g, b) tuples); with a step above 1 only
    every step-th pixel of every step-th row, for quick looks."""
    raw = subprocess.run(["xwd", "-root", "-silent", "-display", display], check=True,
                         stdout=subprocess.PIPE).stdout
    header = struct.unpack(">25I", raw[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    red_mask, green_mask, blue_mask, ncolors = header[14], header[15], header[16], header[19]
    if bits_per_pixel not in (24, 32):
        raise SystemExit("xshot: expected 24 or 32 bits a pixel, got %d" % bits_per_pixel)
    data = raw[header_size + ncolors * 12:]
    order = "little" if byte_order == 0 else "big"

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    size = bits_per_pixel // 8
    rows = []
    for y in range(0, height, step):
        line = data[y * bytes_per_line:y * bytes_per_line + width * size]
        values = [int.from_bytes(line[i:i + size], order) for i in range(0, width * size, size * step)]
        rows.append([(channel(v, red_mask), channel(v, green_mask), channel(v, blue_mask)) for v in values])
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    w, h, px = grab(sys.argv[1])
    write_png(sys.argv[2], w, h, px)
