#!/usr/bin/env python3
"""Draws the library's two scroll-bar skins as small RGBA PNGs.

scroll_v.png: 12 x 72, three frames side by side (4 x 72 each):
    track, thumb under the pointer, thumb.
scroll_h.png: 22 x 20, four rows stacked (22 x 5 each):
    unused, thumb, thumb under the pointer, thumb while dragged.
"""
import os, struct, zlib, sys

def png(path, w, h, px):
    raw = b"".join(b"\0" + b"".join(bytes(px(x, y)) for x in range(w)) for y in range(h))
    def chunk(t, d):
        c = struct.pack(">I", len(d)) + t + d
        return c + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)

TRACK = (0x2A, 0x2E, 0x36, 0xFF)
THUMB = (0x6A, 0x74, 0x82, 0xFF)
HOVER = (0x8C, 0x98, 0xA8, 0xFF)
DRAG = (0x78, 0xA6, 0xD8, 0xFF)

def vertical(x, y):
    frame, fx = divmod(x, 4)
    colour = (TRACK, HOVER, THUMB)[frame]
    # soften the caps of the thumb frames
    if frame and (y < 2 or y > 69) and fx in (0, 3):
        return colour[:3] + (0x80,)
    return colour

def horizontal(x, y):
    row, fy = divmod(y, 5)
    if row == 0:
        return (0, 0, 0, 0)
    colour = (None, THUMB, HOVER, DRAG)[row]
    if (x < 2 or x > 19) and fy in (0, 4):
        return colour[:3] + (0x80,)
    return colour

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
png(os.path.join(out, "scroll_v.png"), 12, 72, vertical)
png(os.path.join(out, "scroll_h.png"), 22, 20, horizontal)
