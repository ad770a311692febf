"""The program in headless Chromium: the page loads and shows the name list
as the desktop draws it; a student added by mouse and keyboard plays Odd 'n
Even by mouse; the students' file outlives a reload, and so does the
history of the game, charted by Progress Over Time; a second tab is
refused; a worksheet printed to the PDF file arrives as a download."""
import os
import re
import subprocess
import time

import pytest

import browser
import number_match as nm
from test_class_report import PROGRESS_OVER_TIME, choose_teacher_item
from test_history import read_charts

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
    nm.play_odd_even_right(page, "game")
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


def test_the_game_is_charted_after_the_reload(page):
    page.move((70, 72))
    menu = page.until(lambda s: len(s.plates()) == 6, "the main menu")
    choose_teacher_item(page, PROGRESS_OVER_TIME)
    page.wait(500)
    page.press_in_dialog("CHILD_DLOG", 1)  # OK: the only child of the class, listed first
    page.move((70, 72))
    chart = page.until(lambda s: s.icon("Menu") is not None and len(s.plates()) == 1, "the chart")
    page.keep("chart")
    assert list(read_charts(chart).values()) == [[100.0]], f"the chart of Odd 'n Even ({chart.path})"
    history = page.bridge.read("/students/rexodata/history.db")
    assert history and history.startswith(b"SQLite format 3\0"), "no history in the page's storage"
    page.click(chart.icon("Menu").centre)
    page.move((70, 72))
    assert page.until(lambda s: len(s.plates()) == 6, "the main menu again").rgb == menu.rgb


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


def problems(text):
    """The problems of a worksheet's page as pdftotext -layout gives them: a
    row of first factors over a row of "x" and second factors, and under it
    (on the answer sheet) the products; (a, b, [product]) for each."""
    lines = text.splitlines()
    found = []
    for i, line in enumerate(lines[1:-1], 1):
        seconds = re.findall(r"x +(\d+)", line)
        if not seconds or not re.fullmatch(r"[ x\d]+", line):
            continue
        firsts, under = lines[i - 1].split(), lines[i + 1].split()
        products = under if len(under) == len(seconds) else [None] * len(seconds)
        found += [(int(a), int(b), [int(c)] if c else []) for a, b, c in zip(firsts, seconds, products)]
    return found


def test_a_worksheet_printed_to_the_pdf_file_arrives_as_a_download(page):
    page.move((70, 72))
    page.until(lambda s: len(s.plates()) == 6, "the main menu")
    page.choose_plate(4)  # worksheets
    page.move((70, 72))
    page.until(lambda s: len(s.plates()) == 5, "the worksheet menu")
    page.choose_plate(3)
    page.move((70, 72))
    page.until(lambda s: len(s.plates()) == 5, "the ranges")
    page.choose_plate(2)  # Factors 3-7
    deadline = time.time() + 30
    while not any(' dialog "PRINTDLG" ' in line for line in page.trace()):
        assert time.time() < deadline, "no print dialog"
        time.sleep(0.1)
    page.keep("print-dialog")
    page.bridge("expectDownload")
    page.press_in_dialog("PRINTDLG", 1)
    pdf = os.path.join(WORK, "downloaded.pdf")
    assert page.bridge("download", file=pdf) == "Worksheet.pdf"
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    assert re.search(r"^Title: +Worksheet$", info, re.M) and re.search(r"^Pages: +2$", info, re.M), info
    if page.bridge("evaluate", expression="navigator.language") == "en-US":
        assert re.search(r"^Page size: .*\(letter\)$", info, re.M), "an American browser prints on A4"
    sheet, answers = (subprocess.run(["pdftotext", "-layout", "-f", str(n), "-l", str(n), pdf, "-"],
                                     capture_output=True, text=True, check=True).stdout for n in (1, 2))
    assert "Worksheet for: Multiplication Facts with Factors 3 - 7" in sheet, sheet
    assert "Answer sheet for: Multiplication Facts with Factors 3 - 7" in answers, answers
    asked, answered = problems(sheet), problems(answers)
    assert asked and all(3 <= a <= 7 and 3 <= b <= 7 for a, b, _ in asked), sheet
    assert [(a, b) for a, b, _ in answered] == [(a, b) for a, b, _ in asked], "the answer sheet has other problems"
    assert all(c == [a * b] for a, b, c in answered), answers
    page.keep("printed")
