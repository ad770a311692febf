"""Starts that must end soon and say why: scripts that are endless, too long
a line or a folder; a display that accepts and never answers; no home
folder to keep the students' file in."""
import os
import shutil
import subprocess
import time

import pytest

NUMBROOK = os.environ["NUMBROOK"]
DATA = os.environ["NUMBROOK_DATA"]
WORK = os.environ["NUMBROOK_WORK"]


def scratch(name):
    folder = os.path.join(WORK, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


class Run:
    """The program's end: code (negative: the signal), seconds, peak memory
    in MB, standard error."""

    def __init__(self, args, env=None, timeout=15, signal_after=None, cwd=None):
        start = time.monotonic()
        proc = subprocess.Popen([NUMBROOK, *args], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, env=env, cwd=cwd)
        if signal_after is not None:
            sig, after = signal_after
            time.sleep(after)
            proc.send_signal(sig)
            start = time.monotonic()
        while True:
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() - start > timeout:
                proc.kill()
                pid, status, usage = os.wait4(proc.pid, 0)
                break
            time.sleep(0.005)
        self.seconds = time.monotonic() - start
        self.code = os.waitstatus_to_exitcode(status)
        self.megabytes = usage.ru_maxrss / 1024
        self.err = proc.stderr.read().decode(errors="replace")
        proc.returncode = self.code


def headless(work, script):
    return ["--headless", "--script", script, "--windows-dir", os.path.join(work, "windows"), "--data-dir", DATA]


def test_an_endless_script_line_ends_the_run_at_once():
    run = Run(headless(scratch("zero"), "/dev/zero"), timeout=3)
    assert run.code == 2, run.err
    assert run.seconds < 1
    assert run.megabytes < 100
    assert run.err.count("\n") == 1 and "script line 1: longer than 65536 characters" in run.err, run.err


def test_a_long_line_is_refused_without_being_echoed():
    work = scratch("long")
    script = os.path.join(work, "long.txt")
    with open(script, "w") as f:
        f.write("wait 1\n" + "type " + "x" * 10_000_000 + "\n")
    run = Run(headless(work, script))
    assert run.code == 2
    assert "script line 2: longer than 65536 characters" in run.err
    assert len(run.err) < 1000, f"{len(run.err)} characters on standard error"


def test_a_folder_as_script_is_refused():
    work = scratch("folder")
    run = Run(headless(work, work))
    assert run.code == 2
    assert run.err == f"numbrook: cannot read the script '{work}': it is a folder\n"
