#!/usr/bin/env python3
"""Compares the grey page images old-N.pgm and new-N.pgm of a folder (pdftoppm -gray).

Prints how many pages are identical and the largest difference of the others; exits 1 when a
page differs by more than antialiasing does: a pixel off by more than a third of the scale, or
the pages' sizes differ. The summaries' print time is drawn near the top right of each page, so
with "summary" or "category" as second argument that line's band is left out.
"""
import os
import sys

# Antialiasing moves an edge pixel's grey a little; a missing or moved glyph or rule turns pixels
# from white to black or back.
MOST_GREY = 255 // 3


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    # Header: P5, width, height, maxval, one whitespace, then the pixels.
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:]


def main():
    folder = sys.argv[1]
    stamped = len(sys.argv) > 2 and sys.argv[2] in ("summary", "category")
    pages = sorted(n for n in os.listdir(folder) if n.startswith("old-"))
    same = 0
    worst_pixels = 0
    worst_grey = 0
    failed = []
    for name in pages:
        w1, h1, a = read_pgm(os.path.join(folder, name))
        w2, h2, b = read_pgm(os.path.join(folder, "new-" + name[4:]))
        if (w1, h1) != (w2, h2):
            failed.append(f"{name[4:-4]}: {w1}x{h1} against {w2}x{h2}")
            continue
        if a == b:
            same += 1
            continue
        # The print time's band: from 0.2 to 0.7 inch down the page, whatever the resolution.
        skip = range(int(h1 * 0.2 / 11), int(h1 * 0.75 / 8)) if stamped else range(0)
        pixels = 0
        grey = 0
        for row in range(h1):
            if row in skip:
                continue
            ra = a[row * w1:(row + 1) * w1]
            rb = b[row * w1:(row + 1) * w1]
            if ra == rb:
                continue
            for x, y in zip(ra, rb):
                if x != y:
                    pixels += 1
                    grey = max(grey, abs(x - y))
        if pixels == 0:
            same += 1
            continue
        worst_pixels = max(worst_pixels, pixels)
        worst_grey = max(worst_grey, grey)
        if grey > MOST_GREY:
            failed.append(f"page {name[4:-4]}: {pixels} pixels differ, by up to {grey}")
    verdict = f"{same} of {len(pages)} page images identical"
    if worst_pixels:
        verdict += f", the others within {worst_grey}/255 on at most {worst_pixels} pixels"
    if failed:
        print(verdict + "; DIFFERENT: " + "; ".join(failed[:5]))
        return 1
    print(verdict)
    return 0


if __name__ == "__main__":
    sys.exit(main())
