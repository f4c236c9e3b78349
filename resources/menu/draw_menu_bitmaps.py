#!/usr/bin/python3
"""Draws the more-actions menu's pictures and masks as 16 x 16 Windows bitmaps
beside this script; the build copies them beside the add-in.

Run it again after changing a picture: /usr/bin/python3 resources/menu/draw_menu_bitmaps.py
Only the standard library is used. In a mask, black marks the picture's own
pixels and white the transparent ones.
"""
import os
import struct

SIZE = 16
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
GREEN = (33, 115, 70)
BLUE = (41, 98, 255)
NAVY = (26, 35, 126)
YELLOW = (255, 214, 0)
ORANGE = (239, 108, 0)


def write_bmp(path, pixels):
    """pixels[y][x] = (r, g, b), top row first; written bottom-up, 24 bits."""
    row_bytes = (SIZE * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (row_bytes - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def blank():
    return [[None] * SIZE for _ in range(SIZE)]


def sheet(p, colour):
    """A small worksheet page with grid lines."""
    for y in range(2, 14):
        for x in range(2, 12):
            edge = x in (2, 11) or y in (2, 13)
            p[y][x] = colour if edge else (GREY if (y % 3 == 1 or x == 6) else WHITE)


def eye(p, colour):
    for x in range(6, 16):
        d = abs(x - 11)
        for y in (9 - (4 - d // 2), 9 + (4 - d // 2)):
            if 0 <= y < SIZE:
                p[y][x] = colour
    for y in range(8, 11):
        for x in range(10, 13):
            p[y][x] = colour


def lock(p, colour, open_shackle):
    for y in range(9, 15):
        for x in range(8, 15):
            p[y][x] = YELLOW if 9 < y < 14 and 8 < x < 14 else colour
    top = 5
    for y in range(top, 9):
        p[y][9] = colour
        if not open_shackle or y > 7:
            p[y][13] = colour
    for x in range(9, 14):
        p[top][x] = colour


def plus(p, colour):
    for i in range(8, 16):
        p[11][i] = colour
        p[i - 4][12] = colour


def picture(kind):
    p = blank()
    if kind == "show":
        sheet(p, GREEN)
        eye(p, BLUE)
    elif kind == "hidden":
        sheet(p, GREY)
    elif kind == "veryHidden":
        sheet(p, GREY)
        for i in range(3, 15):
            p[i][i] = ORANGE
    elif kind == "protect":
        sheet(p, GREEN)
        lock(p, NAVY, False)
    elif kind == "unprotect":
        sheet(p, GREEN)
        lock(p, NAVY, True)
    elif kind == "insertSheets":
        sheet(p, GREEN)
        plus(p, ORANGE)
    return p


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for kind in ("show", "hidden", "veryHidden", "protect", "unprotect", "insertSheets"):
        p = picture(kind)
        write_bmp(os.path.join(here, kind + ".bmp"),
                  [[c if c else WHITE for c in row] for row in p])
        write_bmp(os.path.join(here, kind + "Mask.bmp"),
                  [[BLACK if c else WHITE for c in row] for row in p])


if __name__ == "__main__":
    main()
