"""The program in headless Chromium: the page loads and shows the name list
as the desktop draws it; a student added by mouse and keyboard plays Odd 'n
Even by mouse; the students' file outlives a reload; a second tab is
refused; printing says it is not there."""
import os
import subprocess
import time

import pytest

import browser
import number_match as nm

WORK = os.path.join(browser.ROOT, "build-web", "test-browser")


@pytest.fixture(scope="module")
def page():
    os.makedirs(WORK, exist_ok=True)
    bridge = browser.Bridge()
    yield browser.PageProgram(bridge, WORK, "page")
    bridge.close()


def name_list(p):
    """Waits for the name list; its list box's rectangle from the trace."""
    deadline = time.time() + 60
    while time.time() < deadline:
        items = [line.split() for line in p.trace() if " dialog-item 101 listbox " in line]
        if any(' dialog "NAME_DLOG" ' in line for line in p.trace()) and items:
            time.sleep(0.3)  # drawn once the dialog waits
            return tuple(int(v) for v in items[-1][4:8])
        time.sleep(0.05)
    raise AssertionError(f"no name list: {p.trace()[-5:]}")


def written_in(screen, rect):
    """Dark pixels inside rect (its frame left out): a listed name."""
    left, top, right, bottom = rect
    return sum(1 for y in range(top + 3, bottom - 3) for x in range(left + 3, right - 3)
               if sum(screen.pixel(x, y)) < 200)


def test_name_list_as_the_desktop_draws_it(page):
    started = time.time()
    page.bridge.start()
    listbox = name_list(page)
    print(f"\nname list {1000 * (time.time() - started):.0f} ms after navigation, "
          f"{page.bridge('stats')['bytes']} bytes")
    shot = page.look("name-list")
    page.keep("name-list")
    assert page.bridge("evaluate", expression="document.getElementById('screen').getBoundingClientRect().width") == 640
    native = os.path.join(WORK, "native-name-list.ppm")
    script = os.path.join(WORK, "native.script")
    with open(script, "w") as f:
        f.write(f"wait 2000\nshot {native}\nclose\n")
    subprocess.run([browser.NATIVE, "--headless", "--script", script, "--windows-dir", os.path.join(WORK, "native"),
                    "--data-dir", browser.DATA], stdout=subprocess.DEVNULL, timeout=60)
    with open(native, "rb") as f, open(shot.path, "rb") as g:
        assert f.read() == g.read(), f"the page's name list differs from the desktop's ({shot.path})"
    page.empty_list = written_in(shot, listbox)  # the focus frame of an empty list


def test_a_student_added_plays_odd_and_even_by_mouse(page):
    page.press_in_dialog("NAME_DLOG", 102)  # New Name
    page.wait(500)
    page.send("type Olive")
    page.key("TAB")
    page.send("type Even")
    page.key("RETURN")
    page.wait(500)
    page.press_in_dialog("NAME_DLOG", 1)  # OK
    nm.open_activity(page, 3)
    for k in range(9):
        board, cards, number, odd, even = nm.odd_even_problem(page)
        if k == 0:
            page.keep("game")
        nm.answer(page, board, cards, odd if number % 2 else even)
        if k < 8:
            nm.click_icon_until(page, "Next", lambda s: not nm.icon_active(s, "Next"))
    nm.leave_by_menu(page, "score-box")
    page.students_file()
    assert nm.scores(WORK, 0, 3) == (9, 9), f"score {nm.scores(WORK, 0, 3)}"


def test_the_students_file_outlives_a_reload(page):
    page.bridge("reload")
    page.bridge("waitFor", expression=browser.STARTED)
    page.bridge("clickElement", selector="#start")
    listbox = name_list(page)
    listed = written_in(page.look("reloaded"), listbox)
    assert listed > page.empty_list + 50, f"the student is not listed after the reload ({listed} dark pixels)"
    data = page.students_file()
    assert data and b"Olive" in data[:64], "the record holds no name"
    assert (data[64 + 4], data[64 + 5]) == (9, 9), f"bytes 68/69 of the record: {data[68]}/{data[69]}"
    page.press_in_dialog("NAME_DLOG", 1)  # on as the student listed


def test_a_second_tab_is_refused_and_changes_nothing(page):
    before = page.students_file()
    page.bridge("newTab", query="?trace")
    page.bridge("waitFor", expression=browser.STARTED)
    page.bridge("clickElement", selector="#start")
    second = browser.PageProgram(page.bridge, WORK, "second")
    deadline = time.time() + 30
    while not any("already running" in line for line in second.trace()):
        assert time.time() < deadline, f"the second tab was not refused: {second.trace()[-5:]}"
        time.sleep(0.1)
    second.keep("second-tab")
    second.key("RETURN")
    page.bridge("waitFor", expression="!document.getElementById('ended').hidden")
    page.bridge("useTab", index=0)
    assert page.students_file() == before, "the second tab changed the students' file"


def test_printing_says_it_is_not_in_the_browser(page):
    page.move((70, 72))
    page.until(lambda s: len(s.plates()) == 6, "the main menu")
    page.choose_plate(4)  # worksheets
    page.move((70, 72))
    page.until(lambda s: len(s.plates()) == 5, "the worksheet menu")
    page.choose_plate(3)
    page.move((70, 72))
    page.until(lambda s: len(s.plates()) == 5, "the ranges")
    page.choose_plate(2)
    deadline = time.time() + 30
    while not any(' dialog "PRINTDLG" ' in line for line in page.trace()):
        assert time.time() < deadline, "no print dialog"
        time.sleep(0.1)
    page.press_in_dialog("PRINTDLG", 1)
    deadline = time.time() + 30
    while not any("Printing is not available in the browser." in line for line in page.trace()):
        assert time.time() < deadline, f"no message: {page.trace()[-5:]}"
        time.sleep(0.1)
    page.keep("print-message")
