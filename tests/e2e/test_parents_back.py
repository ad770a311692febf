"""The Parent's Page paged by mouse with More to its last page, then with Back
to its first: every page shown again is, byte for byte, the screen of its
first showing. With the shipped text, and with a text whose paragraphs start
and end with glyphs that reach past the body's margins."""
import os
import shutil
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402

NUMBROOK = os.environ.get("NUMBROOK", "")
DATA = os.environ.get("NUMBROOK_DATA", "")
WORK = os.environ.get("NUMBROOK_WORK", "")
pytestmark = pytest.mark.skipif(not NUMBROOK, reason="run by ctest, which names the program")

NEUTRAL = (70, 72)  # a corner of the page, away from every plate
PARENTS_PAGE = 5  # the main menu's plate

# Each page clears its body; "j", "f", "y" and "W" reach left of their place
# or right of their advance, at the start and at the end of the lines.
WIDE_GLYPHS = """Wide glyphs at the margins (this line is not shown)
#jjj Heading one
*jWy subheading
jjjjjj jjjjjj jjjjjj jjjjjj jjjjjj jjjjjj jjjjjj jjjjjj jjjjjj jjjjjj jjjjjj jjjjjj
jump, yes: ffff ffff ffff ffff ffff ffff ffff ffff ffff ffff ffff ffff ffff ffff ffff ffff
>jolly indented, with a long line that wraps at the right margin of the sheet, ffffff
@
#jjj Heading one
*Yes, another subheading
Wjjjjj WWWWW WWWWW WWWWW WWWWW WWWWW WWWWW WWWWW WWWWW WWWWW WWWWW WWWWW WWWWW
-j centred j
f
@
#Other heading, jjj
*jjj
yyyyyy yyyyyy yyyyyy yyyyyy yyyyyy yyyyyy yyyyyy yyyyyy yyyyyy yyyyyy yyyyyy yyyyyy
$
"""


def data_with_text(name, text):
    """A data folder of links to the built one, with its own parents' text."""
    folder = os.path.join(WORK, name + "-data")
    shutil.rmtree(folder, ignore_errors=True)
    try:
        shutil.copytree(DATA, folder, copy_function=os.link)
    except OSError:
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(DATA, folder)
    path = os.path.join(folder, "NbkPak", "PARENTS.TXT")
    os.remove(path)
    with open(path, "w", newline="\r\n") as f:
        f.write(text)
    return folder


def page(p, what):
    """The screen with the pointer away from the plates; Back and More."""
    p.move(NEUTRAL)
    screen = p.until(lambda s: len(s.plates()) == 2 and s.icon("Menu"), what)
    back, more = sorted(screen.plates(), key=lambda plate: plate[0])
    return screen, back[:2], more[:2]


@pytest.mark.parametrize("text", ["shipped", "wide-glyphs"])
def test_a_page_shown_again_is_its_first_showing(text):
    data = DATA if text == "shipped" else data_with_text(text, WIDE_GLYPHS)
    with game.Program(NUMBROOK, data, WORK, text) as p:
        p.start_as_guest()
        p.choose_plate(PARENTS_PAGE)
        shown = [page(p, "page 1")]
        p.keep("page-1")
        while True:
            p.click(shown[-1][2])
            screen, back, more = page(p, f"page {len(shown) + 1}")
            if screen.rgb == shown[-1][0].rgb:
                break  # More on the last page changes nothing
            shown.append((screen, back, more))
            assert len(shown) < 40, "the text does not end"
        assert len(shown) >= 3, f"{len(shown)} pages"
        for k in range(len(shown) - 2, -1, -1):
            p.click(shown[k + 1][1])
            again = page(p, f"back to page {k + 1}")[0]
            differing = sum(1 for i in range(0, len(again.rgb), 3) if again.rgb[i:i + 3] != shown[k][0].rgb[i:i + 3])
            assert differing == 0, f"Back to page {k + 1}: {differing} pixels differ ({again.path})"
        p.keep("back-on-1")
        p.click(shown[0][0].icon("Menu").centre)
        p.move(NEUTRAL)
        p.until(lambda s: len(s.plates()) == 6, "the main menu")
        p.close()
    assert p.status == 0
