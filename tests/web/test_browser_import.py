"""Teacher > Import Class List in headless Chromium: the page's own file
picker hands the chosen class list to the program, which adds its children
and says so; a picker cancelled changes nothing."""
import os
import time

import pytest

import browser

WORK = os.path.join(browser.ROOT, "build-web", "test-browser-import")


@pytest.fixture(scope="module")
def page():
    os.makedirs(WORK, exist_ok=True)
    bridge = browser.Bridge()
    yield browser.PageProgram(bridge, WORK, "page")
    bridge.close()


def said(p):
    return [line.split(" ", 2)[2] for line in p.trace() if line.split(" ")[1:2] == ["messagebox"]]


def test_a_class_list_from_the_page_picker_is_imported_and_a_cancel_changes_nothing(page):
    listed = os.path.join(WORK, "class list.csv")
    with open(listed, "w", encoding="utf-8-sig") as f:
        f.write("First name,Last name\r\nZoë,Brontë\r\nBob,Stone\r\n")
    page.bridge.start()
    deadline = time.time() + 60
    while not any(' dialog "NAME_DLOG" ' in line for line in page.trace()):
        assert time.time() < deadline, "no name list"
        time.sleep(0.1)
    page.wait(300)
    page.key("ESCAPE")  # on as a guest
    page.move((70, 72))
    page.until(lambda s: len(s.plates()) == 6, "the main menu")
    before = page.students_file()

    page.bridge("answerNextFileChooser", file="")
    page.key("ALT+T")
    page.key("I")
    page.wait(500)
    assert said(page) == [] and page.students_file() == before, "a cancelled picker changed something"

    page.bridge("answerNextFileChooser", file=listed)
    page.key("ALT+T")
    page.key("I")
    deadline = time.time() + 30
    while not said(page):
        assert time.time() < deadline, f"no message: {page.trace()[-5:]}"
        time.sleep(0.1)
    page.keep("imported")
    page.key("RETURN")
    assert said(page) == ['"Import Class List" "Added 2 children."'], said(page)
    assert not any('dialog "OPENDLG"' in line for line in page.trace()), "the platform's dialog showed in a page"
    data = page.students_file()
    assert data[:3] == "Zoë".encode("cp1252") and data[192:195] == b"Bob", data[:400]
