#!/usr/bin/env python3
"""Exits 0 when two screenshots (binary PPM) differ in at most N pixels (the
third argument, 0 unless given), else prints how many differ and where."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from plates import read_ppm  # noqa: E402


def main():
    width, _, a = read_ppm(sys.argv[1])
    _, _, b = read_ppm(sys.argv[2])
    allowed = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    differ = [(i // 3 % width, i // 3 // width) for i in range(0, min(len(a), len(b)), 3) if a[i:i + 3] != b[i:i + 3]]
    if len(a) != len(b) or len(differ) > allowed:
        xs, ys = [p[0] for p in differ] or [0], [p[1] for p in differ] or [0]
        print(f"{len(differ)} pixels differ, within {min(xs)} {min(ys)} {max(xs) + 1} {max(ys) + 1}")
        sys.exit(1)


if __name__ == "__main__":
    main()
