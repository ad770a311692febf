"""The real window under Xvfb shows the screen fitted: full screen at the
sizes classroom screens have, and a window resized by hand, put the main
menu in the largest rectangle of the screen's shape, centred, black around;
--scale whole keeps whole factors. The picture is sharp: scaled back to
640 by 480 by area it is the screen itself within a small error, and each of
its rows and columns is a copy of one row or column of the screen or a blend
of two neighbours, never a wider blur."""
import os
import subprocess
import time

import numpy
import pytest

import xscreen

W, H = 640, 480
# The mean absolute difference per channel (of 255) between the screen and
# the picture averaged back to 640 by 480, at most this many times that of
# the sharpest picture there is, each device pixel a copy of the screen pixel
# under its middle (uneven blocks, no blend at all)
ROUND_TRIP = 1.5

# screen, options, a size the window is given by hand, the picture's
# rectangle (left, top, right, bottom) in the window
CASES = [
    pytest.param((1366, 768), ["--fullscreen"], None, (171, 0, 1195, 768), id="1366x768-full"),
    pytest.param((1280, 800), ["--fullscreen"], None, (106, 0, 1173, 800), id="1280x800-full"),
    pytest.param((1920, 1080), ["--fullscreen"], None, (240, 0, 1680, 1080), id="1920x1080-full"),
    pytest.param((2560, 1440), ["--fullscreen"], None, (320, 0, 2240, 1440), id="2560x1440-full"),
    pytest.param((1366, 768), [], (900, 700), (0, 12, 900, 687), id="900x700-window"),
    pytest.param((1366, 768), [], None, (0, 0, 971, 728), id="1366x768-window"),
    pytest.param((1366, 768), ["--fullscreen", "--scale", "whole"], None, (363, 144, 1003, 624),
                 id="1366x768-full-whole"),
]


@pytest.fixture(scope="module")
def screen(numbrook, data_dir, tmp_path_factory):
    """The main menu as the headless program draws it, 640 by 480."""
    folder = tmp_path_factory.mktemp("headless")
    script, shot = folder / "menu.txt", folder / "menu.ppm"
    script.write_text(f"wait 2500\nkey ESCAPE\nwait 1500\nshot {shot}\nclose\n")
    subprocess.run([numbrook, "--headless", "--script", str(script), "--no-sound", "--windows-dir", str(folder),
                    "--data-dir", data_dir], check=True, capture_output=True, timeout=60)
    return xscreen.read_ppm(str(shot)).astype(float)


def main_menu(window):
    """The window's pixels once the main menu stands still on it."""
    window.wait_trace('dialog "NAME_DLOG"')
    window.display.tool("xdotool", "key", "--window", window.id, "Escape")
    window.wait_trace('dialog-end "NAME_DLOG"')
    last = None
    for _ in range(40):
        time.sleep(0.25)
        now = window.shot()
        if last is not None and numpy.array_equal(now, last):
            return now
        last = now
    raise AssertionError("the window never stood still")


def area_average(picture, n, axis):
    """picture averaged to n pixels along axis, each the mean of the part of
    the picture it covers (fractions of pixels at its ends counted as such)."""
    size = picture.shape[axis]
    total = numpy.concatenate([numpy.zeros_like(numpy.take(picture, [0], axis=axis)),
                               numpy.cumsum(picture, axis=axis)], axis=axis)
    edges = numpy.arange(n + 1) * size / n
    whole = numpy.minimum(edges.astype(int), size - 1)
    part = (edges - whole).reshape([-1 if a == axis else 1 for a in range(picture.ndim)])
    # the sum up to each edge: whole pixels, and the share of the next
    at = numpy.take(total, whole, axis=axis) + part * numpy.take(picture, whole, axis=axis)
    return numpy.diff(at, axis=axis) * n / size


def round_trip(picture):
    """The picture averaged back to 640 by 480 by area."""
    return area_average(area_average(picture.astype(float), H, 0), W, 1)


