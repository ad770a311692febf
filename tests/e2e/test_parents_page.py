"""The Parent's Page with the shipped text, paged by mouse to its end and
back: Back and More are the plates under the sheet, each label's colour read
from the screen; the Menu icon leaves. Then a data folder without the text,
where the item leaves the main menu as it was."""
import os
import shutil

LABELS = {(0, 0, 0): "black", (156, 156, 156): "grey"}
PARENTS_PAGE = 5  # the main menu's plate
# A page drawn again over its own body differs from its first showing only
# where a glyph's smoothed edge reaches left of the erased body and is
# blended twice: a few pixels.
SAME_PAGE_PIXELS = 16


def label(screen, plate):
    """The darkest colour inside a plate's outline and bevel."""
    left, top, right, bottom = plate[2:6]
    darkest = min((screen.pixel(x, y) for y in range(top + 3, bottom - 3) for x in range(left + 3, right - 3)),
                  key=sum)
    return LABELS.get(darkest, str(darkest))


def differing(a, b):
    return sum(1 for i in range(0, len(a.rgb), 3) if a.rgb[i:i + 3] != b.rgb[i:i + 3])


class Page:
    def __init__(self, p, what):
        p.move(p.neutral_point())
        self.screen = p.look(what)
        plates = self.screen.plates()
        assert len(plates) == 2, f"{what}: {len(plates)} plates ({self.screen.path})"
        self.back, self.more = sorted(plates, key=lambda pl: pl[0])
        self.labels = (label(self.screen, self.back), label(self.screen, self.more))
        self.menu = self.screen.icon("Menu")
        assert self.menu and self.menu.active, f"{what}: no Menu icon ({self.screen.path})"
        self.what = what

    def expect(self, back, more):
        assert self.labels == (back, more), f"{self.what}: Back {self.labels[0]}, More {self.labels[1]}, " \
                                            f"expected {back} and {more} ({self.screen.path})"


def main_menu(p, what):
    p.move(p.neutral_point())
    return p.until(lambda s: len(s.plates()) == 6, f"the main menu {what}")


def test_paged_to_the_end_and_back(program):
    with program("parents") as p:
        p.start_as_guest()
        main_menu(p, "before")
        p.choose_plate(PARENTS_PAGE)
        pages = [Page(p, "page-1")]
        pages[0].expect("grey", "black")
        p.keep("page-1")
        while pages[-1].labels[1] == "black":
            assert len(pages) < 40, "the text does not end"
            p.click(pages[-1].more[:2])
            page = Page(p, f"page-{len(pages) + 1}")
            assert differing(page.screen, pages[-1].screen) > SAME_PAGE_PIXELS, f"{page.what} is the page before"
            pages.append(page)
            if len(pages) == 3:
                p.keep("page-3")
        last = len(pages)
        pages[-1].expect("black", "grey")
        for page in pages[1:-1]:
            page.expect("black", "black")

        p.click(pages[-1].more[:2])
        again = Page(p, "last-after-more")
        assert differing(again.screen, pages[-1].screen) == 0, "More on the last page changed the screen"

        current = again
        for k in range(last - 1, 0, -1):
            p.click(current.back[:2])
            current = Page(p, f"back-to-{k}")
            current.expect("grey" if k == 1 else "black", "black")
            n = differing(current.screen, pages[k - 1].screen)
            assert n <= SAME_PAGE_PIXELS, f"Back to page {k}: {n} pixels differ from its first showing"
        p.click(current.back[:2])
        still = Page(p, "back-on-1")
        assert differing(still.screen, current.screen) == 0, "Back on the first page changed the screen"

        p.click(still.menu.centre)
        main_menu(p, "after the page")
        p.close()
    assert p.status == 0, f"exit code {p.status}"
    assert any(line.endswith("open NbkPak\\PARENTS.TXT") for line in p.trace()), "the text was not read"
    assert any("live dcs 0 objects 0" in line for line in p.trace()), "the program left objects behind"


def test_without_the_text_the_item_leaves_the_menu_as_it_was(program, data_dir, work_dir):
    bare = os.path.join(work_dir, "data")
    shutil.rmtree(bare, ignore_errors=True)
    try:
        shutil.copytree(data_dir, bare, copy_function=os.link)  # links: the folder is large
    except OSError:
        shutil.rmtree(bare, ignore_errors=True)
        shutil.copytree(data_dir, bare)
    os.remove(os.path.join(bare, "NbkPak", "PARENTS.TXT"))
    with program("missing", data=bare) as p:
        p.start_as_guest()
        before = main_menu(p, "before")
        p.choose_plate(PARENTS_PAGE)
        after = main_menu(p, "after")
        assert differing(before, after) == 0, f"without the text the main menu changed ({after.path})"
        p.close()
    assert p.status == 0, f"exit code {p.status}"
