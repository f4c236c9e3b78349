#!/usr/bin/python3
"""Draws the index sheet's pictures as small PNG files beside this script; the
build copies them beside the add-in, where the index sheet finds them.

Run it again after changing a picture: /usr/bin/python3 resources/menu/draw_index_pictures.py
Only the standard library is used. Pixels left as None are transparent.
"""
import os
import struct
import zlib

WHITE = (255, 255, 255)
GREY = (150, 150, 150)
DARK = (60, 60, 60)
GREEN = (33, 115, 70)
LIGHT_GREEN = (198, 224, 180)
BLUE = (41, 98, 255)
NAVY = (26, 35, 126)
YELLOW = (255, 214, 0)
ORANGE = (239, 108, 0)
RED = (198, 40, 40)


def write_png(path, pixels):
    """pixels[y][x] = (r, g, b) or None, top row first; written as 8-bit RGBA."""
    height, width = len(pixels), len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for p in row:
            raw += bytes(p + (255,)) if p else b"\0\0\0\0"

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def blank(width, height):
    return [[None] * width for _ in range(height)]


def rect(p, left, top, right, bottom, colour):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            p[y][x] = colour


def frame(p, left, top, right, bottom, colour):
    for x in range(left, right + 1):
        p[top][x] = p[bottom][x] = colour
    for y in range(top, bottom + 1):
        p[y][left] = p[y][right] = colour


def worksheet():
    """A page with a green header band and grid lines."""
    p = blank(16, 16)
    rect(p, 2, 1, 13, 14, WHITE)
    rect(p, 2, 1, 13, 3, GREEN)
    for y in (6, 9, 12):
        for x in range(3, 13):
            p[y][x] = GREY
    for y in range(4, 14):
        p[y][7] = GREY
    frame(p, 2, 1, 13, 14, DARK)
    return p


def chart():
    """A page with three bars."""
    p = blank(16, 16)
    rect(p, 2, 1, 13, 14, WHITE)
    frame(p, 2, 1, 13, 14, DARK)
    rect(p, 4, 8, 5, 12, BLUE)
    rect(p, 7, 4, 8, 12, ORANGE)
    rect(p, 10, 6, 11, 12, GREEN)
    for x in range(3, 13):
        p[13][x] = DARK
    return p


def eye(colour, closed=False):
    """An eye; closed, a lid line with lashes."""
    p = blank(16, 16)
    for x in range(1, 15):
        d = abs(x - 7.5)
        reach = int(4 - d * 0.55 + 0.5)
        if closed:
            p[8][x] = colour
            continue
        p[8 - reach][x] = colour
        p[8 + reach][x] = colour
    if closed:
        for x in (3, 6, 9, 12):
            p[9][x] = p[10][x] = colour
    else:
        rect(p, 6, 6, 9, 10, colour)
        p[7][7] = WHITE
    return p


def very_hidden():
    p = eye(NAVY, closed=True)
    for i in range(2, 14):
        p[i][i] = RED
        p[i][min(15, i + 1)] = RED
    return p


def padlock():
    p = blank(16, 16)
    frame(p, 5, 2, 10, 8, DARK)
    rect(p, 3, 7, 12, 14, YELLOW)
    frame(p, 3, 7, 12, 14, ORANGE)
    rect(p, 7, 9, 8, 12, DARK)
    return p


def header():
    """The title picture: a table of contents, an open book with lines."""
    p = blank(24, 20)
    rect(p, 1, 2, 22, 17, WHITE)
    frame(p, 1, 2, 22, 17, NAVY)
    for y in range(2, 18):
        p[y][11] = p[y][12] = NAVY
    for y in (5, 8, 11, 14):
        for x in range(3, 10):
            p[y][x] = GREEN
        for x in range(14, 21):
            p[y][x] = GREEN
    rect(p, 16, 0, 18, 6, RED)
    return p


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    pictures = {
        "indexHeader.png": header(),
        "indexWorksheet.png": worksheet(),
        "indexChart.png": chart(),
        "show.png": eye(GREEN),
        "hidden.png": eye(GREY, closed=True),
        "veryHidden.png": very_hidden(),
        "protect.png": padlock(),
    }
    for name, pixels in pictures.items():
        write_png(os.path.join(here, name), pixels)
