#!/usr/bin/env python3
"""Draws the demo medium's group icons: a disc (products), a page
(documents) and a gear (tools), each 32 x 32 pixels, as a 256-colour icon
for the XP-style menu on ordinary screens and a 16-colour one for screens
of fewer colours. Standard library only; run by the build:

    make_icons.py OUTPUT_FOLDER

writes Products.ico, Products16.ico, Documents.ico, Documents16.ico,
Tools.ico and Tools16.ico. The 16-colour icons take each pixel's nearest
colour of the standard 16-colour palette.
"""
import math
import os
import struct
import sys

SIZE = 32
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
       (0, 255, 255), (255, 255, 255)]


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def disc(x, y):
    """A compact disc lit from the top left."""
    dx, dy = x + 0.5 - 16, y + 0.5 - 16
    r = math.hypot(dx, dy)
    if r > 14.5:
        return None
    if r > 13.5:
        return (64, 64, 80)
    if r < 2.5:
        return None
    if r < 3.5:
        return (64, 64, 80)
    if r < 6:
        return (210, 214, 224)
    angle = math.atan2(dy, dx)
    shine = 0.5 + 0.5 * math.cos(2 * (angle + math.pi / 4))
    return mix((120, 160, 230), (235, 240, 250), shine)


def page(x, y):
    """A sheet of paper with a folded corner and lines of text."""
    left, right, top, bottom, fold = 7, 24, 3, 28, 6
    if not (left <= x <= right and top <= y <= bottom):
        if left + 2 <= x <= right + 2 and top + 2 <= y <= bottom + 2:
            return (90, 90, 110)  # shadow
        return None
    if x - (right - fold) > y - top:
        return None  # cut off by the fold
    if x == left or y == bottom or x == right or y == top or x - (right - fold) == y - top:
        return (40, 40, 60)
    if x > right - fold and y < top + fold:
        return (200, 200, 210)  # the back of the fold
    if y in (10, 14, 18, 22) and left + 3 <= x <= right - 3 - (4 if y == 22 else 0):
        return (40, 80, 200)
    return (255, 255, 255)


def gear(x, y):
    """A gear wheel with eight teeth."""
    dx, dy = x + 0.5 - 16, y + 0.5 - 16
    r = math.hypot(dx, dy)
    angle = math.atan2(dy, dx)
    tooth = math.cos(8 * angle) > 0.3
    outer = 14 if tooth else 11
    if r > outer or r < 4:
        return None
    if r > outer - 1 or r < 5:
        return (50, 50, 60)
    return mix((230, 230, 235), (110, 115, 130), (dx + dy + 22) / 44)


def icon_file(draw, bits):
    pixels = [[draw(x, y) for x in range(SIZE)] for y in range(SIZE)]
    if bits == 4:
        palette = VGA
    else:
        # Colour 0 is black: a transparent pixel (mask bit set) must have
        # colour black, or it would invert what lies beneath.
        palette = [(0, 0, 0)] + sorted({p for row in pixels for p in row if p is not None} - {(0, 0, 0)})
        palette += [(0, 0, 0)] * (256 - len(palette))

    def index(colour):
        if colour is None:
            return 0
        if bits == 8:
            return palette.index(colour, 1) if colour != (0, 0, 0) else 0
        return min(range(16), key=lambda i: sum((palette[i][c] - colour[c]) ** 2 for c in range(3)))

    rows = bytearray()
    for y in reversed(range(SIZE)):  # bottom-up
        values = [index(p) for p in pixels[y]]
        if bits == 8:
            rows += bytes(values)
        else:
            rows += bytes((values[i] << 4) | values[i + 1] for i in range(0, SIZE, 2))
    mask = bytearray()
    for y in reversed(range(SIZE)):
        bits_row = 0
        for x in range(SIZE):
            bits_row = (bits_row << 1) | (1 if pixels[y][x] is None else 0)
        mask += struct.pack('>I', bits_row)  # 32 pixels: exactly one padded row
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in palette)
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, bits, 0, len(rows) + len(mask), 0, 0, 0, 0)
    image = header + table + bytes(rows) + bytes(mask)
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 16 if bits == 4 else 0, 0, 1, bits, len(image), 6 + 16)
    return directory + entry + image


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, draw in (('Products', disc), ('Documents', page), ('Tools', gear)):
        for suffix, bits in (('', 8), ('16', 4)):
            with open(os.path.join(out, name + suffix + '.ico'), 'wb') as f:
                f.write(icon_file(draw, bits))


if __name__ == '__main__':
    main()
