"""The page in a second engine, Debian's Firefox ESR (puppeteer-core over
WebDriver BiDi): it loads, its cover is clicked away, the name list is the
desktop's, a name added by mouse and keyboard is still listed after a reload."""
import os

import pytest

import browser
from test_browser import name_list, written_in

WORK = os.path.join(browser.ROOT, "build-web", "test-firefox")


@pytest.fixture(scope="module")
def page():
    os.makedirs(WORK, exist_ok=True)
    bridge = browser.Bridge(driver="firefox.js")
    yield browser.PageProgram(bridge, WORK, "firefox")
    bridge.close()


def test_a_name_added_in_firefox_outlives_a_reload(page):
    page.bridge.start()
    listbox = name_list(page)
    shot = page.look("name-list")
    page.keep("name-list")
    with open(shot.path, "rb") as f:
        assert browser.desktop_name_list(WORK) == f.read(), f"Firefox's name list differs from the desktop's ({shot.path})"
    empty = written_in(shot, listbox)

    page.add_student("Olive", "Even")
    page.press_in_dialog("NAME_DLOG", 1)  # OK: the file is written
    page.wait(1000)
    assert b"Olive" in (page.students_file() or b""), "the name was not kept"

    page.bridge("reload")
    page.bridge("waitFor", expression=browser.STARTED)
    page.bridge("clickElement", selector="#start")
    listbox = name_list(page)
    listed = written_in(page.look("reloaded"), listbox)
    page.keep("reloaded")
    assert listed > empty + 50, f"the name is not listed after the reload ({listed} dark pixels)"
