"""The teacher's exports from the command line: --export-scores writes the
class's scores as CSV and --class-report the printed class report as PDF,
with no window and no lock, the students' file only read. Run by ctest
with NUMBROOK (the program), NUMBROOK_DATA and NUMBROOK_WORK set."""
import csv
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import threading

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402

NUMBROOK = os.environ.get("NUMBROOK", "numbrook")
DATA = os.environ.get("NUMBROOK_DATA", ".")
WORK = os.environ.get("NUMBROOK_WORK", "/tmp/numbrook-class-exports")
ACTIVITIES = ("Numbers to Objects", "Objects to Numbers", "Odd 'n Even", "Fractions",
              "Addition Facts", "Subtraction Facts", "Times Tables", "Division Facts")
HEADER = ["First name", "Last name"] + [f"{a} {c}" for a in ACTIVITIES for c in ("correct", "tried")]


def record(first, last, pairs):
    """A 192-byte record: the names in Windows-1252, then the score pairs."""
    results = bytearray(128)
    for i, (correct, tried) in enumerate(pairs):
        results[2 * i], results[2 * i + 1] = correct, tried
    return (first.encode("cp1252").ljust(32, b"\0") + last.encode("cp1252").ljust(32, b"\0") + bytes(results))


def pairs_of(k):
    """Eight different pairs for student k, correct never above tried."""
    return [((k * 7 + i * 3) % 13, (k * 7 + i * 3) % 13 + (k + i) % 5) for i in range(8)]


ODD_NAMES = [("Zoë", "Brontë", pairs_of(1)), ('Ann, "Jo"', "", pairs_of(2)),
             ("A" * 31, "Ñ" * 31, pairs_of(3)), ("Line\nbreak", "Two,\"", [(0, 0)] * 8),
             ("Max", "Müller", [(9, 9), (1, 3), (0, 0), (12, 12), (255, 255), (0, 5), (7, 10), (0, 0)])]


@pytest.fixture
def work(request):
    folder = os.path.join(WORK, request.node.name.replace("[", "-").replace("]", ""))
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def students_file(work, students, blank_after=1):
    """A windows folder whose students' file holds students, then blank records."""
    windows = os.path.join(work, "windows")
    os.makedirs(os.path.join(windows, "rexodata"), exist_ok=True)
    path = os.path.join(windows, "rexodata", "nbk.dat")
    with open(path, "wb") as f:
        f.write(b"".join(record(*s) for s in students) + bytes(192) * blank_after)
    return windows, path


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def run(windows, *args):
    return subprocess.run([NUMBROOK, "--windows-dir", windows, *args], capture_output=True, text=True, timeout=60)


def csv_rows(path):
    with open(path, "rb") as f:
        raw = f.read()
    assert raw[:3] == b"\xef\xbb\xbf", "the file does not start with UTF-8's byte-order mark"
    outside = re.sub(rb'"(?:[^"]|"")*"', b"", raw)  # line breaks inside quoted fields are data
    assert raw.endswith(b"\r\n") and b"\n" not in outside.replace(b"\r\n", b"") and b"\r" not in \
        outside.replace(b"\r\n", b""), "a record does not end in CRLF"
    return raw, list(csv.reader(io.StringIO(raw.decode("utf-8-sig"), newline="")))


def test_scores_of_odd_names_read_back_exactly(work):
    windows, students = students_file(work, ODD_NAMES, blank_after=2)
    before = digest(students)
    target = os.path.join(work, "scores.csv")
    done = run(windows, "--export-scores", target)
    assert done.returncode == 0, done.stderr
    assert done.stdout == "" and done.stderr == ""
    raw, rows = csv_rows(target)
    assert rows[0] == HEADER
    assert len(rows) == 1 + len(ODD_NAMES), "the blank records behind the list are not rows"
    for row, (first, last, pairs) in zip(rows[1:], ODD_NAMES):
        assert row[:2] == [first, last]
        assert [int(n) for n in row[2:]] == [n for pair in pairs for n in pair]
    assert b'"Ann, ""Jo"""' in raw, "a name with a comma and quotes is not quoted as RFC 4180 has it"
    assert "Zoë".encode() in raw and "Zoë".encode("cp1252") not in raw
    assert digest(students) == before, "the students' file changed"
    assert sorted(os.listdir(work)) == ["scores.csv", "windows"], "a temporary file was left"
    assert sorted(os.listdir(os.path.join(windows))) == ["rexodata"], "something was written to the windows folder"


def test_an_empty_class_gives_the_header_alone_and_an_existing_file_is_replaced(work):
    windows, _ = students_file(work, [], blank_after=3)
    target = os.path.join(work, "scores.csv")
    with open(target, "w") as f:
        f.write("old\n" * 1000)
    assert run(windows, "--export-scores", target).returncode == 0
    _, rows = csv_rows(target)
    assert rows == [HEADER]


def class_of(n):
    first = ["Ann", "Ben", "Cleo", "Dara", "Eli", "Fay", "Gus", "Hana", "Ivo", "Jo"]
    return [(f"{first[k % 10]}{k}", f"Lastname{k}", pairs_of(k)) for k in range(n)]


def pdf_pages(path):
    text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, check=True).stdout
    return text.split("\f")[:-1] if text.endswith("\f") else text.split("\f")


def page_sizes(path):
    """(width, height) in points of every page, from pdfinfo."""
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", "9999", path], capture_output=True, text=True,
                          check=True).stdout
    return [(float(w), float(h)) for w, h in re.findall(r"^Page +\d+ size: *([\d.]+) x ([\d.]+) pts", info, re.M)]


