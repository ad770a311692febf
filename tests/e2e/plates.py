#!/usr/bin/env python3
"""Finds the menu plates on a screenshot (binary PPM) of the 640 by 480 screen,
within the main window's client area (65, 68, 575, 450) unless another
"left top right bottom" follows the file name.

A plate is a light grey field (192, 192, 192) framed by a black outline with a
white bevel at its top and left. Prints one line per plate, top to bottom:
"cx cy left top right bottom" in screen coordinates, the centre first.
"""
import sys

GREY = (192, 192, 192)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
DARK_GREY = (128, 128, 128)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:]


def find_plates(width, height, rgb, area):
    """The plates within area, top to bottom: (cx, cy, left, top, right, bottom)."""

    def pixel(x, y):
        i = 3 * (y * width + x)
        return tuple(rgb[i:i + 3])

    def walk(x, y, dx, dy):
        """From a grey pixel of the field, across the grey, through the bevel to
        the first black pixel: its coordinate and whether white came before
        it; None when anything else is met first."""
        white = False
        while 0 <= x < width and 0 <= y < height and pixel(x, y) == GREY:
            x, y = x + dx, y + dy
        for _ in range(4):
            if not (0 <= x < width and 0 <= y < height):
                return None
            colour = pixel(x, y)
            if colour == BLACK:
                return (x if dx else y), white
            if colour not in (WHITE, DARK_GREY, GREY):
                return None
            white = white or colour == WHITE
            x, y = x + dx, y + dy
        return None

    seen = bytearray(width * height)
    plates = []
    for y in range(area[1], area[3]):
        for x in range(area[0], area[2]):
            if seen[y * width + x] or pixel(x, y) != GREY:
                continue
            # the grey field, four-connected
            left, top, right, bottom = x, y, x, y
            stack = [(x, y)]
            seen[y * width + x] = 1
            while stack:
                px, py = stack.pop()
                left, top = min(left, px), min(top, py)
                right, bottom = max(right, px), max(bottom, py)
                for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                    if area[0] <= nx < area[2] and area[1] <= ny < area[3] \
                            and not seen[ny * width + nx] \
                            and pixel(nx, ny) == GREY:
                        seen[ny * width + nx] = 1
                        stack.append((nx, ny))
            if not 20 <= right - left < 300 or not 10 <= bottom - top < 60:
                continue
            # walking out of the field: white bevel at the top and left, then
            # the black outline on every side within a few pixels
            cx, cy = (left + right) // 2, top + 2
            if pixel(cx, cy) != GREY:
                continue
            sides = (walk(cx, cy, -1, 0), walk(cx, cy, 1, 0),
                     walk(left + 2, cy, 0, -1), walk(left + 2, cy, 0, 1))
            if None in sides or not sides[0][1] or not sides[2][1]:
                continue
            (outer_left, _), (outer_right, _), (outer_top, _), (outer_bottom, _) = sides
            plates.append((outer_left, outer_top, outer_right + 1, outer_bottom + 1))
    return [((left + right) // 2, (top + bottom) // 2, left, top, right, bottom)
            for left, top, right, bottom in sorted(plates, key=lambda p: p[1])]


def main():
    width, height, rgb = read_ppm(sys.argv[1])
    area = [int(v) for v in sys.argv[2:6]] if len(sys.argv) >= 6 else [65, 68, 575, 450]
    for plate in find_plates(width, height, rgb, area):
        print(*plate)


if __name__ == "__main__":
    main()
