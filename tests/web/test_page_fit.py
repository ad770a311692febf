"""The page's canvas fills the viewport at the device's pixel ratio: at the
sizes classroom screens have, with 1 and 2 device pixels a CSS pixel, the
main menu shows in the largest rectangle of its shape, centred, sharp
(scaled back it is the native program's screen within the desktop's
measure), with no scroll bars; ?scale=whole keeps whole factors; a resize
fits the picture again; a click where the page shows a plate chooses it."""
import os
import subprocess
import time

import numpy
import pytest

import browser
import test_sdl_fitted
import xscreen

WORK = os.path.join(browser.ROOT, "build-web", "test-page-fit")

# viewport (CSS pixels), query, the picture's rectangle in device pixels, by ratio
CASES = [
    ((1366, 768), "", {1: (171, 0, 1195, 768), 2: (342, 0, 2390, 1536)}),
    ((1280, 800), "", {1: (106, 0, 1173, 800), 2: (213, 0, 2346, 1600)}),
    ((1920, 1080), "", {1: (240, 0, 1680, 1080), 2: (480, 0, 3360, 2160)}),
    ((2560, 1440), "", {1: (320, 0, 2240, 1440), 2: (640, 0, 4480, 2880)}),
    ((1366, 768), "&scale=whole", {1: (363, 144, 1003, 624), 2: (406, 48, 2326, 1488)}),
]


@pytest.fixture(scope="module")
def screen():
    """The main menu as the native headless program draws it."""
    os.makedirs(WORK, exist_ok=True)
    script, shot = os.path.join(WORK, "menu.txt"), os.path.join(WORK, "menu.ppm")
    with open(script, "w") as f:
        f.write(f"wait 2500\nkey ESCAPE\nwait 1500\nshot {shot}\nclose\n")
    subprocess.run([browser.NATIVE, "--headless", "--script", script, "--no-sound", "--windows-dir",
                    os.path.join(WORK, "native"), "--data-dir", browser.DATA], check=True, capture_output=True,
                   timeout=60)
    return xscreen.read_ppm(shot).astype(float)


@pytest.fixture(scope="module", params=[1, 2], ids=["ratio-1", "ratio-2"])
def bridge(request):
    b = browser.Bridge(ratio=request.param)
    b.ratio = request.param
    yield b
    b.close()


def main_menu(bridge, size, query, name):
    """Opens the page at size, on as the guest; a page screenshot of the main menu."""
    bridge("viewport", width=size[0], height=size[1])
    bridge.start("?trace" + query)
    bridge("waitFor", expression="(Module.FS.readFile('/trace.txt', {encoding: 'utf8'}) || '')"
                                 ".indexOf('dialog \"NAME_DLOG\"') >= 0")
    time.sleep(0.3)
    bridge("key", name="ESCAPE")
    bridge("wait", ms=1500)
    path = os.path.join(WORK, f"{name}.png")
    bridge("pageShot", file=path)
    return xscreen.read_png(path)


@pytest.mark.parametrize("size,query,pictures", CASES, ids=[f"{c[0][0]}x{c[0][1]}{c[1]}" for c in CASES])
def test_the_canvas_fills_the_page_sharply(bridge, screen, size, query, pictures):
    name = f"{size[0]}x{size[1]}-ratio-{bridge.ratio}{query.replace('&', '-').replace('=', '-')}"
    shot = main_menu(bridge, size, query, name)
    assert shot.shape[:2] == (size[1] * bridge.ratio, size[0] * bridge.ratio), f"the page shot is {shot.shape}"
    assert bridge("evaluate", expression="document.documentElement.scrollWidth <= innerWidth && "
                                         "document.documentElement.scrollHeight <= innerHeight"), "scroll bars"
    picture = pictures[bridge.ratio]
    got = xscreen.measured(shot)
    assert all(abs(g - p) <= 1 for g, p in zip(got, picture)), f"the picture is at {got}, expected {picture}"
    left, top, right, bottom = picture
    inside = shot[top:bottom, left:right].astype(float)
    if "whole" in query:
        k = (right - left) // 640
        assert numpy.array_equal(inside[::k, ::k], screen), "whole pixels are not the screen's"
        return
    difference = numpy.abs(test_sdl_fitted.round_trip(inside) - screen).mean(axis=(0, 1))
    sharpest = numpy.abs(test_sdl_fitted.round_trip(test_sdl_fitted.nearest(screen, *inside.shape[:2])) - screen)
    assert (difference <= test_sdl_fitted.ROUND_TRIP * sharpest.mean(axis=(0, 1))).all(), \
        f"averaged back, the picture is {difference} from the screen"
    assert not test_sdl_fitted.copies_or_blends(inside, screen), "blurred columns"


def test_a_resize_refits_and_a_click_on_a_plate_chooses_it(bridge):
    shot = main_menu(bridge, (1366, 768), "", f"before-resize-ratio-{bridge.ratio}")
    bridge("viewport", width=900, height=700)
    bridge("wait", ms=500)
    path = os.path.join(WORK, f"resized-ratio-{bridge.ratio}.png")
    bridge("pageShot", file=path)
    shot = xscreen.read_png(path)
    r = bridge.ratio
    want = (0, 12 * r, 900 * r, 687 * r) if r == 1 else (0, 25, 1800, 1375)
    got = xscreen.measured(shot)
    assert all(abs(g - p) <= 1 for g, p in zip(got, want)), f"after the resize the picture is at {got}, not {want}"
    # the plates as the page shows them, read back to the screen; the first clicked where it shows
    left, top, right, bottom = xscreen.fitted(shot.shape[1], shot.shape[0])
    unscale = xscreen.Unscaler(right - left, bottom - top)
    screen = unscale(shot[top:bottom, left:right])
    plates = xscreen.find_plates(screen)
    assert len(plates) == 6, f"the main menu shows {len(plates)} plates"
    x, y = plates[0][:2]
    bridge("click", x=x, y=y)
    bridge("wait", ms=1500)
    bridge("pageShot", file=path)
    after = xscreen.find_plates(unscale(xscreen.read_png(path)[top:bottom, left:right]))
    assert after and after != plates, "the click on Classroom chose nothing"
