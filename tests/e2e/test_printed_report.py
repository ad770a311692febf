"""The progress report printed by mouse to the PDF file: nothing on it is
bold (every font of the PDF is of normal weight), and its rows stand where
the report's layout puts them with the printer's default font."""
import os
import re
import shutil
import subprocess
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402

NUMBROOK = os.environ.get("NUMBROOK", "")
DATA = os.environ.get("NUMBROOK_DATA", "")
WORK = os.environ.get("NUMBROOK_WORK", "")
pytestmark = pytest.mark.skipif(not NUMBROOK, reason="run by ctest, which names the program")

PROGRESS_REPORT = 2  # the main menu's plate
IDOK = 1
DPI = 300
MARGIN_PT = 18  # the quarter inch of the PDF file's paper


@pytest.fixture(scope="module")
def report():
    shutil.rmtree(WORK, ignore_errors=True)
    with game.Program(NUMBROOK, DATA, WORK, "report") as p:
        p.start_as_guest()
        p.choose_plate(PROGRESS_REPORT)
        p.choose_plate(1)  # its Print plate
        p.press_in_dialog("PRINTDLG", IDOK)
        p.wait(500)
        p.close()
    assert p.status == 0
    printed = os.listdir(os.path.join(WORK, "printed"))
    assert printed == ["Worksheet.pdf"], printed
    return os.path.join(WORK, "printed", "Worksheet.pdf")


def test_every_font_of_the_report_is_of_normal_weight(report):
    fonts = subprocess.run(["pdffonts", report], capture_output=True, text=True, check=True).stdout
    names = [line.split()[0] for line in fonts.splitlines()[2:]]
    assert names, fonts
    assert not [n for n in names if re.search("bold|black|heavy|semi|demi", n, re.I)], fonts


def test_the_rows_stand_where_the_layout_puts_them(report):
    """The row tops of the report in printer pixels: the title 10 screen
    pixels down, the column headings two lines and two rules' gaps below it,
    then the module headings and the activities a line apart, with the
    default font's 50 pixels a line."""
    bbox = subprocess.run(["pdftotext", "-bbox", report, "-"], capture_output=True, text=True, check=True).stdout
    tops = sorted({round(float(y), 1) for y in re.findall(r'<word xMin="[\d.]+" yMin="([\d.]+)"', bbox)})
    h, gap = 50, 3 * DPI // 96
    title = 10 * DPI // 96
    headings = title + 2 * h + 2 * gap
    rows = [title, headings] + [headings + k * h for k in (2, 4, 5, 6, 7, 9, 11, 12, 13, 14)]
    # a word's box starts a little below its cell's top
    expected = [MARGIN_PT + y * 72 / DPI for y in rows]
    assert len(tops) == len(expected), tops
    assert all(abs(t - e - (tops[0] - expected[0])) < 0.05 for t, e in zip(tops, expected)), (tops, expected)
    assert abs(tops[0] - expected[0]) < 0.5, tops[0]
