#!/usr/bin/env python3
"""Writes the three bitmaps of the XP-style installation menu.

    make_bitmaps.py OUTPUT_FOLDER

The build runs this and compiles the files into Pelmora's resources, so the
pictures are made from the rules below and nobody edits a binary by hand.
Each file is a bottom-up Windows bitmap of 8 bits per pixel, RLE8-compressed,
with a full 256-entry colour table: the colours a picture uses come first,
in the order they first appear, and the unused entries are black.

Only the standard library is used.
"""

import os
import struct
import sys

# The gradient line under the header: from START at the left edge the colour
# rises evenly to PEAK at column PEAK_COLUMN, falls evenly back to START at
# column END_COLUMN and keeps START to the right end. Each channel is
# interpolated on its own and rounded to the nearest integer, halves up.
GRADIENT_WIDTH = 595
GRADIENT_HEIGHT = 4
START = (99, 134, 219)
PEAK = (213, 222, 244)
PEAK_COLUMN = 178
END_COLUMN = 370

HEADER_BLUE = (0, 48, 158)  # behind the header text
FORM_BLUE = (90, 126, 220)  # the dialog's and every panel's surface


def between(a, b, num, den):
    """a + (b - a) * num / den, rounded to the nearest integer, halves up."""
    return a + (2 * (b - a) * num + den) // (2 * den)


def gradient_colour(x):
    if x <= PEAK_COLUMN:
        return tuple(between(s, p, x, PEAK_COLUMN) for s, p in zip(START, PEAK))
    if x < END_COLUMN:
        return tuple(between(p, s, x - PEAK_COLUMN, END_COLUMN - PEAK_COLUMN) for s, p in zip(START, PEAK))
    return START


# File name, width, height, colour of pixel (x, y) with y = 0 the top row.
BITMAPS = [
    ("GradientLine.bmp", GRADIENT_WIDTH, GRADIENT_HEIGHT, lambda x, y: gradient_colour(x)),
    ("XPTop.bmp", 32, 32, lambda x, y: HEADER_BLUE),
    ("XPBackground.bmp", 32, 32, lambda x, y: FORM_BLUE),
]

BI_RLE8 = 1
# A run counts its pixels in one byte. So does a literal stretch, but Wine's
# decoder drops a whole bitmap that holds a stretch of 255 (an odd count
# whose padding takes it to 256), so stretches stop at 254.
MAX_RUN = 255
MAX_LITERAL = 254


def run_length(row, i):
    n = 1
    while i + n < len(row) and n < MAX_RUN and row[i + n] == row[i]:
        n += 1
    return n


def rle8_row(row):
    """Runs of three or more equal pixels as (count, index); everything else
    as literal stretches (0, count, indexes..., padded to an even length).
    A literal must hold at least three pixels (counts 0 to 2 are escapes),
    so shorter leftovers go out as runs of one or two."""
    out = bytearray()
    i = 0
    while i < len(row):
        run = run_length(row, i)
        if run >= 3:
            out += bytes((run, row[i]))
            i += run
            continue
        j = i
        while j < len(row) and j - i < MAX_LITERAL and run_length(row, j) < 3:
            j += 1
        stretch = row[i:j]
        if len(stretch) >= 3:
            out += bytes((0, len(stretch))) + bytes(stretch)
            if len(stretch) % 2:
                out.append(0)
        else:
            k = 0
            while k < len(stretch):
                n = run_length(stretch, k)
                out += bytes((n, stretch[k]))
                k += n
        i = j
    return out


def encode(width, height, colour_at):
    palette = []
    index_of = {}
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            colour = colour_at(x, y)
            if colour not in index_of:
                index_of[colour] = len(palette)
                palette.append(colour)
            row.append(index_of[colour])
        rows.append(row)
    if len(palette) > 256:
        raise ValueError("%d colours do not fit a 256-entry colour table" % len(palette))

    data = bytearray()
    bottom_up = list(reversed(rows))
    for n, row in enumerate(bottom_up):
        data += rle8_row(row)
        # End of line after every row but the last, end of bitmap after it.
        data += b"\x00\x01" if n == len(bottom_up) - 1 else b"\x00\x00"

    table = bytearray()
    for r, g, b in palette + [(0, 0, 0)] * (256 - len(palette)):
        table += bytes((b, g, r, 0))

    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, BI_RLE8, len(data), 0, 0, 256, 0)
    offset = 14 + len(info) + len(table)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return file_header + info + bytes(table) + bytes(data)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_bitmaps.py OUTPUT_FOLDER\n")
        return 2
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, width, height, colour_at in BITMAPS:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(encode(width, height, colour_at))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
