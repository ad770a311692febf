"""Teacher > Class Report by mouse: the menu bar's fourth title and its first
item found on the screen, the table's cells read from the screen with the
font learnt from a class whose cells spell every digit, paged with More and
Back, left with the Menu icon to the screen it was opened over. Run by
ctest with NUMBROOK, NUMBROOK_DATA and NUMBROOK_WORK set."""
import csv
import os
import re
import shutil
import subprocess
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402
import number_match as nm  # noqa: E402
from test_class_exports import class_of, page_sizes, record  # noqa: E402

NUMBROOK = os.environ.get("NUMBROOK", "numbrook")
DATA = os.environ.get("NUMBROOK_DATA", ".")
WORK = os.environ.get("NUMBROOK_WORK", "/tmp/numbrook-class-report")
NEUTRAL = (70, 72)  # a corner of the page, away from every plate
LABELS = {(0, 0, 0): "black", (156, 156, 156): "grey"}
# a class whose cells show every digit and the stroke, then the dash of an activity never tried
SPELLING = [("Digits", "", [(0, 1), (2, 3), (4, 5), (6, 7), (8, 9), (10, 11), (12, 13), (14, 15)]),
            ("Dash", "", [(0, 0)] + [(1, 1)] * 7)]
NOT_TRIED = "–"
THREE = [("Zoë", "Brontë", [(9, 9), (1, 3), (0, 0), (4, 9), (12, 12), (5, 10), (7, 9), (0, 2)]),
         ('Ann, "Jo"', "", [(3, 4)] * 8),
         ("Ben", "Fox", [(0, 5), (2, 2), (8, 9), (0, 0), (6, 7), (1, 1), (11, 12), (3, 9)])]


def dark(pixel):
    return sum(pixel) < 240


def ink_runs(values):
    """(start, end) of each run of True in values."""
    runs, start = [], None
    for i, v in enumerate(values + [False]):
        if v and start is None:
            start = i
        elif not v and start is not None:
            runs.append((start, i))
            start = None
    return runs


def menu_bar(screen):
    """The first row band under the caption that is white across the frame."""
    top = next(y for y in range(screen.height) if all(screen.pixel(x, y) == (255, 255, 255)
                                                      for x in range(300, 600, 10)))
    bottom = next(y for y in range(top, screen.height) if screen.pixel(600, y) != (255, 255, 255))
    return top, bottom


def titles(screen):
    """The menu bar's titles as (left, right, top, bottom), left to right."""
    top, bottom = menu_bar(screen)
    # the frame's own border lies at the outer columns
    columns = [x not in (0, screen.width - 1) and any(dark(screen.pixel(x, y)) for y in range(top, bottom))
               for x in range(screen.width)]
    words, merged = ink_runs(columns), []
    for left, right in words:  # the letters of one title are a few pixels apart
        if merged and left - merged[-1][1] < 8:
            merged[-1] = (merged[-1][0], right)
        else:
            merged.append((left, right))
    return [(left, right, top, bottom) for left, right in merged]


# the Teacher menu's items, from the top
CLASS_REPORT, PROGRESS_OVER_TIME, PRINT_CLASS_REPORT, IMPORT_CLASS_LIST, EXPORT_SCORES = 1, 2, 3, 4, 5


