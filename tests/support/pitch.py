#!/usr/bin/env python3
"""The pitch of a printed page's ruling, measured on its picture.

usage: pitch.py PAGE.pgm DPI across|down

PAGE.pgm is the page rasterised in grey (pdftoppm -gray). The ink is summed
along each column (across: the distance between columns of dots or
vertical rules) or each row (down); runs of columns or rows that hold ink
are the lines or dots, each found at its weighted centre. Prints the
distance between neighbouring centres in mm: the mean of those within 10 %
of the median (a margin line or a heavier rule elsewhere does not count),
and how many there were.
"""
import statistics
import sys


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P5" or int(fields[3]) != 255:
        sys.exit("pitch.py: not an 8-bit PGM picture")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:at + 1 + width * height]


def profile(width, height, pixels, across):
    if across:
        return [255 * height - sum(pixels[x::width]) for x in range(width)]
    return [255 * width - sum(pixels[y * width:(y + 1) * width]) for y in range(height)]


def centres(ink):
    top = max(ink)
    if top == 0:
        return []
    found, run = [], []
    for i, v in enumerate(ink + [0]):
        if v > top * 0.2:
            run.append(i)
        elif run:
            weight = sum(ink[j] for j in run)
            found.append(sum(j * ink[j] for j in run) / weight)
            run = []
    return found


def main():
    path, dpi, direction = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    width, height, pixels = read_pgm(path)
    at = centres(profile(width, height, pixels, direction == "across"))
    gaps = [b - a for a, b in zip(at, at[1:])]
    if len(gaps) < 3:
        sys.exit("pitch.py: fewer than four lines found")
    middle = statistics.median(gaps)
    kept = [g for g in gaps if abs(g - middle) <= 0.1 * middle]
    print("%.4f %d" % (statistics.mean(kept) * 25.4 / dpi, len(kept)))


main()
