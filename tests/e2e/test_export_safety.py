"""What the teacher's exports from the command line can meet: long paths, a
target that is the students' file, a shared folder with a link planted in
it, a umask, a pipe where the students' file should be, names a spreadsheet
would run, leftovers of killed runs, backslashes in the user's paths. Each
ends with exit 0 and the file, or exit 1 with one line that says why, and
nothing else changed. Run by ctest with NUMBROOK, NUMBROOK_DATA and
NUMBROOK_WORK set."""
import concurrent.futures
import csv
import io
import os
import shutil
import subprocess
import sys
import time

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402
import number_match as nm  # noqa: E402
from test_class_exports import digest, record, run  # noqa: E402

WORK = os.environ.get("NUMBROOK_WORK", "/tmp/numbrook-export-safety")
OPTIONS = {"csv": "--export-scores", "pdf": "--class-report"}
CLASS = [("Ann", "Lee", [(1, 2)] * 8), ("Bo", "Kim", [(3, 4)] * 8)]
# The desktop keeps a lock file beside the students' file; the node build
# (run by the web tests with NUMBROOK_LOCK_FILE=0) takes no lock.
LOCK = ["numbrook.lock"] if os.environ.get("NUMBROOK_LOCK_FILE", "1") == "1" else []


@pytest.fixture
def work(request):
    folder = os.path.join(WORK, request.node.name.replace("[", "-").replace("]", ""))
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def windows_with(work, students=CLASS, folder="windows", rexodata="rexodata", name="nbk.dat"):
    windows = os.path.join(work, folder)
    os.makedirs(os.path.join(windows, rexodata), exist_ok=True)
    path = os.path.join(windows, rexodata, name)
    with open(path, "wb") as f:
        f.write(b"".join(record(*s) for s in students) + bytes(192))
    return windows, path


def listing(folder):
    return sorted(os.listdir(folder))


def rows(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.reader(io.StringIO(f.read(), newline="")))


def deep_folder(base, length):
    """A folder made under base whose path is length characters."""
    path = base
    while len(path) < length:
        path = os.path.join(path, "d" * min(200, length - len(path) - 1))
    os.makedirs(path, exist_ok=True)
    return path


@pytest.mark.parametrize("ext", list(OPTIONS))
@pytest.mark.parametrize("length", [282, 300, 1023])
def test_a_long_target_is_written_whole(work, ext, length):
    length = max(length, len(work) + 60)  # a clone deep enough starts further on
    windows, path = windows_with(work)
    folder = deep_folder(work, length - 40)
    target = os.path.join(folder, "t" * (length - len(folder) - 1 - 4) + "." + ext)
    assert len(target) == length
    done = run(windows, OPTIONS[ext], target)
    assert done.returncode == 0, done.stderr
    assert listing(folder) == [os.path.basename(target)]
    if ext == "csv":
        assert [r[:2] for r in rows(target)[1:]] == [["Ann", "Lee"], ["Bo", "Kim"]]


@pytest.mark.parametrize("ext", list(OPTIONS))
@pytest.mark.parametrize("length, why", [(250, None), (255, None), (256, "file name too long")])
def test_a_long_file_name_is_written_or_refused_and_leaves_nothing(work, ext, length, why):
    windows, _ = windows_with(work)
    out = os.path.join(work, "out")
    os.makedirs(out)
    target = os.path.join(out, "n" * (length - 4) + "." + ext)
    done = run(windows, OPTIONS[ext], target)
    if why:
        assert done.returncode == 1 and done.stderr == f"numbrook: cannot write '{target}': {why}\n"
        assert listing(out) == []
    else:
        assert done.returncode == 0, done.stderr
        assert listing(out) == [os.path.basename(target)]


@pytest.mark.parametrize("ext", list(OPTIONS))
def test_a_path_longer_than_the_platform_takes_is_refused(work, ext):
    windows, path = windows_with(work)
    target = os.path.join(work, "/".join(["p" * 200] * 20) + "." + ext)  # 4,000 characters and more
    done = run(windows, OPTIONS[ext], target)
    assert done.returncode == 1 and done.stderr.count("\n") == 1, done.stderr
    assert "is too long: at most 1023 characters" in done.stderr
    assert listing(work) == ["windows"]


