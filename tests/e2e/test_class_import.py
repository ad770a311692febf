"""A class list from the command line (--import-class): the scores file
exported and brought back into an empty windows folder gives the same names
in the same order, a second import adds nobody, and the running program's
lock keeps the file as it is. The scores file as a spreadsheet reads it:
LibreOffice Calc takes the byte-order mark for what it is. Run by ctest with
NUMBROOK, NUMBROOK_DATA and NUMBROOK_WORK set."""
import csv
import io
import os
import shutil
import subprocess
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402
from test_class_exports import digest, pairs_of, run, students_file  # noqa: E402

NUMBROOK = os.environ.get("NUMBROOK", "numbrook")
DATA = os.environ.get("NUMBROOK_DATA", ".")
# names a spreadsheet must keep as they are: accents, a comma and quotes, the
# longest name, a cell that starts as a formula would
CLASS = [("Zoë", "Brontë"), ('Ann, "Jo"', ""), ("A" * 31, "Ñ" * 31), ("Renée", "Martínez"), ("Max", "Müller"),
         ("=Sum", "-Lee"), ("+Kai", "@Home")]


def students_of(path):
    """The (first, last, score bytes) of each listed record of a students' file."""
    with open(path, "rb") as f:
        raw = f.read()
    out = []
    for at in range(0, len(raw) - len(raw) % 192, 192):
        r = raw[at:at + 192]
        if r[0] == 0:
            break
        out.append((r[:32].split(b"\0")[0].decode("cp1252"), r[32:64].split(b"\0")[0].decode("cp1252"), r[64:]))
    return out


@pytest.fixture
def work(request):
    folder = os.path.join(os.environ.get("NUMBROOK_WORK", "/tmp/numbrook-class-import"),
                          request.node.name.replace("[", "-").replace("]", ""))
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def test_the_export_comes_back_as_the_same_class_and_a_second_time_adds_nobody(work):
    windows, _ = students_file(work, [(f, l, pairs_of(k)) for k, (f, l) in enumerate(CLASS)])
    scores = os.path.join(work, "scores.csv")
    assert run(windows, "--export-scores", scores).returncode == 0
    empty = os.path.join(work, "empty-windows")
    done = run(empty, "--import-class", scores)
    assert (done.returncode, done.stdout, done.stderr) == (0, f"Added {len(CLASS)} children.\n", "")
    path = os.path.join(empty, "rexodata", "nbk.dat")
    assert [(f, l) for f, l, _ in students_of(path)] == CLASS
    assert all(scores == bytes(128) for _, _, scores in students_of(path)), "scores came in with the names"
    before = digest(path)
    again = run(empty, "--import-class", scores)
    assert again.returncode == 1, "nothing importable is exit 1"
    assert again.stdout.startswith(f"Added 0 children. Skipped {len(CLASS)}: line 2 \"Zoë Brontë\" is already in "
                                   "the list; ") and again.stdout.endswith(" is already in the list.\n"), again.stdout
    assert digest(path) == before


def test_a_list_that_cannot_be_read_is_one_line_and_exit_1(work):
    windows = os.path.join(work, "windows")
    done = run(windows, "--import-class", os.path.join(work, "missing.csv"))
    assert done.returncode == 1 and done.stdout == ""
    assert done.stderr == f"numbrook: The class list {work}/missing.csv could not be read.\n"


def test_while_the_program_runs_the_import_changes_nothing(work):
    windows, path = students_file(work, [("Ann", "Lee", pairs_of(1))])
    listed = os.path.join(work, "list.txt")
    with open(listed, "w") as f:
        f.write("Bob Stone\n")
    with game.Program(NUMBROOK, DATA, work, "running", windows_dir=windows) as p:
        p.wait(2500)  # the name list is open and the lock held
        before = digest(path)
        done = run(windows, "--import-class", listed)
        assert done.returncode == 1
        assert done.stderr == "numbrook: the program is running; close it to import a class list\n"
        assert digest(path) == before
        p.key("ESCAPE")
        p.close()
    assert p.status == 0


@pytest.mark.skipif(shutil.which("soffice") is None, reason="LibreOffice is not installed")
def test_libreoffice_calc_reads_the_names_and_no_mark_in_the_first_cell(work):
    """Calc's headless conversion shows no import dialog and takes its
    character set from the filter options: with UTF-8 given, the byte-order
    mark must be read as the mark, not as letters of the first heading.
    (Formulas are another matter: the names that start as one are left out.)"""
    spelled = CLASS[:5]
    windows, _ = students_file(work, [(f, l, pairs_of(k)) for k, (f, l) in enumerate(spelled)])
    scores = os.path.join(work, "scores.csv")
    assert run(windows, "--export-scores", scores).returncode == 0
    out = os.path.join(work, "calc")
    subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + os.path.join(work, "profile"),
                    "--infilter=Text - txt - csv (StarCalc):44,34,76", "--convert-to",
                    "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", out, scores],
                   check=True, capture_output=True, timeout=120)
    with open(os.path.join(out, "scores.csv"), "rb") as f:
        back = list(csv.reader(io.StringIO(f.read().decode("utf-8"), newline="")))
    assert back[0][:2] == ["First name", "Last name"], back[0]
    assert [tuple(row[:2]) for row in back[1:]] == spelled
    assert [row[2:] for row in back[1:]] == [[str(n) for pair in pairs_of(k) for n in pair] for k in range(5)]
