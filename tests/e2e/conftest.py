"""The program under test for the e2e tests: pytest runs them with
--numbrook PROGRAM --data-dir DATA --work-dir SCRATCH (as ctest does), and
each test gets a scratch folder of its own, named after it, that stays for
a person to look at."""
import os
import re
import shutil
import subprocess
from collections import namedtuple

import pytest

import game
import trace_lines


def pytest_addoption(parser):
    parser.addoption("--numbrook", required=True, help="the program")
    parser.addoption("--data-dir", required=True, help="the program's data folder")
    parser.addoption("--work-dir", required=True, help="a scratch folder for the tests' files")


@pytest.fixture(scope="session")
def numbrook(request):
    return request.config.getoption("--numbrook")


@pytest.fixture(scope="session")
def data_dir(request):
    return request.config.getoption("--data-dir")


@pytest.fixture
def work_dir(request):
    """A new folder for this test, kept after it (screenshots, traces)."""
    name = re.sub(r"[^A-Za-z0-9_.-]+", "_", request.node.name).strip("_")
    path = os.path.join(request.config.getoption("--work-dir"), name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(os.path.join(path, "windows"))
    return path


@pytest.fixture
def program(numbrook, data_dir, work_dir):
    """Starts the headless program driven line by line (game.Program):
    program(name, extra_args, data=..., windows_dir=..., print_dir=...); each
    is ended with the test, killed when it is still running."""
    started = []

    def start(name="run", extra_args=(), data=None, **folders):
        p = game.Program(numbrook, data or data_dir, work_dir, name, extra_args, **folders)
        started.append(p)
        return p

    yield start
    for p in started:
        if p.proc.poll() is None and p.status is None:
            p.proc.kill()
            p.proc.wait()


Run = namedtuple("Run", "status trace out err")


@pytest.fixture
def run_script(numbrook, data_dir, work_dir):
    """Runs the headless program on a whole script: run_script(name, lines,
    *args) -> Run(status, trace lines, standard output, standard error)."""

    def run(name, lines, *args, windows_dir=None):
        script = os.path.join(work_dir, name + ".txt")
        trace = os.path.join(work_dir, name + ".trace")
        with open(script, "w") as f:
            f.write("".join(line + "\n" for line in lines))
        done = subprocess.run(
            [numbrook, "--headless", "--script", script, "--trace", trace,
             "--windows-dir", windows_dir or os.path.join(work_dir, "windows"), "--data-dir", data_dir, *args],
            capture_output=True, text=True, timeout=game.ANSWER_TIMEOUT * 3)
        return Run(done.returncode, trace_lines.read(trace) if os.path.exists(trace) else [], done.stdout, done.stderr)

    return run