@pytest.mark.parametrize("length, status", [(200, 0), (767, 0), (768, 1)])
def test_a_long_windows_folder_is_used_or_refused_with_its_reason(work, length, status):
    length = max(length, len(work) + 10)
    windows = deep_folder(work, length)
    assert len(windows) == length
    windows_with(windows, folder=".")
    target = os.path.join(work, "scores.csv")
    done = run(windows, "--export-scores", target)
    assert done.returncode == status, done.stderr
    if status:
        assert "is too long: at most 767 characters" in done.stderr and not os.path.exists(target)
    else:
        assert [r[:2] for r in rows(target)[1:]] == [["Ann", "Lee"], ["Bo", "Kim"]]


# Targets that name the students' file, its copy under change, or the lock:
# each relative to the windows folder; a link made to the file when asked.
STUDENTS_TARGETS = [
    ("rexodata/nbk.dat", None),
    ("./rexodata/../rexodata/nbk.dat", None),
    ("rexodata/nbk.dat.new", None),
    ("numbrook.lock", None),
    ("alias.csv", "symlink"),
    ("hard.csv", "link"),
]


@pytest.mark.parametrize("ext", list(OPTIONS))
@pytest.mark.parametrize("relative, made", STUDENTS_TARGETS)
def test_an_export_aimed_at_the_students_file_is_refused_and_changes_nothing(work, ext, relative, made):
    windows, path = windows_with(work)
    if made:
        getattr(os, made)(path, os.path.join(windows, relative))
    before, names = digest(path), listing(os.path.join(windows, "rexodata"))
    target = os.path.join(windows, relative)
    done = run(windows, OPTIONS[ext], target)
    assert done.returncode == 1, done.stderr
    assert done.stderr == f"numbrook: '{target}' is the students' file; choose another name\n"
    assert digest(path) == before and listing(os.path.join(windows, "rexodata")) == names


def test_the_students_file_found_without_regard_to_case_is_refused_too(work):
    """The program finds REXODATA/NBK.DAT for its rexodata\\nbk.dat."""
    windows, path = windows_with(work, rexodata="REXODATA", name="NBK.DAT")
    before = digest(path)
    for option in OPTIONS.values():
        done = run(windows, option, path)
        assert done.returncode == 1 and "is the students' file" in done.stderr, done.stderr
    assert digest(path) == before


@pytest.mark.parametrize("ext", list(OPTIONS))
def test_a_link_planted_in_a_shared_folder_is_never_followed(work, ext):
    """Another user's links at every name the old exports used, in a folder
    all may write: the export writes its own file; the victim stays."""
    windows, _ = windows_with(work)
    shared = os.path.join(work, "shared")
    os.makedirs(shared)
    os.chmod(shared, 0o1777 if ext == "pdf" else 0o777)
    victim = os.path.join(work, "victim.txt")
    with open(victim, "w") as f:
        f.write("victim")
    target = os.path.join(shared, "out." + ext)
    planted = [f"out.{ext}.{n}.tmp" for n in range(50)] + ["out." + ext + ".new"]
    for name in planted:
        os.symlink(victim, os.path.join(shared, name))
    done = run(windows, OPTIONS[ext], target)
    assert done.returncode == 0, done.stderr
    with open(victim) as f:
        assert f.read() == "victim"
    assert listing(shared) == sorted(planted + ["out." + ext])
    assert not os.path.islink(target)


def test_parallel_exports_to_one_target_all_succeed(work):
    windows, _ = windows_with(work)
    target = os.path.join(work, "scores.csv")
    with concurrent.futures.ThreadPoolExecutor(3) as pool:
        done = list(pool.map(lambda _: run(windows, "--export-scores", target), range(60)))
    failed = [d.stderr for d in done if d.returncode != 0]
    assert not failed, failed[:3]
    assert listing(work) == ["scores.csv", "windows"]
    assert len(rows(target)) == 3


