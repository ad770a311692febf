"""The history of games by mouse: two children each play three games of two
activities, some answers right and some wrong; then Teacher > Progress Over
Time... for one of them, whose chart's points, read from the screen, are the
games played, in order; the chart printed and read back; the database read
with the sqlite3 command line; the history exported from the command line in
a loop while a game is played. Run by ctest with NUMBROOK, NUMBROOK_DATA and
NUMBROOK_WORK set."""
import csv
import io
import os
import re
import shutil
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402
from test_class_exports import page_sizes  # noqa: E402
from test_class_report import PROGRESS_OVER_TIME, choose_teacher_item  # noqa: E402
from test_numbers_games import Player, Where  # noqa: E402

NUMBROOK = os.environ.get("NUMBROOK", "numbrook")
DATA = os.environ.get("NUMBROOK_DATA", ".")
WORK = os.environ.get("NUMBROOK_WORK", "/tmp/numbrook-history")
CHILDREN = [("Zoë", "Park"), ("Ann", "Lee")]  # Ann Lee comes first in the sorted list
# right answers of the nine of each game: child -> activity -> games in order
RIGHT = {0: {1: [9, 3, 6], 2: [5, 9, 0]}, 1: {1: [2, 9, 4], 2: [7, 1, 8]}}
ACTIVITY_NAMES = {1: "Numbers to Objects", 2: "Objects to Numbers"}
CHARTS = (29, 35, 490, 315)  # in the page
YELLOW = (255, 255, 0)
WHITE = (255, 255, 255)


def students(windows):
    os.makedirs(os.path.join(windows, "rexodata"), exist_ok=True)
    data = b"".join(f.encode("cp1252").ljust(32, b"\0") + l.encode("cp1252").ljust(32, b"\0") + bytes(128)
                    for f, l in CHILDREN)
    with open(os.path.join(windows, "rexodata", "nbk.dat"), "wb") as f:
        f.write(data)
    return data


def dialog_lines(trace, dialog):
    """The list lines of the last opening of dialog: text -> its rectangle."""
    lines, opened = {}, False
    for line in trace:
        words = line.split(" ", 2)
        if len(words) == 3 and words[1] == "dialog":
            opened = words[2].startswith(f'"{dialog}"')
            lines = {} if opened else lines
        elif len(words) == 3 and words[1] == "dialog-line" and opened:
            _, _, l, t, r, b, text = words[2].split(" ", 6)
            lines[text.strip('"')] = (int(l), int(t), int(r), int(b))
    return lines


def choose_in_list(p, dialog, name, how="dblclick"):
    """Double-clicks (or clicks) the list line that reads name, where the trace says it is drawn."""
    p.wait(1)
    rect = dialog_lines(p.trace(), dialog)[name.encode("cp1252").decode("utf-8", "surrogateescape")]
    p.send(f"{how} {(rect[0] + rect[2]) // 2} {(rect[1] + rect[3]) // 2}")


def play(pl, activity, right):
    """One game of nine problems: the first `right` answered right, the others
    wrong and then answered by the Answer icon."""
    pl.p.choose_plate(activity)
    for k in range(9):
        s, wanted, answers, values = pl.problem(activity)
        good = values.index(wanted)
        pl.p.click(answers[good if k < right else (good + 1) % 3].centre)
        if k >= right:
            s = pl.p.until(lambda s: s.icon("Answer") is not None and s.icon("Answer").active, "Answer offered")
            pl.p.click(s.icon("Answer").centre)
            pl.p.until(lambda s: len(s.face_down_cards()) == 2 and s.icon("Menu").active, "the answer shown")
        pl.move_on(k == 8)
    pl.score_box()
    pl.p.click(pl.p.centre())  # back to the Number Match menu


def markers(screen):
    """The centres of the charts' game markers: yellow squares of five by five
    in the charts' area, below the placard and above the Print plate."""
    left, top = screen.client[:2]
    yellow = {(x, y) for y in range(top + CHARTS[1], top + CHARTS[3]) for x in range(left + CHARTS[0], left + CHARTS[2])
              if screen.pixel(x, y) == YELLOW}
    return sorted((x + 2, y + 2) for x, y in yellow
                  if all((x + i, y + j) in yellow for i in range(5) for j in range(5))
                  and (x - 1, y) not in yellow and (x, y - 1) not in yellow)


def axis_of(screen, point):
    """The vertical axis left of a marker: (x, top, bottom) of its white line,
    the first white pixel with white above or below it."""
    x, y = point[0] - 3, point[1]

    def white(x, y):
        return screen.pixel(x, y) == WHITE

    while not (white(x, y) and (white(x, y - 1) or white(x, y + 1))):
        x -= 1
    top, bottom = y, y
    while white(x, top - 1):
        top -= 1
    while white(x, bottom + 1):
        bottom += 1
    return x, top, bottom


def read_charts(screen):
    """The charts with games: (axis x, top) -> the percents of their markers, left to right."""
    charts = {}
    for point in markers(screen):
        x, top, bottom = axis_of(screen, point)
        charts.setdefault((x, top, bottom), []).append(point)
    return {(x, top): [(bottom - py) * 100 / (bottom - top) for _, py in sorted(points)]
            for (x, top, bottom), points in charts.items()}


