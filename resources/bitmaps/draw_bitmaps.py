#!/usr/bin/python3
"""Draws the pane's bitmap resources as <id>.png beside this script.

Run it again after changing a picture: /usr/bin/python3 resources/bitmaps/draw_bitmaps.py
Only the standard library is used (PNG through zlib). Every picture is drawn
at the size the pane copies it at; white is the transparent colour wherever
the pane draws with one.
"""
import math
import os
import struct
import zlib

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
LIGHT = (220, 220, 220)
GREEN = (33, 115, 70)
LIGHT_GREEN = (200, 230, 201)
BLUE = (41, 98, 255)
LIGHT_BLUE = (187, 222, 251)
NAVY = (26, 35, 126)
YELLOW = (255, 214, 0)
PALE_YELLOW = (255, 249, 196)
ORANGE = (239, 108, 0)
RED = (211, 47, 47)
PURPLE = (123, 31, 162)
TEAL = (0, 137, 123)
BROWN = (141, 110, 99)

# A 3 x 5 pixel font for the letters some pictures carry.
GLYPHS = {
    "A": ["010", "101", "111", "101", "101"], "Z": ["111", "001", "010", "100", "111"],
    "F": ["111", "100", "110", "100", "100"], "X": ["101", "101", "010", "101", "101"],
    "I": ["111", "010", "010", "010", "111"], "T": ["111", "010", "010", "010", "010"],
    "S": ["011", "100", "010", "001", "110"], "D": ["110", "101", "101", "101", "110"],
    "i": ["010", "000", "010", "010", "010"], "x": ["000", "101", "010", "101", "000"],
    "+": ["000", "010", "111", "010", "000"], ".": ["000", "000", "000", "000", "010"],
    "V": ["101", "101", "101", "101", "010"], "L": ["100", "100", "100", "100", "111"],
    "t": ["010", "111", "010", "010", "011"], "1": ["010", "110", "010", "010", "111"],
    "8": ["111", "101", "111", "101", "111"], "2": ["110", "001", "010", "100", "111"],
}


class Picture:
    def __init__(self, width, height, background=WHITE):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]

    def set(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = color

    def fill(self, x0, y0, x1, y1, color):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, color)

    def frame(self, x0, y0, x1, y1, color):
        for x in range(x0, x1 + 1):
            self.set(x, y0, color)
            self.set(x, y1, color)
        for y in range(y0, y1 + 1):
            self.set(x0, y, color)
            self.set(x1, y, color)

    def line(self, x0, y0, x1, y1, color):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.set(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), color)

    def disc(self, cx, cy, r, color):
        for y in range(math.floor(cy - r), math.ceil(cy + r) + 1):
            for x in range(math.floor(cx - r), math.ceil(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, color)

    def ring(self, cx, cy, r, color):
        for y in range(math.floor(cy - r - 1), math.ceil(cy + r) + 2):
            for x in range(math.floor(cx - r - 1), math.ceil(cx + r) + 2):
                if abs(math.hypot(x - cx, y - cy) - r) < 0.6:
                    self.set(x, y, color)

    def polygon(self, points, color):
        ys = [p[1] for p in points]
        for y in range(math.floor(min(ys)), math.ceil(max(ys)) + 1):
            crossings = []
            for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
                if (ya <= y + 0.5 < yb) or (yb <= y + 0.5 < ya):
                    crossings.append(xa + (y + 0.5 - ya) * (xb - xa) / (yb - ya))
            crossings.sort()
            for a, b in zip(crossings[::2], crossings[1::2]):
                for x in range(math.ceil(a - 0.5), math.floor(b - 0.5) + 1):
                    self.set(x, y, color)

    def text(self, x, y, letters, color, scale=1):
        for letter in letters:
            for row, bits in enumerate(GLYPHS[letter]):
                for column, bit in enumerate(bits):
                    if bit == "1":
                        self.fill(x + column * scale, y + row * scale,
                                  x + column * scale + scale - 1, y + row * scale + scale - 1, color)
            x += 4 * scale

    def png(self):
        raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in self.pixels)
        chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# Pictures, each drawn on its own size.

