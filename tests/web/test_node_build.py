"""The WebAssembly build under node replays a seeded headless script as the
native program does: the same trace and the same screens, line for line and
pixel for pixel. The script is what a game of Odd 'n Even played against the
native program sent."""
import filecmp
import os
import shutil
import subprocess

import pytest

import browser
import game
import number_match as nm

WORK = os.path.join(browser.ROOT, "build-web", "test-node")
SEED = "1013"


class Recording(game.Program):
    """The native program, every script line it was sent kept."""

    def __init__(self, *args, **kwargs):
        self.lines = []
        super().__init__(*args, **kwargs)

    def send(self, line):
        self.lines.append(line)
        super().send(line)


@pytest.fixture(scope="module")
def script():
    shutil.rmtree(WORK, ignore_errors=True)
    played = os.path.join(WORK, "played")
    with Recording(browser.NATIVE, browser.DATA, played, "oddeven", ("--seed", SEED)) as p:
        nm.start_as_new_student(p, "Olive", "Even")
        nm.open_activity(p, 3)
        for k in range(9):
            board, cards, number, odd, even = nm.odd_even_problem(p)
            nm.answer(p, board, cards, odd if number % 2 else even)
            if k < 8:
                nm.click_icon_until(p, "Next", lambda s: not nm.icon_active(s, "Next"))
        nm.leave_by_menu(p, "score")
        p.close()
    lines = [line.replace(played, "SHOTS") if line.startswith("shot ") else line for line in p.lines]
    return lines[:-1] + ["shot SHOTS/last.ppm", "close"]


def replay(command, name, lines):
    """Runs the script in a folder of its own; (trace lines with the folder named RUN, shot folder)."""
    run = os.path.join(WORK, name)
    shots = os.path.join(run, "shots")
    os.makedirs(shots)
    path = os.path.join(run, "script")
    with open(path, "w") as f:
        f.write("".join(line.replace("SHOTS", shots) + "\n" for line in lines))
    trace = os.path.join(run, "trace")
    subprocess.run([*command, "--headless", "--script", path, "--trace", trace, "--seed", SEED, "--windows-dir",
                    os.path.join(run, "windows"), "--data-dir", browser.DATA], check=True, stdout=subprocess.DEVNULL,
                   timeout=600)
    with open(trace, encoding="latin-1") as f:
        return [line.rstrip("\n").replace(run, "RUN") for line in f], shots


def test_the_node_build_replays_the_native_trace_and_screens(script):
    native, native_shots = replay([browser.NATIVE], "native", script)
    wasm, wasm_shots = replay(["node", browser.NODE_BUILD], "node", script)
    assert any("sound-start" in line for line in native) and native[-1].endswith("exit 0"), native[-3:]
    first = next((i for i, (a, b) in enumerate(zip(native, wasm)) if a != b), min(len(native), len(wasm)))
    assert native == wasm, f"line {first}: native {native[first:first + 2]}, node {wasm[first:first + 2]}"
    names = sorted(os.listdir(native_shots))
    assert names and names == sorted(os.listdir(wasm_shots))
    match, mismatch, errors = filecmp.cmpfiles(native_shots, wasm_shots, names, shallow=False)
    assert not mismatch and not errors, f"screens differ: {mismatch + errors}"
