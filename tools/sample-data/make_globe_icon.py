#!/usr/bin/env python3
"""Draws the sample's globe icon (data/SharedScreenShots/globeIcon.png): a shaded sphere with its
latitude and longitude lines, 128 x 128 RGBA, written with the standard library only."""
import math
import struct
import sys
import zlib

SIZE = 128


def pixel(x, y):
    cx = cy = (SIZE - 1) / 2
    r = SIZE * 0.46
    dx, dy = (x - cx) / r, (cy - y) / r
    d2 = dx * dx + dy * dy
    if d2 > 1.0:
        return (0, 0, 0, 0)
    dz = math.sqrt(1.0 - d2)
    # Light from the upper left.
    light = max(0.0, -0.45 * dx + 0.55 * dy + 0.70 * dz)
    lat = math.degrees(math.asin(dy))
    lon = math.degrees(math.atan2(dx, dz))
    on_line = min(abs(lat) % 30, 30 - abs(lat) % 30) < 1.2 or min(abs(lon) % 30, 30 - abs(lon) % 30) < 1.2
    base = (235, 245, 255) if on_line else (30, 110, 200)
    shade = 0.35 + 0.65 * light
    edge = 1.0 if d2 < 0.96 else max(0.0, (1.0 - d2) / 0.04)
    return tuple(int(min(255, c * shade)) for c in base) + (int(255 * edge),)


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "data/SharedScreenShots/globeIcon.png"
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open(out, "wb") as f:
        f.write(png(SIZE, SIZE, rows))