def test_cells_a_spreadsheet_would_run_are_written_as_text(work):
    names = [("=1+2", "+SUM(A1)", [(0, 0)] * 8), ('=HYPERLINK("http://x.example/a"', "-x", [(0, 0)] * 8),
             ("@cmd", "\tTab", [(0, 0)] * 8), ("\rCR", "a=b", [(0, 0)] * 8), ("Ann", "O'Neil", [(0, 0)] * 8)]
    windows, _ = windows_with(work, names)
    target = os.path.join(work, "scores.csv")
    assert run(windows, "--export-scores", target).returncode == 0
    assert [r[:2] for r in rows(target)[1:]] == [
        ["'=1+2", "'+SUM(A1)"], ['\'=HYPERLINK("http://x.example/a"', "'-x"], ["'@cmd", "'\tTab"],
        ["'\rCR", "a=b"], ["Ann", "O'Neil"]]


def test_a_formula_typed_in_the_name_dialog_is_exported_as_text(work):
    """The names as a teacher types them in the dialog; the export shows
    them in a spreadsheet as typed, never runs them."""
    first, last = "=1+2", '=HYPERLINK("http://x.example/a"'
    windows = os.path.join(work, "windows")
    with game.Program(os.environ["NUMBROOK"], os.environ["NUMBROOK_DATA"], work, "typed", windows_dir=windows) as p:
        nm.start_as_new_student(p, first, last)
        p.until(lambda s: len(s.plates()) == 6, "the main menu")
        p.close()
    assert p.status == 0
    target = os.path.join(work, "scores.csv")
    assert run(windows, "--export-scores", target).returncode == 0
    assert [r[:2] for r in rows(target)[1:]] == [["'" + first, "'" + last]]


def run_with_umask(mask, args):
    return subprocess.run(args, capture_output=True, text=True, timeout=60, preexec_fn=lambda: os.umask(mask))


def start_once(work, windows, mask=0o022):
    """The program started headless on windows, on as the guest, then closed."""
    script = os.path.join(work, "script.txt")
    with open(script, "w") as f:
        f.write("wait 2500\nkey ESCAPE\nclose\n")
    done = run_with_umask(mask, [os.environ["NUMBROOK"], "--headless", "--script", script, "--windows-dir", windows,
                                 "--data-dir", os.environ["NUMBROOK_DATA"]])
    assert done.returncode == 0, done.stderr


@pytest.mark.parametrize("mask", [0o077, 0o022, 0o002])
def test_every_file_made_takes_the_umask(work, mask):
    """The exports, and a first start's folders, students' file and lock."""
    windows, _ = windows_with(work)
    made = {}
    for ext, option in OPTIONS.items():
        target = os.path.join(work, "out." + ext)
        assert run_with_umask(mask, [os.environ["NUMBROOK"], "--windows-dir", windows, option, target]).returncode == 0
        made[target] = 0o666
    fresh = os.path.join(work, "fresh")
    start_once(work, fresh, mask)
    made.update({fresh: 0o777, os.path.join(fresh, "rexodata"): 0o777,
                 os.path.join(fresh, "rexodata", "nbk.dat"): 0o666, **{os.path.join(fresh, n): 0o666 for n in LOCK}})
    modes = {p: oct(os.stat(p).st_mode & 0o777) for p in made}
    assert modes == {p: oct(m & ~mask) for p, m in made.items()}


@pytest.mark.parametrize("ext", list(OPTIONS))
@pytest.mark.parametrize("what, make, why", [
    ("a pipe", os.mkfifo, "it is not a regular file"),
    ("a folder", os.makedirs, "is a directory"),
])
def test_a_students_file_that_is_no_file_is_said_at_once(work, ext, what, make, why):
    windows = os.path.join(work, "windows")
    os.makedirs(os.path.join(windows, "rexodata"))
    make(os.path.join(windows, "rexodata", "nbk.dat"))
    target = os.path.join(work, "out." + ext)
    done = run(windows, OPTIONS[ext], target)
    assert done.returncode == 1, what
    assert done.stderr == (f"numbrook: cannot read the students' file '{windows}/rexodata/nbk.dat': {why}\n")
    assert not os.path.exists(target)


