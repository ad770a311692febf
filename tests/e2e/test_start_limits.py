"""Starts that must end soon and say why: scripts that are endless, too long
a line or a folder; a display that accepts and never answers; no home
folder to keep the students' file in."""
import os
import pwd
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import faults  # noqa: E402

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
        print(f"{' '.join(args[:3])}: exit {self.code} after {self.seconds:.2f} s, {self.megabytes:.0f} MB")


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


@pytest.fixture
def silent_display():
    """An X display that takes connections and never says a word: the
    environment of a start on it."""
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    for number in range(4000 + os.getpid() % 1000, 6000):
        try:
            listener.bind(f"\0/tmp/.X11-unix/X{number}")
            break
        except OSError:
            continue
    env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XAUTHORITY")}
    env["DISPLAY"] = f":{number}"
    with faults.never_answering(listener):
        yield env


def window_args(work):
    return ["--windows-dir", os.path.join(work, "windows"), "--data-dir", DATA]


@pytest.mark.parametrize("sig", [signal.SIGTERM, signal.SIGINT])
def test_a_signal_ends_a_start_on_a_display_that_never_answers(silent_display, sig):
    work = scratch(f"display-{sig.name}")
    run = Run(window_args(work), env=silent_display, signal_after=(sig, 0.5))
    assert run.seconds < 1, f"{run.seconds:.2f} s after the signal"
    assert run.code == -sig, run.err
    assert faults.lock_is_free(os.path.join(work, "windows"))


def test_a_display_that_never_answers_ends_the_start(silent_display):
    work = scratch("display-silent")
    run = Run(window_args(work), env=silent_display, timeout=20)
    assert run.code == 2, run.err
    assert 9 < run.seconds < 13
    assert run.err.count("\n") == 1 and run.err.startswith("numbrook: cannot open the display"), run.err
    assert faults.lock_is_free(os.path.join(work, "windows"))


@pytest.mark.parametrize("home", [None, ""])
def test_without_a_home_folder_the_start_is_refused(home):
    """No HOME and a user the user database does not know: nothing is made
    in the folder the program was started from."""
    # the stranger must reach the program and the folder, whatever the
    # folders above the build allow: both in folders of their own in /tmp
    work = tempfile.mkdtemp(prefix="numbrook-nohome-")
    os.chmod(work, 0o777)
    bin_dir = tempfile.mkdtemp(prefix="numbrook-nohome-bin-")
    os.chmod(bin_dir, 0o755)
    program = shutil.copy(NUMBROOK, os.path.join(bin_dir, "numbrook"))
    script = os.path.join(work, "close.txt")
    with open(script, "w") as f:
        f.write("wait 3000\nkey ESCAPE\nclose\n")
    env = {k: v for k, v in os.environ.items() if k not in ("HOME", "XDG_DATA_HOME")}
    if home is not None:
        env["HOME"] = home
    if os.geteuid() == 0:
        unknown = next(uid for uid in range(54321, 60000) if uid not in {p.pw_uid for p in pwd.getpwall()})
        setuid = lambda: os.setuid(unknown)  # noqa: E731
    else:
        pytest.fail("needs root, to start as a user the user database does not know")
    try:
        proc = subprocess.run([program, "--headless", "--script", script, "--data-dir", DATA], cwd=work, env=env,
                              preexec_fn=setuid, capture_output=True, text=True, timeout=30)
        assert proc.returncode == 1, proc.stderr
        assert proc.stderr.startswith("numbrook: there is no home folder to keep the students' file in"), proc.stderr
        assert os.listdir(work) == ["close.txt"]
    finally:
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(bin_dir, ignore_errors=True)
