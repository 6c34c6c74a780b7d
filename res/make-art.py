#!/usr/bin/env python3
"""Draws the program's pictures and writes them next to this script.

  icon_1.png        ICON_1: a sheet of semi-log graph paper, 32 x 32, 16 colours
  rulivane.svg      the same icon as a scalable drawing
  grids.png         bitmap 1501: four grid samples, 64 x 64, 16 colours

Only the Python standard library is used. Run it again after a change and
commit the pictures with it:  python3 res/make-art.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The 16 colours of the standard VGA palette, in their usual order.
VGA = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(8, 16)
# The icon needs no purple: that entry stands for "transparent" (the icon's mask).
TRANSPARENT = PURPLE


def hexcolour(index):
    return "#%02x%02x%02x" % VGA[index]


# ------------------------------------------------------------------ PNG files

def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, colour_type, bit_depth, rows, palette=None, alpha=None):
    raw = b"".join(b"\x00" + row for row in rows)
    data = b"\x89PNG\r\n\x1a\n"
    data += png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0))
    if palette is not None:
        data += png_chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if alpha is not None:
        data += png_chunk(b"tRNS", bytes(alpha))
    data += png_chunk(b"IDAT", zlib.compress(raw, 9))
    data += png_chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def write_indexed(path, pixels, transparent=None):
    """pixels: rows of palette indices (0..15); written as a 4-bit PNG."""
    rows = []
    for line in pixels:
        packed = bytearray()
        for i in range(0, len(line), 2):
            packed.append((line[i] << 4) | (line[i + 1] if i + 1 < len(line) else 0))
        rows.append(bytes(packed))
    alpha = None
    if transparent is not None:
        alpha = [255] * 16
        alpha[transparent] = 0
    write_png(path, len(pixels[0]), len(pixels), 3, 4, rows, VGA, alpha)


# ------------------------------------------------------------------ a 16-colour canvas

class Canvas:
    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.px = [[fill] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = colour

    def rect(self, x, y, w, h, colour):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.set(i, j, colour)

    def polygon(self, points, colour):
        """Fills the pixels whose centres lie inside the polygon."""
        for j in range(self.height):
            for i in range(self.width):
                if inside(points, i + 0.5, j + 0.5):
                    self.px[j][i] = colour

    def line(self, x0, y0, x1, y1, colour):
        """Bresenham's line, both ends included."""
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def circle(self, cx, cy, r, colour):
        """Midpoint circle of radius r around the pixel (cx, cy)."""
        x, y, d = r, 0, 1 - r
        while x >= y:
            for px, py in ((x, y), (y, x), (-y, x), (-x, y), (-x, -y), (-y, -x), (y, -x), (x, -y)):
                self.set(cx + px, cy + py, colour)
            y += 1
            if d < 0:
                d += 2 * y + 1
            else:
                x -= 1
                d += 2 * (y - x) + 1


def inside(points, x, y):
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        (xi, yi), (xj, yj) = points[i], points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def log_positions(start, length, decades):
    """Pixel positions of the lines 1..10 of each decade over length pixels,
    as (position, is_major). Where lines crowd, a minor line closer than two
    pixels to the line before it, or to a major line after it, is left out."""
    per = length / decades
    wanted = []
    for d in range(decades):
        for k in range(1, 10):
            wanted.append((start + math.floor(d * per + per * math.log10(k) + 0.5), k == 1))
    wanted.append((start + length, True))
    out = []
    for pos, major in wanted:
        if out and pos - out[-1][0] < 2:
            if not major:
                continue
            if not out[-1][1]:
                out.pop()
        out.append((pos, major))
    return out


# ------------------------------------------------------------------ ICON_1
#
# A sheet of semi-log paper with a folded corner and a shadow: linear rows,
# one logarithmic decade across. The same shapes make the PNG and the SVG.

SHEET = (5, 2, 21, 27)  # x, y, width, height in pixels, the outline included
FOLD = 6                # size of the folded top-right corner


ICON_MINOR, ICON_MAJOR = CYAN, BLUE


def icon_grid(x0, x1, y0, y1):
    """The rulings of the sheet as (kind, position, is_major): rows every 4
    pixels from the bottom, every other one major; one decade across."""
    out = []
    for row, yy in enumerate(range(y1, y0 - 1, -4)):
        out.append(("row", yy, row % 2 == 0))
    for xx, major in log_positions(x0, x1 - x0, 1):
        out.append(("column", xx, major))
    return out


