"""The WebAssembly build under node replays a seeded headless script as the
native program does: the same trace and the same screens, line for line and
pixel for pixel. The script is what a game of Odd 'n Even played against the
native program sent. A worksheet printed to the PDF file by a seeded script
is the same file from both (but for its date)."""
import filecmp
import os
import re
import shutil
import subprocess

import pytest

import browser
import game
import number_match as nm
from menu_walk import Walk

WORK = os.path.join(browser.ROOT, "build-web", "test-node")
SEED = "1013"
# The desktop's paper as the node build has it (A4, there is no browser language).
C_PAPER = {**{k: v for k, v in os.environ.items() if k != "LC_ALL"}, "LC_PAPER": "C"}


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
        nm.play_odd_even_right(p)
        nm.leave_by_menu(p, "score")
        return recorded(p)


def recorded(p):
    """The lines sent to a recording program, shots in the folder SHOTS, ending with a last shot."""
    p.close()
    lines = [line.replace(p.work, "SHOTS") if line.startswith("shot ") else line for line in p.lines]
    return lines[:-1] + ["shot SHOTS/last.ppm", "close"]


def replay(command, name, lines, *args):
    """Runs the script in a folder of its own; (trace lines with the folder named RUN, shot folder)."""
    run = os.path.join(WORK, name)
    shots = os.path.join(run, "shots")
    os.makedirs(shots)
    path = os.path.join(run, "script")
    with open(path, "w") as f:
        f.write("".join(line.replace("SHOTS", shots) + "\n" for line in lines))
    trace = os.path.join(run, "trace")
    subprocess.run([*command, "--headless", "--script", path, "--trace", trace, "--seed", SEED, "--windows-dir",
                    os.path.join(run, "windows"), "--data-dir", browser.DATA, *(a.replace("RUN", run) for a in args)],
                   check=True, stdout=subprocess.DEVNULL, timeout=600, env=C_PAPER)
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


def without_date_and_tags(pdf):
    """A PDF but for its date and its fonts' subset tags (cairo hashes them
    from numbers as wide as a long, which the two machines differ in)."""
    return re.sub(rb"/([A-Z]{6})\+", b"/SUBSET+", re.sub(rb"/CreationDate \(D:[^)]*\)", b"", pdf))


def test_a_worksheet_printed_by_the_node_build_is_the_desktops_pdf():
    for name in ("printing", "native-print", "node-print"):
        shutil.rmtree(os.path.join(WORK, name), ignore_errors=True)
    with Recording(browser.NATIVE, browser.DATA, os.path.join(WORK, "printing"), "print", ("--seed", SEED)) as p:
        w = Walk(p)
        w.expect("main", 6)
        w.go(4, "worksheet_operation", 5)
        w.go(3, "ranges_3", 5)
        w.choose(2)  # Factors 3-7
        p.wait(1)
        w.print_ok()
        w.expect("main", 6)
        lines = recorded(p)
    pdfs = []
    for command, name in (([browser.NATIVE], "native-print"), (["node", browser.NODE_BUILD], "node-print")):
        replay(command, name, lines, "--print-dir", "RUN/printed")
        with open(os.path.join(WORK, name, "printed", "Worksheet.pdf"), "rb") as f:
            pdfs.append(without_date_and_tags(f.read()))
    assert b"Worksheet for: Multiplication" in subprocess.run(["pdftotext", "-", "-"], input=pdfs[0],
                                                                capture_output=True, check=True).stdout
    assert pdfs[0] == pdfs[1], "the node build's PDF differs from the desktop's"


def test_a_minute_at_the_name_list_gives_the_desktops_trace():
    """The theme (over 20 s, past where a 32-bit size overflowed) ends and
    starts again at the same times in both."""
    for name in ("native-wait", "node-wait"):
        shutil.rmtree(os.path.join(WORK, name), ignore_errors=True)
    lines = ["wait 60000", "key RETURN", "wait 500", "close"]
    native, _ = replay([browser.NATIVE], "native-wait", lines)
    wasm, _ = replay(["node", browser.NODE_BUILD], "node-wait", lines)
    themes = [line.split()[0] for line in native if line.endswith("NBKWAV\\theme.wav")]
    print(f"\nthe theme's starts and ends in 60 s: {themes}")
    assert len(themes) >= 4, native
    assert native == wasm, "\n".join(a + "  |  " + b for a, b in zip(native, wasm) if a != b)
