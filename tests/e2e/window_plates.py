#!/usr/bin/env python3
"""Finds the menu plates on a screenshot (binary PPM) of the real window of
any size, the screen fitted in it: prints "cx cy" of each plate, top to
bottom, in the window's own coordinates."""
import sys

import xscreen


def main():
    shot = xscreen.read_ppm(sys.argv[1])
    left, top, right, bottom = xscreen.fitted(shot.shape[1], shot.shape[0])
    screen = xscreen.Unscaler(right - left, bottom - top)(shot[top:bottom, left:right])
    for cx, cy, *_ in xscreen.find_plates(screen):
        print(left + int((cx + 0.5) * (right - left) / xscreen.W), top + int((cy + 0.5) * (bottom - top) / xscreen.H))


if __name__ == "__main__":
    main()