def draw_icon():
    x, y, w, h = SHEET
    r, b = x + w, y + h  # right and bottom edges, exclusive
    c = Canvas(32, 32, TRANSPARENT)
    # shadow, two pixels down and right
    c.rect(r, y + FOLD + 2, 2, h - FOLD, GREY)
    c.rect(x + 2, b, w, 2, GREY)
    # the sheet without its folded corner, outlined in black
    c.polygon([(x, y), (r - FOLD, y), (r, y + FOLD), (r, b), (x, b)], BLACK)
    c.polygon([(x + 1, y + 1), (r - FOLD - 0.5, y + 1), (r - 1, y + FOLD + 0.5), (r - 1, b - 1),
               (x + 1, b - 1)], WHITE)
    # rulings: rows, then columns; a minor column gives way to a major row
    x0, x1, y0, y1 = x + 2, r - 3, y + 2, b - 3
    grid = icon_grid(x0, x1, y0, y1)
    for kind, pos, major in grid:
        if kind == "row":
            for xx in range(x0, x1 + 1):
                if c.px[pos][xx] in (WHITE, ICON_MINOR):
                    c.px[pos][xx] = ICON_MAJOR if major else ICON_MINOR
    for kind, pos, major in grid:
        if kind == "column":
            for yy in range(y0, y1 + 1):
                if c.px[yy][pos] in ((WHITE, ICON_MINOR, ICON_MAJOR) if major else (WHITE,)):
                    c.px[yy][pos] = ICON_MAJOR if major else ICON_MINOR
    # the corner turned down over the sheet, edged in black
    c.polygon([(r - FOLD, y), (r - FOLD, y + FOLD), (r, y + FOLD)], SILVER)
    c.rect(r - FOLD, y, 1, FOLD, GREY)
    c.rect(r - FOLD, y + FOLD - 1, FOLD, 1, GREY)
    c.line(r - FOLD, y, r - 1, y + FOLD - 1, BLACK)
    return c


def icon_svg():
    """The icon as vectors: the same sheet, fold, shadow and rulings, with
    one-pixel lines on the pixel centres of the 32 x 32 picture."""
    x, y, w, h = SHEET
    r, b = x + w, y + h
    x0, x1, y0, y1 = x + 2, r - 3, y + 2, b - 3
    sheet = "M%g %gH%gL%g %gV%gH%gZ" % (x + .5, y + .5, r - FOLD + .5, r - .5, y + FOLD - .5,
                                         b - .5, x + .5)
    rulings = {False: "", True: ""}
    for kind, pos, major in icon_grid(x0, x1, y0, y1):
        if kind == "row":
            rulings[major] += "M%g %gH%g" % (x0, pos + .5, x1 + 1)
        else:
            rulings[major] += "M%g %gV%g" % (pos + .5, y0, y1 + 1)
    out = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">',
        "  <title>Rulivane</title>",
        '  <defs><clipPath id="sheet"><path d="%s"/></clipPath></defs>' % sheet,
        '  <path d="M%g %gH%gV%gH%gV%gH%gZ" fill="%s"/>' % (
            r, y + FOLD + 2, r + 2, b + 2, x + 2, b, r, hexcolour(GREY)),
        '  <path d="%s" fill="%s"/>' % (sheet, hexcolour(WHITE)),
        '  <g clip-path="url(#sheet)" fill="none">',
        '    <path d="%s" stroke="%s" stroke-width="0.7"/>' % (rulings[False], hexcolour(ICON_MINOR)),
        '    <path d="%s" stroke="%s" stroke-width="0.9"/>' % (rulings[True], hexcolour(ICON_MAJOR)),
        "  </g>",
        '  <path d="M%g %gV%gH%gZ" fill="%s"/>' % (
            r - FOLD + .5, y + .5, y + FOLD - .5, r - .5, hexcolour(SILVER)),
        '  <path d="M%g %gV%gH%g" fill="none" stroke="%s" stroke-width="0.8"/>' % (
            r - FOLD + .5, y + .5, y + FOLD - .5, r - .5, hexcolour(GREY)),
        '  <path d="%s" fill="none" stroke="%s" stroke-linejoin="round"/>' % (sheet, hexcolour(BLACK)),
        "</svg>",
    ]
    return "\n".join(out) + "\n"


# ------------------------------------------------------------------ bitmap 1501
#
# Four samples of 32 x 32 pixels: a square grid (white on black), a polar
# grid (black on blue), a semi-log grid (red on black) and a log-log grid
# (yellow on black). Each sample rules the square from LO to HI.

LO, HI = 3, 28


def draw_grids():
    c = Canvas(64, 64, BLACK)

    # top left: square grid, white on black
    for k in range(LO, HI + 1, 5):
        for t in range(LO, HI + 1):
            c.set(k, t, WHITE)
            c.set(t, k, WHITE)

    # top right: polar grid, black on blue: three circles, twelve radials
    ox = 32
    c.rect(ox + 1, 1, 30, 30, BLUE)
    cx, cy = ox + 15, 15
    for angle in range(0, 360, 45):
        a = math.radians(angle)
        c.line(cx, cy, cx + round(13 * math.cos(a)), cy - round(13 * math.sin(a)), BLACK)
    for radius in (4, 8, 13):
        c.circle(cx, cy, radius, BLACK)

    # bottom left: semi-log, red: linear rows, two decades across
    oy = 32
    for k in range(LO, HI + 1, 5):
        for t in range(LO, HI + 1):
            c.set(t, oy + k, RED)
    for xx, _ in log_positions(LO, HI - LO, 2):
        for t in range(LO, HI + 1):
            c.set(xx, oy + t, RED)

    # bottom right: log-log, yellow: two decades each way, rising upward
    ox, oy = 32, 32
    for pos, _ in log_positions(LO, HI - LO, 2):
        for t in range(LO, HI + 1):
            c.set(ox + pos, oy + t, YELLOW)
            c.set(ox + t, oy + HI + LO - pos, YELLOW)
    return c


def main():
    icon = draw_icon()
    write_indexed(os.path.join(HERE, "icon_1.png"), icon.px, transparent=TRANSPARENT)
    with open(os.path.join(HERE, "rulivane.svg"), "w") as f:
        f.write(icon_svg())
    write_indexed(os.path.join(HERE, "grids.png"), draw_grids().px)


if __name__ == "__main__":
    main()
