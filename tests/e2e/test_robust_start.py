"""Whole runs where the machine is not as it should be: a lock that cannot be
taken stops the start; SIGTERM ends a waiting program with 0; a theme that
ends at once lets the input through; a menu without its backdrop is drawn
and works; a full disk (a small file system of its own) leaves the
students' file byte for byte."""
import os
import re
import signal
import struct
import subprocess

import pytest

import trace_lines
from trace_lines import events, last_event

NEW_NAME = ["key TAB", "key TAB", "key RETURN"]  # from the list to New Name, pressed


def students(path, count):
    """A students' file of count records of a pattern."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(bytes((i * 7 + 3) % 256 if i % 192 >= 8 else 65 + i // 192 for i in range(count * 192)))


def data_without(work_dir, data_dir, name, file, content=None):
    """A copy of the data (links) where file is missing or holds content."""
    copy = os.path.join(work_dir, "data-" + name)
    subprocess.run(["cp", "-rs", os.path.realpath(data_dir), copy], check=True)
    os.remove(os.path.join(copy, file))
    if content is not None:
        with open(os.path.join(copy, file), "wb") as f:
            f.write(content)
    return copy


def students_file(work_dir):
    return os.path.join(work_dir, "windows", "rexodata", "nbk.dat")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def test_a_lock_that_cannot_be_taken_stops_the_start(run_script, work_dir):
    students(students_file(work_dir), 3)
    before = read(students_file(work_dir))
    os.mkdir(os.path.join(work_dir, "windows", "numbrook.lock"))  # a folder in the lock's place
    run = run_script("lock", ["wait 2500", "key RETURN", "close"])
    assert run.status == 1, f"exit code {run.status}"
    assert re.search(r"^numbrook: cannot take the lock '.*numbrook.lock'", run.err, re.M), run.err
    assert not run.trace, f"the program ran ({run.trace[:3]})"
    assert read(students_file(work_dir)) == before, "the students' file changed"


def test_sigterm_at_the_name_list_ends_with_0(program, work_dir):
    p = program("term")
    p.wait(2500)
    assert any(e.startswith('dialog "NAME_DLOG"') for e in events(p.trace())), "no name list"
    p.proc.send_signal(signal.SIGTERM)
    assert p.proc.wait(timeout=30) == 0
    assert last_event(p.trace()) == "exit 0"


def theme(samples):
    """A wave file of samples of silence."""
    data = bytes(2 * samples)
    fmt = struct.pack("<HHIIHH", 1, 1, 22050, 44100, 2, 16)
    body = b"WAVEfmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


@pytest.mark.parametrize("samples", [0, 20])
def test_a_theme_that_ends_at_once_lets_the_input_through(run_script, work_dir, data_dir, samples):
    copy = data_without(work_dir, data_dir, "theme", os.path.join("NBKWAV", "theme.wav"), theme(samples))
    run = run_script("theme", ["wait 2500", "key ESCAPE", "wait 500", "key ALT+F", "key X"], "--data-dir", copy)
    assert run.status == 0, f"exit code {run.status}: {run.err}"
    assert last_event(run.trace) == "exit 0"
    starts = events(run.trace).count("open NBKWAV\\theme.wav")
    assert starts <= 3, f"the theme was started {starts} times"


@pytest.mark.parametrize("content", [
    pytest.param(None, id="missing"), pytest.param(b"", id="empty"), pytest.param(b"not a picture at all\n", id="garbage")])
def test_a_menu_without_its_backdrop_shows_its_plates_and_works(program, work_dir, data_dir, content):
    copy = data_without(work_dir, data_dir, "menu", os.path.join("NbkPak", "nbkmenu.PCX"), content)
    with program("menu", data=copy) as p:
        p.start_as_guest()
        p.move(p.neutral_point())
        plates = p.look("main").plates()
        assert len(plates) == 6, f"the main menu shows {len(plates)} plates ({p.last_shot})"
        p.click(plates[0][:2])  # Classroom
        p.move(p.neutral_point())
        shown = len(p.look("classroom").plates())
        assert shown == 3, f"the classroom menu shows {shown} plates ({p.last_shot})"
        p.key("ALT+F")
        p.proc.stdin.write(b"key X\n")  # File > Exit: the program ends without an answer
    assert p.status == 0, f"exit code {p.status}"


# the Windows directory on a file system of 16 KiB of its own, filled up;
# or, where nothing may be mounted, files limited to what it holds
ON_A_SMALL_DISK = """
mount -t tmpfs -o size=16k tmpfs "$SMALL" || exit 90
mkdir -p "$SMALL/rexodata" && cp "$FILE" "$SMALL/rexodata/nbk.dat" && : >"$SMALL/numbrook.lock"
dd if=/dev/zero of="$SMALL/filler" bs=1k count=64 2>/dev/null
"$@" --windows-dir "$SMALL"
status=$?
cp "$SMALL/rexodata/nbk.dat" "$AFTER"
ls "$SMALL/rexodata" >"$LISTING"
exit $status
"""
IN_SMALL_FILES = """
trap '' XFSZ
ulimit -f 4  # 4 KiB: the 4,032 bytes fit, one more record does not
"$@" --windows-dir "$(dirname "$(dirname "$FILE")")"
status=$?
cp "$FILE" "$AFTER"
ls "$(dirname "$FILE")" >"$LISTING"
exit $status
"""


def can_mount():
    return subprocess.run(["unshare", "-m", "bash", "-c", "mount -t tmpfs -o size=16k tmpfs /mnt"],
                          capture_output=True).returncode == 0


def test_a_full_disk_leaves_the_students_file_as_it_was(numbrook, data_dir, work_dir):
    file = students_file(work_dir)
    students(file, 21)
    before = read(file)
    script = os.path.join(work_dir, "full.txt")
    with open(script, "w") as f:
        f.write("\n".join(["wait 2500", *NEW_NAME, "type Kim", "key TAB", "type Lo", "key RETURN", "key RETURN",
                           "key ESCAPE", "close"]) + "\n")
    trace = os.path.join(work_dir, "full.trace")
    after = os.path.join(work_dir, "after.dat")
    small = os.path.join(work_dir, "small")
    os.makedirs(small)
    run = [numbrook, "--headless", "--script", script, "--trace", trace, "--data-dir", data_dir]
    listing = os.path.join(work_dir, "full.ls")
    env = dict(os.environ, SMALL=small, FILE=file, AFTER=after, LISTING=listing)
    if can_mount():
        command = ["unshare", "-m", "bash", "-c", ON_A_SMALL_DISK, "full", *run]
    else:
        command = ["bash", "-c", IN_SMALL_FILES, "full", *run]
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, f"exit code {done.returncode}: {done.stderr}"
    assert 'messagebox "" "Kim Lo could not be saved."' in events(trace_lines.read(trace))
    assert read(after) == before, f"the file is {len(read(after))} bytes, not as before"
    with open(listing) as f:
        left = f.read().split()
    assert left == ["nbk.dat"], f"the full disk left {left}"
