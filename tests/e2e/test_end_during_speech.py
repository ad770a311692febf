"""A signal or the close box while the program speaks, in each game: the
program ends through its quit path with exit 0, the students' file whole
and the lock free."""
import os
import re
import shutil
import signal
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import faults  # noqa: E402
import game  # noqa: E402
import number_match as nm  # noqa: E402

NUMBROOK = os.environ["NUMBROOK"]
DATA = os.environ["NUMBROOK_DATA"]
WORK = os.environ["NUMBROOK_WORK"]


def open_numbers_to_objects(p):
    nm.open_activity(p, 1)


def open_odd_even(p):
    nm.open_activity(p, 3)


def open_fractions(p):
    nm.open_activity(p, 4)


def open_addition_facts(p):
    p.choose_plate(1)  # Classroom
    p.choose_plate(2)  # Learn the Facts
    p.choose_plate(1)  # Addition
    p.choose_plate(1)  # its first range


GAMES = {"numbers": open_numbers_to_objects, "odd_even": open_odd_even, "fractions": open_fractions,
         "facts": open_addition_facts}


def speaking(p):
    """Whether a sound has started and not ended by now, as the trace says."""
    playing = set()
    for line in p.trace():
        m = re.match(r"\d+ sound-(start|end) (.*)$", line)
        if m and m.group(1) == "start":
            playing.add(m.group(2))
        elif m:
            playing.discard(m.group(2))
    return bool(playing - {"NBKWAV\\theme.wav"})


@pytest.mark.parametrize("ending", ["SIGTERM", "SIGINT", "close"])
@pytest.mark.parametrize("name", GAMES)
def test_an_end_asked_during_speech_is_the_quit(name, ending):
    work = os.path.join(WORK, f"{name}-{ending}")
    shutil.rmtree(work, ignore_errors=True)
    with game.Program(NUMBROOK, DATA, work, "speech", ("--seed", "7")) as p:
        nm.start_as_new_student(p, "Sam", "Speaks")
        GAMES[name](p)
        p.until(lambda s: s.face_up_cards(), "the board")
        for _ in range(200):
            if speaking(p):
                break
            p.wait(30)
        assert speaking(p), "the program never spoke on its board"
        p.wait(30)  # the program reads the next line inside the sound's wait
        assert speaking(p)
        if ending == "close":
            p.close()
            p.proc.stdin.close()
        else:
            p.proc.send_signal(getattr(signal, ending))
        try:
            p.status = p.proc.wait(timeout=5)
        finally:
            p.proc.kill()
    with open(p.err_path) as f:
        err = f.read()
    assert p.status == 0, f"exit code {p.status}: {err}"
    assert p.trace()[-1].endswith(" exit 0")
    with open(os.path.join(p.windows, "rexodata", "nbk.dat"), "rb") as f:
        students = f.read()
    assert len(students) % 192 == 0 and students.startswith(b"Sam\0"), "the students' file is whole"
    assert faults.lock_is_free(p.windows)
