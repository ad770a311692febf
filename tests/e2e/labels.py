#!/usr/bin/env python3
"""Tells the colour of each plate's label on a screenshot (binary PPM): reads
plates as plates.py prints them ("cx cy left top right bottom") on standard
input and prints, for each, the darkest colour inside the plate's outline and
bevel: "black" (0, 0, 0), "grey" (156, 156, 156) or the colour itself.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from plates import read_ppm  # noqa: E402

NAMES = {(0, 0, 0): "black", (156, 156, 156): "grey"}


def main():
    width, _, rgb = read_ppm(sys.argv[1])
    for line in sys.stdin:
        if not line.strip():
            continue
        left, top, right, bottom = (int(v) for v in line.split()[2:6])
        darkest = None
        for y in range(top + 3, bottom - 3):
            for x in range(left + 3, right - 3):
                i = 3 * (y * width + x)
                colour = tuple(rgb[i:i + 3])
                if darkest is None or sum(colour) < sum(darkest):
                    darkest = colour
        print(NAMES.get(darkest, " ".join(str(c) for c in darkest or ())))


if __name__ == "__main__":
    main()