def exporting(windows, out, stop, results):
    """--export-history in a loop until stop is set; the exit codes in results."""
    while not stop.is_set():
        done = subprocess.run([NUMBROOK, "--windows-dir", windows, "--export-history", out], capture_output=True)
        results.append((done.returncode, done.stderr))


def test_the_games_are_kept_charted_printed_and_exported():
    work = os.path.join(WORK, "two-children")
    shutil.rmtree(work, ignore_errors=True)
    windows = os.path.join(work, "windows")
    initial = students(windows)
    where = Where(NUMBROOK, DATA, work)
    started = time.time()

    # the second child first: Zoë, chosen from the list by the mouse
    pl = Player.__new__(Player)
    pl.p = game.Program(NUMBROOK, DATA, work, "zoe", ("--seed", "31"), windows_dir=windows)
    pl.p.wait(2500)
    choose_in_list(pl.p, "NAME_DLOG", "Zoë Park")
    pl.p.choose_plate(1)  # Classroom
    pl.p.choose_plate(1)  # Number Match
    for activity, games in RIGHT[0].items():
        for right in games:
            play(pl, activity, right)
    pl.p.choose_plate(5)
    pl.p.choose_plate(3)
    pl.p.choose_plate(6)  # Quit
    assert pl.p.finish() == 0

    # then Ann, the first of the list, with the history exported over and over beside her games
    stop, results = threading.Event(), []
    loop = threading.Thread(target=exporting, args=(windows, os.path.join(work, "loop.csv"), stop, results))
    ann = Player(where, "ann", windows, True)
    loop.start()
    try:
        ann.p.choose_plate(1)  # Classroom
        ann.p.choose_plate(1)  # Number Match
        for activity, games in RIGHT[1].items():
            for right in games:
                play(ann, activity, right)
    finally:
        stop.set()
        loop.join()
    ann.p.choose_plate(5)  # Choose Another Activity
    ann.p.choose_plate(3)  # Return to Main Menu
    p = ann.p
    p.move(p.neutral_point())
    menu = p.until(lambda s: len(s.plates()) == 6, "the main menu")

    # Zoë's chart, by the Teacher menu and the list of the class
    choose_teacher_item(p, PROGRESS_OVER_TIME)
    choose_in_list(p, "CHILD_DLOG", "Zoë Park")
    p.move(p.neutral_point())
    chart = p.until(lambda s: s.icon("Menu") is not None and len(s.plates()) == 1, "the chart")
    p.keep("chart")
    charts = read_charts(chart)
    assert len(charts) == 2, f"charts with games: {charts} ({chart.path})"
    for (place, percents), activity in zip(sorted(charts.items()), (1, 2)):
        played = [right * 100 / 9 for right in RIGHT[0][activity]]
        assert len(percents) == len(played) and all(abs(a - b) <= 4 for a, b in zip(percents, played)), \
            f"{ACTIVITY_NAMES[activity]}: the chart shows {percents}, the games were {played} ({chart.path})"

    # printed on one landscape page, the screen left as it was
    p.click(chart.plates()[0][:2])
    p.press_in_dialog("PRINTDLG", 1)
    p.move(p.neutral_point())
    assert p.look("after-print").rgb == chart.rgb, "printing changed the screen"
    p.click(chart.icon("Menu").centre)
    p.move(p.neutral_point())
    assert p.look("after-chart").rgb == menu.rgb, "the main menu is not as it was under the chart"
    p.choose_plate(6)  # Quit
    assert p.finish() == 0
    trace = p.trace() + pl.p.trace()
    assert not [line for line in trace if "history-failed" in line], "a game was not kept"
    assert results and all(code == 0 and not err for code, err in results), f"exports: {results[:3]}"

    jobs = [line for line in p.trace() if " print-job " in line]
    assert len(jobs) == 1 and '"Progress Over Time"' in jobs[0], jobs
    pdf = jobs[0].split(' file "')[1].rstrip('"')
    sizes = page_sizes(pdf)
    assert len(sizes) == 1 and sizes[0][0] > sizes[0][1], f"not one landscape page: {sizes}"
    subprocess.run(["pdftoppm", "-r", "60", "-png", pdf, os.path.join(work, "printed-chart")], check=True)
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
    # printed on the seeded headless clock's date; the games keep the real time they ended
    assert "Progress of Zoë Park, 2000-01-03" in text, text[:200]
    today = time.strftime("%Y-%m-%d")
    for activity in (1, 2):
        assert re.search(rf"^{ACTIVITY_NAMES[activity]}", text, re.M), f"no chart of {ACTIVITY_NAMES[activity]}"
    assert text.count(today) >= 2 * 2, "the dates of the first and the last game of each chart"

    # the database, read with the sqlite3 command line
    db = os.path.join(windows, "rexodata", "history.db")
    rows = subprocess.run(["sqlite3", "-separator", "|", db,
                           "SELECT first_name, last_name, activity, ifnull(choice, '-'), correct, tried, finished_utc, "
                           "utc_offset_minutes, seconds FROM games ORDER BY id"],
                          capture_output=True, text=True, check=True).stdout.splitlines()
    expected = [(child, activity, right) for child in (0, 1) for activity, games in RIGHT[child].items()
                for right in games]
    assert len(rows) == len(expected), rows
    offset = -time.altzone // 60 if time.localtime().tm_isdst > 0 else -time.timezone // 60
    last = started
    for row, (child, activity, right) in zip(rows, expected):
        first, family, act, choice, correct, tried, finished, minutes, seconds = row.split("|")
        assert (first, family, int(act), choice, int(correct), int(tried)) == \
            (*CHILDREN[child], activity, "-", right, 9), row
        assert last - 1 <= int(finished) <= time.time() + 1 and int(minutes) == offset and int(seconds) > 0, row
        last = int(finished)
    assert subprocess.run(["sqlite3", db, "PRAGMA integrity_check"], capture_output=True, text=True).stdout == "ok\n"

    # the students' file: what the games make of it, two bytes a game, nothing else
    with open(os.path.join(windows, "rexodata", "nbk.dat"), "rb") as f:
        after = f.read()
    model = bytearray(initial)
    for child in (0, 1):
        for activity, games in RIGHT[child].items():
            at = 192 * child + 64 + 2 * (activity - 1)
            model[at:at + 2] = bytes((games[-1], 9))
    assert after == bytes(model), "the students' file is not what the games make"

    # the history from the command line, oldest first
    out = os.path.join(work, "history.csv")
    done = subprocess.run([NUMBROOK, "--windows-dir", windows, "--export-history", out], capture_output=True)
    assert done.returncode == 0 and not done.stderr, done
    with open(out, "rb") as f:
        raw = f.read()
    assert raw.startswith(b"\xef\xbb\xbf") and raw.endswith(b"\r\n") and b"\n" not in raw.replace(b"\r\n", b"")
    table = list(csv.reader(io.StringIO(raw[3:].decode("utf-8"), newline="")))
    assert table[0] == ["First name", "Last name", "Activity", "Choice", "Correct", "Tried", "Finished", "Seconds"]
    for line, row, (child, activity, right) in zip(table[1:], rows, expected):
        assert line[:6] == [*CHILDREN[child], ACTIVITY_NAMES[activity], "", str(right), "9"], line
        assert re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d", line[6]) and line[7] == row.split("|")[-1], line
        local = time.strftime("%Y-%m-%dT%H:%M:%S", time.localtime(int(row.split("|")[6])))
        assert line[6].startswith(local), f"{line[6]} is not the local time {local}"
    assert len(table) == 1 + len(expected)

    # Delete Name in the name list takes Ann's games with her record, and only hers
    with game.Program(NUMBROOK, DATA, work, "delete", windows_dir=windows) as d:
        d.wait(2500)
        choose_in_list(d, "NAME_DLOG", "Ann Lee", "click")
        d.wait(1)
        d.press_in_dialog("NAME_DLOG", 103)  # Delete Name
        d.wait(1)
        d.press_in_dialog("DELETENAME_DLOG", 1)  # OK
        d.wait(1)
        d.key("ESCAPE")  # on as the guest
        d.wait(1000)
        d.close()
    left = subprocess.run(["sqlite3", db, "SELECT first_name, count(*) FROM games GROUP BY 1"],
                          capture_output=True, text=True, check=True).stdout
    assert left == "Zoë|6\n", left


