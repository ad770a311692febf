#!/usr/bin/env python3
"""The soak and the broken data files, headless, by hand (not in the test command):

    soak.py tour   NUMBROOK DATA WORK           a tour of the menu tree and one game of each kind,
                                                played by looking at the screen; its lines are kept
                                                in WORK/tour.txt for the runs below
    soak.py broken NUMBROOK DATA WORK [JOBS] [FOLDER]
                                                the tour again once for every picture and sound of
                                                the data folder made missing, empty or garbage, one
                                                at a time (or those of FOLDER, NbkPak or NBKWAV):
                                                each run must end by File > Exit with 0, within a
                                                minute, with nothing on its error output
    soak.py soak   NUMBROOK DATA WORK [GAMES] [TRIPS]
                                                one run of GAMES games (200) and TRIPS round trips
                                                Main Menu > Classroom > Main Menu (1,000), in rounds
                                                of a twentieth; the peak memory after each round

A game here: the activity chosen from its menu, one problem answered with a
card taken at random (right or wrong), then Menu, the score box and back.
"""
import os
import random
import shutil
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import game  # noqa: E402
import number_match as nm  # noqa: E402

NEUTRAL = (70, 72)
# plates from the main menu to each kind of game: Classroom, then the game
KINDS = {
    "numbers to objects": (1, 1, 1),
    "objects to numbers": (1, 1, 2),
    "odd and even": (1, 1, 3),
    "fractions": (1, 1, 4),
    "addition 1-5": (1, 2, 1, 1),
    "subtraction 3-7": (1, 2, 2, 2),
    "times tables 5-9": (1, 2, 3, 3),
    "division 1-9": (1, 2, 4, 4),
}