@pytest.mark.parametrize("ext", list(OPTIONS))
@pytest.mark.parametrize("where, why", [
    ("a-folder", "is a directory"),
    ("missing/out", "no such file or directory"),
    ("a-file/out", "not a directory"),
])
def test_cannot_write_says_why(work, ext, where, why):
    windows, _ = windows_with(work)
    os.makedirs(os.path.join(work, "a-folder"))
    with open(os.path.join(work, "a-file"), "w") as f:
        f.write("x")
    target = os.path.join(work, where)
    done = run(windows, OPTIONS[ext], target)
    assert done.returncode == 1
    assert done.stderr == f"numbrook: cannot write '{target}': {why}\n"
    assert listing(work) == ["a-file", "a-folder", "windows"] and listing(os.path.join(work, "a-folder")) == []


def test_a_students_file_longer_than_an_export_takes_is_said(work):
    windows, _ = windows_with(work, [(f"S{k}", "X", [(1, 1)] * 8) for k in range(400)])
    target = os.path.join(work, "scores.csv")
    done = run(windows, "--export-scores", target)
    assert done.returncode == 0
    assert done.stderr == ("numbrook: the students' file holds more students than an export takes; "
                           f"'{target}' has the first 341\n")
    assert len(rows(target)) == 342


def age(path, seconds):
    t = time.time() - seconds
    os.utime(path, (t, t), follow_symlinks=False)


def test_the_leftovers_of_killed_runs_go_and_nothing_else(work):
    """At the next start and the next export into a folder: only the
    program's own temporary names (and in the windows folder a copy beside
    its file), only regular files of this user, only when a minute old."""
    windows, path = windows_with(work)
    rexodata = os.path.join(windows, "rexodata")
    out = os.path.join(work, "out")
    os.makedirs(out)
    stale = [os.path.join(rexodata, ".numbrook-Ab3dE9"), os.path.join(rexodata, "nbk.dat.new"),
             os.path.join(windows, ".numbrook-000000"), os.path.join(out, ".numbrook-zZzZzZ")]
    kept = [os.path.join(rexodata, ".numbrook-young1"), os.path.join(rexodata, ".numbrook-short"),
            os.path.join(rexodata, ".numbrook-toolong"), os.path.join(rexodata, "notes.new"),
            os.path.join(rexodata, "x.tmp"), os.path.join(out, "keep.new"), os.path.join(out, "keep"),
            os.path.join(out, ".numbrook-Other1"), os.path.join(out, ".numbrook-linked")]
    for name in stale + kept[1:]:
        with open(name, "w") as f:
            f.write("x")
        age(name, 120)
    with open(kept[0], "w") as f:
        f.write("young")
    os.chown(os.path.join(out, ".numbrook-Other1"), 65534, 65534)  # another user's
    os.remove(os.path.join(out, ".numbrook-linked"))
    os.symlink(path, os.path.join(out, ".numbrook-linked"))
    age(os.path.join(out, ".numbrook-linked"), 120)
    assert run(windows, "--export-scores", os.path.join(out, "s.csv")).returncode == 0
    assert [p for p in stale if os.path.lexists(p)] == []
    assert [p for p in kept if not os.path.lexists(p)] == []
    # and at a start of the program
    for name in stale[:3]:
        with open(name, "w") as f:
            f.write("x")
        age(name, 120)
    start_once(work, windows)
    assert [p for p in stale if os.path.lexists(p)] == []
    assert [p for p in kept if not os.path.lexists(p)] == []


def test_backslashes_in_the_users_paths_are_part_of_the_names(work):
    windows = os.path.join(work, "a\\b")
    windows_with(windows, folder=".")
    for ext, option in OPTIONS.items():
        target = os.path.join(work, f"c\\d.{ext}")
        done = run(windows, option, target)
        assert done.returncode == 0, done.stderr
    assert listing(work) == ["a\\b", "c\\d.csv", "c\\d.pdf"]
    start_once(work, windows)
    assert listing(windows) == LOCK + ["rexodata"] and listing(work) == ["a\\b", "c\\d.csv", "c\\d.pdf",
                                                                                  "script.txt"]