def test_the_command_line_says_once_what_became_of_the_history():
    """A broken history: moved aside and said on standard error, the export
    of the new one empty; one that cannot be read: said, and exit 1."""
    work = os.path.join(WORK, "command-line")
    shutil.rmtree(work, ignore_errors=True)
    windows = os.path.join(work, "windows")
    students(windows)
    db = os.path.join(windows, "rexodata", "history.db")
    with open(db, "wb") as f:
        f.write(b"not a database " * 100)
    out = os.path.join(work, "history.csv")
    done = subprocess.run([NUMBROOK, "--windows-dir", windows, "--export-history", out], capture_output=True, text=True)
    aside = [name for name in os.listdir(os.path.dirname(db)) if name.startswith("history.db.broken-")]
    assert len(aside) == 1 and re.fullmatch(r"history\.db\.broken-\d{8}-\d{6}", aside[0]), aside
    with open(os.path.join(os.path.dirname(db), aside[0]), "rb") as f:
        assert f.read() == b"not a database " * 100, "the broken file was changed"
    assert done.returncode == 0 and done.stderr.count("\n") == 1 and aside[0] in done.stderr, done
    with open(out, "rb") as f:
        assert f.read().count(b"\r\n") == 1, "games in a new history"

    if os.path.exists(db):
        os.remove(db)
    os.mkdir(db)  # a folder where the history should be
    done = subprocess.run([NUMBROOK, "--windows-dir", windows, "--export-history", out], capture_output=True, text=True)
    lines = done.stderr.splitlines()
    assert done.returncode == 1 and len(lines) == 2, done
    assert "could not be read" in lines[0] and "cannot be read" in lines[1], lines