def test_the_class_report_of_sixty_has_every_name_and_pair_and_headings_on_every_page(work):
    students = class_of(60)
    windows, path = students_file(work, students)
    before = digest(path)
    target = os.path.join(work, "class.pdf")
    done = run(windows, "--class-report", target)
    assert done.returncode == 0, done.stderr
    pages = pdf_pages(target)
    assert len(pages) >= 2, "sixty students on one page"
    sizes = page_sizes(target)
    assert len(sizes) == len(pages) and all(w > h for w, h in sizes), f"not every page is landscape: {sizes}"
    for number, page in enumerate(pages, 1):
        assert re.search(r"Class Report for Numbrook, \d{4}-\d\d-\d\d", page), f"page {number} has no title"
        assert f"Page {number} of {len(pages)}" in page
        for heading in ("Student", "Number Match", "Basic Facts", "not tried", "80% +"):
            assert heading in page, f"page {number} has no heading {heading}"
    rows = {}
    for page in pages:
        for line in page.splitlines():
            m = re.match(r"\s*(\S+ Lastname\d+)\s+((?:(?:\d+/\d+|–)\s*){8})$", line)
            if m:  # an activity never tried shows a dash
                rows[m.group(1)] = [tuple(map(int, p.split("/"))) if p != "–" else (0, 0) for p in m.group(2).split()]
    assert rows == {f"{f} {l}": p for f, l, p in students}
    assert digest(path) == before, "the students' file changed"
    shots = subprocess.run(["pdftoppm", "-r", "50", "-png", target, os.path.join(work, "page")], check=True)
    assert shots.returncode == 0


@pytest.mark.parametrize("option,target", [("--export-scores", "scores.csv"), ("--class-report", "class.pdf")])
def test_no_students_file_is_one_clear_line_and_exit_1(work, option, target):
    windows = os.path.join(work, "no-such-windows")
    done = run(windows, option, os.path.join(work, target))
    assert done.returncode == 1
    assert done.stderr.count("\n") == 1 and "no students' file" in done.stderr, done.stderr
    assert not os.path.exists(os.path.join(work, target))
    assert not os.path.exists(windows), "the windows folder was made"


@pytest.mark.parametrize("option", ["--export-scores", "--class-report"])
@pytest.mark.parametrize("where", ["missing-folder/out", "a-folder"])
def test_an_unwritable_target_is_one_clear_line_and_exit_1(work, option, where):
    windows, path = students_file(work, class_of(3))
    before = digest(path)
    os.makedirs(os.path.join(work, "a-folder"))
    done = run(windows, option, os.path.join(work, where))
    assert done.returncode == 1
    assert done.stderr.count("\n") == 1 and "cannot write" in done.stderr, done.stderr
    assert os.path.isdir(os.path.join(work, "a-folder")) and os.listdir(os.path.join(work, "a-folder")) == []
    assert digest(path) == before


def test_both_work_while_the_program_runs_and_take_no_lock(work):
    students = class_of(5)
    windows, path = students_file(work, students)
    with game.Program(NUMBROOK, DATA, work, "running", windows_dir=windows) as p:
        p.wait(2500)  # the splash page; the name list is open and the lock held
        before = digest(path)
        scores = os.path.join(work, "scores.csv")
        report = os.path.join(work, "class.pdf")
        done = run(windows, "--export-scores", scores, "--class-report", report)
        assert done.returncode == 0, done.stderr
        _, rows = csv_rows(scores)
        assert [r[:2] for r in rows[1:]] == [[f, l] for f, l, _ in students]
        assert all(f"{f} {l}" in pdf_pages(report)[0] for f, l, _ in students)
        assert digest(path) == before
        p.key("ESCAPE")
        p.close()
    assert p.status == 0


@pytest.mark.parametrize("option", ["--export-scores", "--class-report", "--import-class"])
def test_the_help_and_the_manual_page_name_each_option(option):
    shown = subprocess.run([NUMBROOK, "--help"], capture_output=True, text=True, check=True).stdout
    assert option in shown
    manual = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "numbrook.6")
    with open(manual) as f:
        assert option.replace("-", "\\-") in f.read()


def test_a_file_replaced_meanwhile_is_read_whole_before_or_after(work):
    """The running program changes the students' file by putting a whole new
    copy in its place; an export made meanwhile holds one version or the
    other, never a mix."""
    old, new = class_of(40), [(f, l, [(1, 1)] * 8) for f, l, _ in class_of(41)]
    windows, path = students_file(work, old)
    versions = []
    for students in (old, new):
        with open(path, "wb") as f:
            f.write(b"".join(record(*s) for s in students) + bytes(192))
        with open(path, "rb") as f:
            versions.append(f.read())
    target = os.path.join(work, "scores.csv")
    expected = []
    for version in versions:
        with open(path, "wb") as f:
            f.write(version)
        assert run(windows, "--export-scores", target).returncode == 0
        expected.append(csv_rows(target)[1])
    assert expected[0] != expected[1]
    stop = threading.Event()

    def replace():
        k = 0
        while not stop.is_set():
            with open(path + ".new", "wb") as f:
                f.write(versions[k % 2])
            os.replace(path + ".new", path)
            k += 1

    writer = threading.Thread(target=replace)
    writer.start()
    try:
        for _ in range(30):
            assert run(windows, "--export-scores", target).returncode == 0
            assert csv_rows(target)[1] in expected, "an export mixed two versions of the file"
    finally:
        stop.set()
        writer.join()
