"""The driver itself: a program that stops answering fails the test within
the answer time limit, naming the last screen taken, not at ctest's limit."""
import os
import stat
import time

import pytest

import game

# answers a screenshot (a black screen of the program's size), then hangs
HANGS_AFTER_A_SHOT = """#!/bin/sh
read -r command path
printf 'P6\\n640 480\\n255\\n' >"$path"
head -c 921600 /dev/zero >>"$path"
echo ok
exec sleep 60
"""


@pytest.fixture
def hanging_program(work_dir):
    path = os.path.join(work_dir, "hangs")
    with open(path, "w") as f:
        f.write(HANGS_AFTER_A_SHOT)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    return path


def test_a_hung_program_fails_in_seconds_naming_the_last_screen(hanging_program, data_dir, work_dir, monkeypatch):
    monkeypatch.setattr(game, "ANSWER_TIMEOUT", 1)
    p = game.Program(hanging_program, data_dir, work_dir, "hung")
    screen = p.look("before")
    started = time.monotonic()
    with pytest.raises(AssertionError, match="no answer to 'wait 250' in 1 s; the last screen .*hung-001-before.ppm"):
        p.wait(250)
    assert time.monotonic() - started < 5
    assert os.path.exists(screen.path)
    assert p.proc.wait(timeout=5) is not None, "the hung program is left running"