def choose_teacher_item(p, item):
    """Opens the fourth menu of the menu bar by mouse and clicks its item-th row."""
    p.move(NEUTRAL)
    screen = p.look("before-teacher")
    bar = titles(screen)
    assert len(bar) == 4, f"{len(bar)} titles on the menu bar ({screen.path})"
    left, right, top, bottom = bar[3]

    def items(screen):
        return ink_runs([any(dark(screen.pixel(x, y)) for x in range(left + 8, left + 120))
                         for y in range(bottom + 2, bottom + 80)])

    # a click made while the program is busy opens the menu once it waits again
    p.click(((left + right) // 2, (top + bottom) // 2))
    opened = p.until(lambda s: len(items(s)) >= 3, "the Teacher menu", limit=15000)
    rows = items(opened)
    y = bottom + 2 + (rows[item - 1][0] + rows[item - 1][1]) // 2
    p.click((left + 40, y))


def open_class_report(p):
    choose_teacher_item(p, CLASS_REPORT)
    p.move(NEUTRAL)
    return p.until(lambda s: s.icon("Menu") is not None and len(s.plates()) == 2, "the class report")


def grid(screen):
    """The cells of the table, row by row, each (left, top, right, bottom)
    inside its frame; found from the long dark rules of the cell frames."""
    lines = [y for y in range(screen.height)
             if max((b - a for a, b in ink_runs([dark(screen.pixel(x, y)) for x in range(screen.width)])),
                    default=0) > 200]
    rows = [(a, b) for a, b in zip(lines, lines[1:]) if b - a > 6]
    cells = []
    for top, bottom in rows:
        middle = (top + bottom) // 2
        # the rule across the row's top, from the first cell's frame to the last
        start, end = max(ink_runs([dark(screen.pixel(x, top)) for x in range(screen.width)]), key=lambda r: r[1] - r[0])
        edges = ink_runs([all(dark(screen.pixel(x, y)) for y in range(top, bottom + 1)) for x in range(start, end)])
        row = [(start + a, top + 1, start + b, bottom) for (_, a), (b, _) in zip(edges, edges[1:])]
        if len(row) == 8 and all(not dark(screen.pixel(a, middle)) for a, _, _, _ in row):
            cells.append(row)
    return cells


def glyphs(screen, cell):
    """The shapes of a cell's text, left to right, each as a tuple of rows: the
    pixels more than half ink over the cell's shade, whatever the shade."""
    left, top, right, bottom = cell
    shade = sum(screen.pixel(left, top))

    def ink(x, y):
        return sum(screen.pixel(x, y)) * 2 < shade

    columns = [any(ink(x, y) for y in range(top, bottom)) for x in range(left, right)]
    return [tuple(tuple(ink(x, y) for x in range(left + a, left + b)) for y in range(top, bottom))
            for a, b in ink_runs(columns)]


def difference(a, b):
    """Pixels that differ between two shapes laid over each other at the left."""
    width = max(len(a[0]), len(b[0]))
    pad = [tuple(row) + (False,) * (width - len(row)) for row in a], \
        [tuple(row) + (False,) * (width - len(row)) for row in b]
    return sum(x != y for ra, rb in zip(*pad) for x, y in zip(ra, rb)) + abs(len(a) - len(b)) * width


def character(font, shape):
    """The learnt character nearest to shape: a glyph placed at another
    fraction of a pixel differs in a few edge pixels only."""
    best = min(font, key=lambda known: difference(known, shape))
    return font[best] if difference(best, shape) <= 6 else "?"


def learn_font(screen):
    font = {}
    for cell, (correct, tried) in zip(grid(screen)[0], SPELLING[0][2]):
        text = f"{correct}/{tried}"
        shapes = glyphs(screen, cell)
        assert len(shapes) == len(text), f"cell {text} shows {len(shapes)} shapes ({screen.path})"
        font.update(zip(shapes, text))
    dash = glyphs(screen, grid(screen)[1][0])
    assert len(dash) == 1, f"the cell never tried shows {len(dash)} shapes ({screen.path})"
    font[dash[0]] = NOT_TRIED
    return font


def read_cells(screen, font):
    """The pairs of every row of the table shown."""
    table = []
    for row in grid(screen):
        pairs = []
        for cell in row:
            text = "".join(character(font, shape) for shape in glyphs(screen, cell))
            assert "?" not in text, f"an unknown shape in a cell reading '{text}' ({screen.path})"
            correct, tried = text.split("/") if text != NOT_TRIED else (0, 0)
            pairs.append((int(correct), int(tried)))
        table.append(pairs)
    return table


def label(screen, plate):
    """The darkest colour inside a plate's outline and bevel."""
    left, top, right, bottom = plate[2:6]
    darkest = min((screen.pixel(x, y) for y in range(top + 3, bottom - 3) for x in range(left + 3, right - 3)),
                  key=sum)
    return LABELS.get(darkest, str(darkest))


def back_more(screen):
    back, more = sorted(screen.plates(), key=lambda pl: pl[0])
    return back, more, label(screen, back), label(screen, more)


def run_class(name, students, blank_after=1, extra_args=()):
    work = os.path.join(WORK, name)
    shutil.rmtree(work, ignore_errors=True)
    windows = os.path.join(work, "windows")
    os.makedirs(os.path.join(windows, "rexodata"))
    path = os.path.join(windows, "rexodata", "nbk.dat")
    with open(path, "wb") as f:
        f.write(b"".join(record(*s) for s in students) + bytes(192) * blank_after)
    with open(path, "rb") as f:
        before = f.read()
    return game.Program(NUMBROOK, DATA, work, name, extra_args, windows_dir=windows), path, before


@pytest.fixture(scope="module")
def font():
    p, _, _ = run_class("spelling", SPELLING)
    with p:
        p.start_as_guest()
        screen = open_class_report(p)
        learnt = learn_font(screen)
        p.close()
    assert set(learnt.values()) == set("0123456789/" + NOT_TRIED)
    return learnt


def test_three_students_show_their_pairs_and_the_menu_icon_leaves_to_the_main_menu(font):
    p, path, before = run_class("three", THREE)
    with p:
        p.start_as_guest()
        p.move(NEUTRAL)
        menu = p.until(lambda s: len(s.plates()) == 6, "the main menu")
        screen = open_class_report(p)
        p.keep("class-report-three")
        assert read_cells(screen, font) == [pairs for _, _, pairs in THREE]
        back, more, back_label, more_label = back_more(screen)
        assert (back_label, more_label) == ("grey", "black"), "one page: Back grey"
        p.click(more[:2])  # a single page: More changes nothing
        p.move(NEUTRAL)
        assert p.look("after-more").rgb == screen.rgb
        p.click(screen.icon("Menu").centre)
        p.move(NEUTRAL)
        after = p.until(lambda s: len(s.plates()) == 6, "the main menu after the report")
        assert after.rgb == menu.rgb, f"the main menu is not as it was ({after.path})"
        p.choose_plate(6)  # Quit: the main menu still answers
    assert p.status == 0
    with open(p.trace_path, encoding="cp1252") as f:  # the trace gives names as the program holds them
        assert "live dcs 0 objects 0" in f.read(), "the program left objects behind"
    with open(path, "rb") as f:
        assert f.read() == before, "the students' file changed"


def test_a_class_of_forty_pages_through_every_student_with_more_and_back(font):
    students = class_of(40)
    p, path, before = run_class("forty", students)
    with p:
        p.start_as_guest()
        pages = [open_class_report(p)]
        shown = read_cells(pages[0], font)
        while back_more(pages[-1])[3] == "black":
            p.click(back_more(pages[-1])[1][:2])
            p.move(NEUTRAL)
            pages.append(p.look(f"page-{len(pages) + 1}"))
            shown += read_cells(pages[-1], font)
            assert len(pages) < 10, "More never turns grey"
        p.keep("class-report-last-page")
        assert len(pages) >= 2, "forty students on one page"
        assert shown == [pairs for _, _, pairs in students]
        assert [back_more(s)[2:] for s in pages] == \
            [("grey", "black")] + [("black", "black")] * (len(pages) - 2) + [("black", "grey")]
        p.click(back_more(pages[-1])[0][:2])  # Back shows the page before again
        p.move(NEUTRAL)
        again = p.look("back")
        assert read_cells(again, font) == read_cells(pages[-2], font)
        p.click(again.icon("Menu").centre)
        p.move(NEUTRAL)
        p.until(lambda s: len(s.plates()) == 6, "the main menu after the report")
        p.close()
    assert p.status == 0
    with open(path, "rb") as f:
        assert f.read() == before, "the students' file changed"


def trace_of(p):
    with open(p.trace_path, encoding="cp1252") as f:
        return f.read().splitlines()


def message_within_the_screen(shot):
    """The message box, found by its caption, stands whole on the screen: a
    path too long for one line is broken onto the next."""
    caption = [(x, y) for y in range(shot.height) for x in range(shot.width) if shot.pixel(x, y) == (0, 0, 128)]
    assert caption, f"no message box ({shot.path})"
    xs = [x for x, _ in caption]
    assert min(xs) > 0 and max(xs) < shot.width - 1, f"the message box leaves the screen ({shot.path})"


def test_print_and_export_from_the_menu_write_the_report_and_numbered_scores_files(font):
    # names the trace can give as they are: the name list's lines are traced
    # in the file's own encoding
    ascii_three = [(f.encode("ascii", "replace").decode(), l.encode("ascii", "replace").decode(), pairs)
                   for f, l, pairs in THREE]
    # seeded: the report's date is the headless clock's fixed one
    p, path, before = run_class("print-export", ascii_three, extra_args=("--seed", "7"))
    printed = os.path.join(p.work, "printed")
    with p:
        p.start_as_guest()
        p.move(NEUTRAL)
        menu = p.until(lambda s: len(s.plates()) == 6, "the main menu")
        choose_teacher_item(p, PRINT_CLASS_REPORT)
        p.press_in_dialog("PRINTDLG", 1)  # OK, the PDF file
        for _ in range(2):
            choose_teacher_item(p, EXPORT_SCORES)
            p.wait(1)
            p.keep("export-message")
            message_within_the_screen(p.look("export-message"))
            p.key("RETURN")  # the message's OK
        p.move(NEUTRAL)
        assert p.look("after").rgb == menu.rgb, "the main menu is not as it was"
        p.close()
    assert p.status == 0
    trace = trace_of(p)
    jobs = [line for line in trace if " print-job " in line]
    assert len(jobs) == 1 and '"Class Report"' in jobs[0], jobs
    sizes = page_sizes(os.path.join(printed, "Class Report.pdf"))
    assert sizes and all(w > h for w, h in sizes), f"the printed report is not landscape: {sizes}"
    text = subprocess.run(["pdftotext", "-layout", os.path.join(printed, "Class Report.pdf"), "-"],
                          capture_output=True, text=True, check=True).stdout
    assert "2000-01-03" in text, f"the report is not of the headless clock's date: {text[:200]}"
    for first, last, pairs in ascii_three:
        assert re.search(re.escape(f"{first} {last}".strip()) + r"\s+" +
                         r"\s+".join(f"{c}/{t}" if t else NOT_TRIED for c, t in pairs), text), f"no row for {first}"
    saved = [line.split('"')[3] for line in trace if " messagebox " in line]
    assert saved == [f"The scores were saved in {printed}/Numbrook scores.csv.",
                     f"The scores were saved in {printed}/Numbrook scores (2).csv."], saved
    # the history of games beside the scores, the later export's
    assert sorted(os.listdir(printed)) == ["Class Report.pdf", "Numbrook history.csv", "Numbrook scores (2).csv",
                                           "Numbrook scores.csv"]
    for name in ("Numbrook scores.csv", "Numbrook scores (2).csv"):
        with open(os.path.join(printed, name), newline="", encoding="utf-8-sig") as f:
            rows = list(csv.reader(f))
        assert [r[:2] for r in rows[1:]] == [[f, l] for f, l, _ in ascii_three]
    with open(path, "rb") as f:
        assert f.read() == before, "the students' file changed"


def test_over_a_game_the_report_leaves_the_board_as_it_was_and_the_game_goes_on(font):
    p, path, before = run_class("over-a-game", THREE, blank_after=0)
    with p:
        p.start_as_guest()
        nm.open_activity(p, 3)  # Odd 'n Even
        board, cards, number, odd, even = nm.odd_even_problem(p)
        p.move(NEUTRAL)
        board = p.look("board")
        report = open_class_report(p)
        assert read_cells(report, font) == [pairs for _, _, pairs in THREE]
        p.click(report.icon("Menu").centre)
        p.move(NEUTRAL)
        back = p.look("board-again")
        assert back.rgb == board.rgb, f"the board is not as it was ({back.path})"
        nm.answer(p, back, cards, odd if number % 2 else even)
        nm.leave_by_menu(p, "score")
        p.close()
    assert p.status == 0
    with open(path, "rb") as f:
        assert f.read() == before, "the guest's game changed the students' file"


def test_over_the_parents_page_its_paging_goes_on(font):
    p, _, _ = run_class("over-parents", THREE)
    with p:
        p.start_as_guest()
        p.choose_plate(5)  # Parent's Page
        p.move(NEUTRAL)
        first = p.until(lambda s: s.icon("Menu") is not None and len(s.plates()) == 2, "the Parent's Page")
        p.click(back_more(first)[1][:2])  # More
        p.move(NEUTRAL)
        second = p.look("second-page")
        assert second.rgb != first.rgb
        report = open_class_report(p)
        p.click(report.icon("Menu").centre)
        p.move(NEUTRAL)
        assert p.look("second-again").rgb == second.rgb, "the Parent's Page is not as it was"
        p.click(back_more(second)[0][:2])  # Back
        p.move(NEUTRAL)
        again = p.look("first-again")
        differing = sum(1 for i in range(0, len(again.rgb), 3) if again.rgb[i:i + 3] != first.rgb[i:i + 3])
        assert differing <= 16, f"Back after the report shows another page ({again.path})"
        p.click(again.icon("Menu").centre)
        p.move(NEUTRAL)
        p.until(lambda s: len(s.plates()) == 6, "the main menu")
        p.close()
    assert p.status == 0


def test_by_keyboard_alt_t_c_opens_the_report_and_escape_leaves(font):
    p, _, _ = run_class("keyboard", THREE)
    with p:
        p.start_as_guest()
        p.move(NEUTRAL)
        menu = p.until(lambda s: len(s.plates()) == 6, "the main menu")
        p.key("ALT+T")
        p.key("C")
        p.move(NEUTRAL)
        report = p.until(lambda s: s.icon("Menu") is not None and len(s.plates()) == 2, "the class report")
        assert read_cells(report, font) == [pairs for _, _, pairs in THREE]
        p.key("RETURN")  # Back, on the first page: nothing
        p.move(NEUTRAL)
        assert read_cells(p.look("after-return"), font) == [pairs for _, _, pairs in THREE]
        p.key("ESCAPE")  # the Menu icon
        p.move(NEUTRAL)
        after = p.until(lambda s: len(s.plates()) == 6, "the main menu after the report")
        assert after.rgb == menu.rgb
        p.close()
    assert p.status == 0


def lightness(rgb):
    """CIE L* of an sRGB colour: how light it reads, also in grey."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    y = 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2])
    return 116 * y ** (1 / 3) - 16 if y > 216 / 24389 else 24389 / 27 * y


def heading_gaps(screen):
    """The blank pixels between each two neighbouring activity headings, at
    the rule between their columns: the blank run across the headings' ink
    nearest the rule, 0 where their ink meets."""
    rows = grid(screen)
    cells = rows[0]
    top = cells[0][1]
    h = round((rows[1][0][1] - top) / 1.25)  # a row is the font's height and a quarter
    band = range(top - h // 2 - 2 * h, top - h // 2)  # the activities' lines, under the modules' one
    width = cells[0][2] - cells[0][0]
    xs = range(cells[0][0] - width // 2, cells[-1][2] + width // 2)
    blanks = [(xs[0] + a, xs[0] + b) for a, b in ink_runs([not any(dark(screen.pixel(x, y)) for y in band)
                                                           for x in xs])]
    gaps = []
    for cell in cells[:-1]:
        rule = cell[2]

        def distance(blank):
            return 0 if blank[0] <= rule < blank[1] else min(abs(blank[0] - rule), abs(blank[1] - 1 - rule))
        near = [b for b in blanks if distance(b) < width // 4]
        nearest = min(map(distance, near), default=None)
        gaps.append(max((b[1] - b[0] for b in near if distance(b) == nearest), default=0))
    return gaps


# a first student with every shade: never tried, under 50 %, 50-79 %, 80 % and more
SHADED = [("Shades", "", [(0, 0), (1, 4), (3, 5), (9, 9), (0, 0), (2, 5), (7, 9), (8, 8)])]


@pytest.mark.parametrize("size", [7, 40])
def test_the_headings_keep_apart_and_the_shades_read_apart_in_grey(font, size):
    p, _, _ = run_class(f"shades-{size}", SHADED + class_of(size - 1))
    with p:
        p.start_as_guest()
        screen = open_class_report(p)
        p.keep(f"class-report-{size}")
        p.close()
    gaps = heading_gaps(screen)
    assert min(gaps) >= 4, f"neighbouring headings {gaps} pixels apart ({screen.path})"
    first = grid(screen)[0]
    shades = [screen.pixel(left + 1, top + 1) for left, top, _, _ in first[:4]]
    values = [lightness(rgb) for rgb in shades]
    assert all(a - b >= 12 for a, b in zip(values, values[1:])), \
        f"the shades' L* {[round(v, 1) for v in values]} ({screen.path})"
    assert read_cells(screen, font)[0] == SHADED[0][2]
    assert [character(font, g) for g in glyphs(screen, first[0])] == [NOT_TRIED], "never tried is no dash"