class Recorder(game.Program):
    """The program, with every line but the screenshots kept for a replay."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.lines = []

    def send(self, line):
        if not line.startswith("shot "):
            self.lines.append(line)
        super().send(line)


def plates(p):
    p.move(NEUTRAL)
    return p.until(lambda s: s.plates(), "a menu").plates()


def to_main_menu(p):
    """Back to the main menu by the last plate of each menu (each is a way back)."""
    for _ in range(6):
        shown = plates(p)
        if len(shown) == 6:
            return
        p.click(shown[-1][:2])
    raise AssertionError("the main menu never came back")


def play_game(p, path, chance):
    for k in path:
        p.choose_plate(k)
    board = p.until(lambda s: s.asking(), "a problem")
    cards = board.face_up_cards()
    lowest = max(c.rect[1] for c in cards)
    answers = [c for c in cards if c.rect[1] == lowest]  # the row of answer cards
    p.click(chance.choice(answers).centre)
    p.wait(3000)
    for _ in range(20):  # Menu, until the score box shows
        s = p.look()
        if not s.face_up_cards() and not s.face_down_cards():
            break
        icon = s.icon("Menu")
        if icon and icon.active:
            p.click(icon.centre)
        p.wait(500)
    p.wait(500)
    p.click((320, 240))  # the score box: back to the activity's menu
    to_main_menu(p)


def finish(p, label):
    p.choose_plate(6)  # Quit
    status = p.finish()
    trace = p.trace()
    assert status == 0, f"{label}: exit code {status}"
    assert trace[-2].endswith("live dcs 0 objects 0"), f"{label}: {trace[-2]}"


def tour(numbrook, data, work):
    chance = random.Random(16)
    p = Recorder(numbrook, data, work, "tour", ("--seed", "16"))
    nm.start_as_new_student(p, "Soak", "Tour")
    for path in ((1, 1), (1, 2, 1), (1, 2, 2), (1, 2, 3), (1, 2, 4)):  # the classroom's menus, and back
        for k in path:
            p.choose_plate(k)
        to_main_menu(p)
    for kind, path in KINDS.items():
        play_game(p, path, chance)
        print(f"tour: {kind} played", flush=True)
    finish(p, "tour")
    with open(os.path.join(work, "tour.txt"), "w") as f:
        f.write("\n".join(p.lines + ["key ALT+F", "key X"]) + "\n")
    print(f"tour: {len(p.lines)} lines kept in {work}/tour.txt")


def broken_copy(data, work, name, how):
    """A copy of the data folder (links) in which name (every spelling of it) is broken."""
    folder, file = os.path.split(name)
    copy = os.path.join(work, "data-" + file.lower() + "-" + how)
    shutil.rmtree(copy, ignore_errors=True)
    for sub in os.listdir(data):
        src = os.path.join(data, sub)
        if os.path.isdir(src):
            os.makedirs(os.path.join(copy, sub))
            for f in os.listdir(src):
                if sub == folder and f.lower() == file.lower():
                    continue
                os.symlink(os.path.join(src, f), os.path.join(copy, sub, f))
    if how != "missing":
        content = b"" if how == "empty" else bytes(random.Random(name).randrange(256) for _ in range(1000))
        with open(os.path.join(copy, folder, file), "wb") as f:
            f.write(content)
    return copy


def broken_run(numbrook, data, work, name, how):
    copy = broken_copy(data, work, name, how)
    label = f"{name} {how}"
    start = time.time()
    try:
        run = subprocess.run([numbrook, "--headless", "--seed", "16", "--script", os.path.join(work, "tour.txt"),
                              "--windows-dir", os.path.join(copy, "windows"), "--data-dir", copy],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)
        status, err = run.returncode, run.stderr.decode(errors="replace")
    except subprocess.TimeoutExpired:
        status, err = "hung", ""
    shutil.rmtree(copy, ignore_errors=True)
    ok = status == 0 and not err.strip()
    return label, ok, status, err[-400:], time.time() - start


def broken(numbrook, data, work, jobs, folders=("NbkPak", "NBKWAV")):
    names = {}
    for folder in folders:
        for f in sorted(os.listdir(os.path.join(data, folder))):
            names.setdefault(os.path.join(folder, f.lower()), os.path.join(folder, f))
    runs = [(name, how) for name in names.values() for how in ("missing", "empty", "garbage")]
    bad, longest = [], 0.0
    with ThreadPoolExecutor(jobs) as pool:
        for label, ok, status, err, took in pool.map(lambda r: broken_run(numbrook, data, work, *r), runs):
            longest = max(longest, took)
            if not ok:
                bad.append((label, status, err))
                print(f"broken: {label}: exit {status} {err}", flush=True)
    print(f"broken: {len(names)} files, {len(runs)} runs, {len(runs) - len(bad)} ended well, {len(bad)} did not; "
          f"longest run {longest:.1f} s")
    return not bad


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def soak(numbrook, data, work, games, trips):
    chance = random.Random(200)
    p = game.Program(numbrook, data, work, "soak", ("--seed", "200"))
    nm.start_as_new_student(p, "Soak", "Test")
    main = plates(p)
    p.click(main[0][:2])  # Classroom, to learn where its way back is
    back = plates(p)[-1][:2]
    p.click(back)
    rounds, kinds = 20, list(KINDS.values())
    peaks, played, tripped = [], 0, 0
    start = time.time()
    for r in range(rounds):
        for _ in range(trips // rounds):
            p.move(NEUTRAL)
            p.click(main[0][:2])
            p.move(NEUTRAL)
            p.click(back)
            tripped += 1
        assert len(plates(p)) == 6, "the round trips ended away from the main menu"
        for _ in range(games // rounds):
            play_game(p, kinds[played % len(kinds)], chance)
            played += 1
        for f in os.listdir(work):  # the screenshots of the round, but those the driver still holds
            if f.endswith(".ppm") and os.path.join(work, f) not in (p.last_shot, p._discarded):
                os.remove(os.path.join(work, f))
        peaks.append(peak_kib(p.proc.pid))
        print(f"soak: round {r + 1}: {played} games, {tripped} round trips, peak {peaks[-1]} KiB, "
              f"{time.time() - start:.0f} s", flush=True)
    finish(p, "soak")
    starts = sum(1 for line in p.trace() if "open NbkPak\\NBKBRD" in line)
    growth = peaks[-1] - peaks[0]
    print(f"soak: {played} games ({starts} boards opened), {tripped} round trips; peak memory {peaks[0]} KiB after "
          f"the first round, {peaks[-1]} KiB at the end: growth {growth} KiB; the trace ends "
          f"'{p.trace()[-2].split(' ', 1)[1]}'")
    return growth < 1024


def main():
    what, numbrook, data, work = sys.argv[1:5]
    folders = [a for a in sys.argv[5:] if not a.isdigit()]
    rest = [int(a) for a in sys.argv[5:] if a.isdigit()]
    os.makedirs(work, exist_ok=True)
    shutil.rmtree(os.path.join(work, "windows"), ignore_errors=True)  # a first start: no students yet
    data = os.path.abspath(data)
    if what == "tour":
        tour(numbrook, data, work)
        ok = True
    elif what == "broken":
        ok = broken(numbrook, data, work, rest[0] if rest else 4, *([folders] if folders else []))
    else:
        ok = soak(numbrook, data, work, *(rest or [200, 1000]))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