def page(p, color=GREY, lines=True):
    w, h = p.width, p.height
    p.fill(2, 1, w - 3, h - 2, WHITE)
    p.frame(2, 1, w - 3, h - 2, color)
    if lines:
        for y in range(4, h - 3, 2):
            p.line(4, y, w - 5, y, LIGHT if y % 4 else GREY)


def workbook(p):
    w, h = p.width, p.height
    p.fill(1, 1, w - 2, h - 2, GREEN)
    p.fill(3, 3, w - 4, h - 4, WHITE)
    for x in range(3, w - 3, 3):
        p.line(x, 3, x, h - 4, LIGHT_GREEN)
    for y in range(3, h - 3, 3):
        p.line(3, y, w - 4, y, LIGHT_GREEN)
    p.text(w // 2 - 1, h // 2 - 2, "X", GREEN)


def worksheet(p):
    w, h = p.width, p.height
    p.fill(1, 1, w - 2, h - 2, WHITE)
    p.frame(1, 1, w - 2, h - 2, GREEN)
    for x in range(1, w - 1, 4):
        p.line(x, 1, x, h - 2, GREEN)
    for y in range(1, h - 1, 3):
        p.line(1, y, w - 2, y, GREEN)
    p.fill(2, 2, w - 3, 3, LIGHT_GREEN)


def chart(p):
    w, h = p.width, p.height
    p.frame(1, 1, w - 2, h - 2, GREY)
    bars = [(0.25, BLUE), (0.55, ORANGE), (0.4, GREEN), (0.8, RED)]
    step = (w - 4) // len(bars)
    for i, (height, color) in enumerate(bars):
        top = round(h - 3 - (h - 6) * height)
        p.fill(3 + i * step, top, 3 + i * step + step - 2, h - 3, color)


def comment(p):
    w, h = p.width, p.height
    p.fill(1, 1, w - 2, h - 5, PALE_YELLOW)
    p.frame(1, 1, w - 2, h - 5, ORANGE)
    p.polygon([(4, h - 5), (8, h - 5), (4, h - 1)], ORANGE)
    for y in range(4, h - 6, 2):
        p.line(3, y, w - 4, y, BROWN)


def hyperlink(p):
    w, h = p.width, p.height
    p.ring(w / 2 - 0.5, h / 2 - 0.5, min(w, h) / 2 - 1.5, BLUE)
    p.line(1, h // 2, w - 2, h // 2, BLUE)
    p.line(w // 2, 1, w // 2, h - 2, BLUE)
    p.ring(w / 2 - 0.5, h / 2 - 0.5, min(w, h) / 4, BLUE)


def table(p, header=NAVY):
    w, h = p.width, p.height
    p.fill(1, 2, w - 2, h - 3, WHITE)
    p.fill(1, 2, w - 2, 4, header)
    p.frame(1, 2, w - 2, h - 3, header)
    for y in range(7, h - 3, 3):
        p.line(1, y, w - 2, y, LIGHT_BLUE)
    p.line(w // 2, 2, w // 2, h - 3, header)


def shapes(p):
    w, h = p.width, p.height
    p.polygon([(1, h - 2), (w * 0.55, h - 2), (w * 0.3, 2)], ORANGE)
    p.disc(w * 0.68, h * 0.62, min(w, h) * 0.3, BLUE)


def name_tag(p):
    w, h = p.width, p.height
    p.polygon([(1, h / 2), (5, 2), (w - 2, 2), (w - 2, h - 3), (5, h - 3)], TEAL)
    p.disc(5, h / 2 - 0.5, 1, WHITE)


def formula(p):
    w, h = p.width, p.height
    p.text(2, h // 2 - 3, "F", PURPLE)
    p.text(7, h // 2 - 1, "x", PURPLE)
    p.line(1, h - 2, w - 2, h - 2, PURPLE)


def smart_tag(p):
    w, h = p.width, p.height
    p.disc(w / 2 - 0.5, h / 2 - 0.5, min(w, h) / 2 - 1, PURPLE)
    p.text(w // 2 - 2, h // 2 - 3, "i", WHITE)


def funnel(p):
    w, h = p.width, p.height
    p.polygon([(1, 2), (w - 2, 2), (w * 0.6, h * 0.5), (w * 0.6, h - 2), (w * 0.4, h - 3), (w * 0.4, h * 0.5)], BLUE)


def check(p):
    w, h = p.width, p.height
    for d in range(2):
        p.line(2, h // 2 + d, w // 2 - 1, h - 3 + d, GREEN)
        p.line(w // 2 - 1, h - 3 + d, w - 2, 2 + d, GREEN)


def colour_bars(p):
    w, h = p.width, p.height
    for i, (length, color) in enumerate([(0.9, RED), (0.6, ORANGE), (0.35, GREEN)]):
        y = 2 + i * (h - 4) // 3
        p.fill(1, y, round(1 + (w - 3) * length), y + (h - 4) // 3 - 2, color)


def pivot(p):
    w, h = p.width, p.height
    table(p, header=ORANGE)
    p.fill(1, 2, 4, h - 3, ORANGE)


def dot(p, color):
    w, h = p.width, p.height
    p.disc(w / 2 - 0.5, h / 2 - 0.5, min(w, h) / 4, color)


def star(p, color=YELLOW, outline=ORANGE):
    w, h = p.width, p.height
    cx, cy, r = w / 2 - 0.5, h / 2, min(w, h) / 2 - 0.5
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.45
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    p.polygon(points, outline)
    inner = [(cx + (x - cx) * 0.7, cy + (y - cy) * 0.7) for x, y in points]
    p.polygon(inner, color)


def clock(p, hand=NAVY, face=WHITE):
    w, h = p.width, p.height
    cx, cy, r = w / 2 - 0.5, h / 2 - 0.5, min(w, h) / 2 - 1
    p.disc(cx, cy, r, NAVY)
    p.disc(cx, cy, r - max(1, r / 6), face)
    p.line(round(cx), round(cy), round(cx), round(cy - r * 0.65), hand)
    p.line(round(cx), round(cy), round(cx + r * 0.5), round(cy), hand)


def house(p):
    w, h = p.width, p.height
    p.polygon([(w / 2 - 0.5, 1), (w - 1, h * 0.45), (0, h * 0.45)], RED)
    p.fill(round(w * 0.18), round(h * 0.45), round(w * 0.82), h - 2, BROWN)
    p.fill(round(w * 0.42), round(h * 0.65), round(w * 0.58), h - 2, PALE_YELLOW)


def sheets_stack(p):
    w, h = p.width, p.height
    for i in range(3):
        o = i * (w // 8)
        p.fill(o + 1, o + 1, o + w * 5 // 8, o + h * 5 // 8, WHITE)
        p.frame(o + 1, o + 1, o + w * 5 // 8, o + h * 5 // 8, GREEN)
        for y in range(o + 4, o + h * 5 // 8, 3):
            p.line(o + 2, y, o + w * 5 // 8 - 1, y, LIGHT_GREEN)


def folders(p):
    w, h = p.width, p.height
    for o, color in ((0, ORANGE), (5, YELLOW)):
        p.fill(o + 1, o + 3, o + w - 8, o + h - 8, color)
        p.fill(o + 1, o + 1, o + (w - 8) // 2, o + 3, color)
        p.frame(o + 1, o + 3, o + w - 8, o + h - 8, BROWN)


def favorite_page(p, hot=False):
    page(p, BLUE if hot else GREY, lines=False)
    p.text(p.width // 2 - 1, p.height // 2 - 2, "X", BLUE if hot else GREEN)


def history_entry(p, selected=False):
    clock(p, hand=RED if selected else NAVY, face=PALE_YELLOW if selected else WHITE)


def mark_eye(p, crossed=False):
    w, h = p.width, p.height
    p.polygon([(1, h / 2), (w / 2, h * 0.2), (w - 2, h / 2), (w / 2, h * 0.8)], GREY)
    p.disc(w / 2 - 0.5, h / 2 - 0.5, 2.5, BLACK)
    if crossed:
        p.line(1, h - 2, w - 2, 1, RED)
        p.line(1, h - 3, w - 2, 0, RED)


def lock(p):
    w, h = p.width, p.height
    p.ring(w / 2 - 0.5, h * 0.35, w * 0.25, GREY)
    p.fill(2, round(h * 0.45), w - 3, h - 2, ORANGE)
    p.fill(w // 2 - 1, round(h * 0.6), w // 2, round(h * 0.8), BROWN)


def insertion_marker(p):
    w, h = p.width, p.height
    p.polygon([(0, 0), (6, h / 2), (0, h - 1)], BLACK)
    p.fill(6, h // 2 - 1, w - 1, h // 2 + 1, BLACK)


def tooltip_background(p):
    w, h = p.width, p.height
    for y in range(h):
        shade = 255 - y * 24 // h
        p.line(0, y, w - 1, y, (255, 255, shade - 40))
    p.frame(0, 0, w - 1, h - 1, GREY)
    for corner in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        p.set(*corner, WHITE)


def option_page(p, fill, edge):
    w, h = p.width, p.height
    for y in range(h):
        t = y / (h - 1)
        p.line(0, y, w - 1, y, tuple(round(a + (b - a) * t) for a, b in zip(fill, WHITE)))
    p.frame(0, 0, w - 1, h - 1, edge)


def toolbar_extract(p):
    page(p)


def toolbar_report(p):
    chart(p)


def toolbar_add_favorite(p):
    star(p)
    p.fill(p.width - 6, p.height - 6, p.width - 2, p.height - 2, WHITE)
    p.text(p.width - 6, p.height - 7, "+", GREEN)


def toolbar_refresh(p):
    w, h = p.width, p.height
    cx, cy, r = w / 2 - 0.5, h / 2 - 0.5, min(w, h) / 2 - 2
    for i in range(40):
        a = i / 40 * math.pi * 1.6
        p.set(round(cx + r * math.cos(a)), round(cy + r * math.sin(a)), GREEN)
        p.set(round(cx + (r - 1) * math.cos(a)), round(cy + (r - 1) * math.sin(a)), GREEN)
    p.polygon([(cx + r + 2, cy - 1), (cx + r - 3, cy - 1), (cx + r - 0.5, cy + 3)], GREEN)


def toolbar_index(p):
    page(p, NAVY)
    for y in range(4, p.height - 3, 3):
        p.set(4, y, NAVY)


def toolbar_sort(p):
    w, h = p.width, p.height
    p.text(1, 1, "A", NAVY)
    p.text(1, h - 6, "Z", NAVY)
    p.line(w - 4, 2, w - 4, h - 3, BLACK)
    p.polygon([(w - 7, h - 5), (w - 1, h - 5), (w - 4, h - 1)], BLACK)


def toolbar_more(p):
    w, h = p.width, p.height
    for x in (3, 7, 11):
        p.fill(x - 1, h // 2 - 1, x, h // 2, BLACK)


def toolbar_new_group(p):
    folders(p)


def toolbar_favorites_dialog(p):
    w, h = p.width, p.height
    p.fill(1, 4, w - 2, h - 3, YELLOW)
    p.frame(1, 4, w - 2, h - 3, BROWN)
    p.fill(1, 2, w // 2, 4, YELLOW)


def toolbar_remove(p):
    w, h = p.width, p.height
    for d in range(2):
        p.line(2 + d, 3, w - 3 + d - 1, h - 4, RED)
        p.line(w - 3 + d - 1, 3, 2 + d, h - 4, RED)


def toolbar_history_complete(p):
    clock(p)


def toolbar_history_complete_on(p):
    clock(p, hand=RED, face=LIGHT_GREEN)


def dialog_icon(p):
    w, h = p.width, p.height
    p.disc(w / 2 - 0.5, h / 2 - 0.5, w / 2 - 1, NAVY)
    p.text(w // 2 - 6, h // 2 - 5, "V", WHITE, scale=2)


def shortcut_keys(p):
    w, h = p.width, p.height
    for i, label in enumerate(("A", "S", "D")):
        x = 4 + i * 30
        p.fill(x, 4, x + 24, h - 5, LIGHT)
        p.frame(x, 4, x + 24, h - 5, GREY)
        p.text(x + 7, h // 2 - 5, label, BLACK, scale=2)


def about_picture(p):
    dialog_icon(p)


# id: (width, height, drawing)
PICTURES = {
    # Toolbar buttons, 14 x 16.
    24417: (14, 16, toolbar_extract), 24418: (14, 16, toolbar_report), 24413: (14, 16, toolbar_add_favorite),
    24406: (14, 16, toolbar_refresh), 24419: (14, 16, toolbar_index), 24412: (14, 16, toolbar_sort),
    24428: (14, 16, toolbar_more), 24420: (14, 16, toolbar_new_group), 24408: (14, 16, toolbar_favorites_dialog),
    24409: (14, 16, toolbar_remove), 24421: (14, 16, toolbar_history_complete),
    24422: (14, 16, toolbar_history_complete_on),
    # Home tree images, 16 x 15 (24383 is also the history entry, 15 x 16).
    24383: (16, 16, workbook), 24293: (16, 15, comment), 24296: (16, 15, hyperlink), 24297: (16, 15, table),
    24299: (16, 15, shapes), 24393: (16, 15, name_tag), 24392: (16, 15, formula), 24387: (16, 15, smart_tag),
    24391: (16, 15, funnel), 24394: (16, 15, check), 24388: (16, 15, colour_bars), 24381: (16, 15, pivot),
    24389: (16, 15, chart), 24390: (16, 15, worksheet), 24305: (15, 15, lambda p: dot(p, ORANGE)),
    24277: (15, 16, star), 24318: (16, 15, clock),
    # The custom drawing's pictures.
    24376: (25, 11, insertion_marker), 24306: (24, 24, star), 24307: (32, 32, clock), 24384: (32, 32, sheets_stack),
    24400: (32, 32, star), 24310: (29, 22, folders), 24308: (13, 14, favorite_page),
    24313: (13, 14, lambda p: favorite_page(p, hot=True)), 24316: (15, 15, lambda p: dot(p, GREY)),
    24382: (15, 16, lambda p: history_entry(p, selected=True)), 24344: (24, 23, house),
    24416: (15, 16, mark_eye), 24415: (15, 16, lambda p: mark_eye(p, crossed=True)), 24414: (15, 16, lock),
    24427: (186, 18, tooltip_background),
    # The options dialog's page list and pictures.
    24334: (103, 53, lambda p: option_page(p, LIGHT_BLUE, BLUE)),
    24335: (103, 53, lambda p: option_page(p, (255, 224, 178), ORANGE)),
    24339: (103, 53, lambda p: option_page(p, (238, 238, 238), GREY)),
    24357: (32, 32, dialog_icon), 24363: (96, 28, shortcut_keys), 24401: (48, 48, about_picture),
}


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for resource, (width, height, draw) in sorted(PICTURES.items()):
        picture = Picture(width, height)
        draw(picture)
        with open(os.path.join(folder, f"{resource}.png"), "wb") as out:
            out.write(picture.png())
    print(f"{len(PICTURES)} bitmaps written to {folder}")


if __name__ == "__main__":
    main()