def nearest(screen, height, width):
    """The screen copied to height by width, each pixel from the screen pixel under its middle."""
    rows = ((numpy.arange(height) * 2 + 1) * H) // (2 * height)
    columns = ((numpy.arange(width) * 2 + 1) * W) // (2 * width)
    return screen[rows][:, columns]


def copies_or_blends(picture, screen, tolerance=1.0):
    """The columns of picture that are neither a copy of a screen column nor a
    blend of two neighbours with one weight (within tolerance, for rounding),
    judged on the picture's rows that copy one screen row each."""
    size, n = picture.shape[1], screen.shape[1]
    pure = [y for y in range(picture.shape[0])
            if (y * screen.shape[0]) // picture.shape[0] == ((y + 1) * screen.shape[0] - 1) // picture.shape[0]]
    rows = screen[[(y * screen.shape[0]) // picture.shape[0] for y in pure]]
    out = picture[pure]
    bad = []
    for i in range(size):
        near = i * n // size
        made = False
        for j in range(max(0, near - 1), min(n - 2, near + 1) + 1):
            # v = w a + (1 - w) b: each pixel bounds w; some w in 0..1 must meet every bound
            a, b, v = rows[:, j], rows[:, j + 1], out[:, i]
            d = a - b
            flat = d == 0
            if (numpy.abs(v - b)[flat] > tolerance).any():
                continue
            d = numpy.where(flat, 1, d)
            ends = numpy.stack([(v - b - tolerance) / d, (v - b + tolerance) / d])
            low = max(0.0, float(numpy.where(flat, -1, ends.min(axis=0)).max()))
            high = min(1.0, float(numpy.where(flat, 2, ends.max(axis=0)).min()))
            made = made or low <= high
        if not made:
            bad.append(i)
    return bad


@pytest.mark.parametrize("size,args,resize,picture", CASES)
def test_the_picture_fills_the_screen_sharply(numbrook, data_dir, work_dir, screen, size, args, resize, picture):
    with xscreen.Display(*size, work_dir) as display, \
            xscreen.Window(display, numbrook, data_dir, "fitted", args) as window:
        if resize:
            window.wait_trace('dialog "NAME_DLOG"')
            display.tool("xdotool", "windowsize", window.id, *map(str, resize))
        shot = main_menu(window)
        x, y, width, height = window.geometry()
        if "--fullscreen" in args:
            assert (x, y, width, height) == (0, 0, *size), f"the full-screen window is {width}x{height} at {x},{y}"
        # looked at by a person: the screenshots stay in the test's folder
        xscreen.write_png(shot, os.path.join(work_dir, "window.png"))
        got = xscreen.measured(shot)
        assert all(abs(g - p) <= 1 for g, p in zip(got, picture)), f"the picture is at {got}, expected {picture}"
        left, top, right, bottom = picture
        inside = shot[top:bottom, left:right].astype(float)
        if "whole" in args:
            assert numpy.array_equal(inside[::(bottom - top) // H, ::(right - left) // W], screen), \
                "whole pixels are not the screen's"
            return
        difference = numpy.abs(round_trip(inside) - screen).mean(axis=(0, 1))
        sharpest = numpy.abs(round_trip(nearest(screen, *inside.shape[:2])) - screen).mean(axis=(0, 1))
        print(f"{size} {args} {resize}: averaged back, mean absolute difference {difference.round(2)} of 255;"
              f" copied without blending {sharpest.round(2)}")
        assert (difference <= ROUND_TRIP * sharpest).all(), \
            f"averaged back, the picture is {difference} from the screen, the sharpest {sharpest}"
        columns, rows = copies_or_blends(inside, screen), copies_or_blends(inside.transpose(1, 0, 2),
                                                                            screen.transpose(1, 0, 2))
        assert not columns and not rows, f"blurred columns {columns[:10]}, rows {rows[:10]}"
