#!/usr/bin/env python3
"""A game replays from its seed: Numbers to Objects played by mouse twice
with --seed 7 asks the same numbers in the same order, with the same trace
and the same screens; --seed 8 asks them in another order.

Usage: seeded_game.py NUMBROOK DATA_DIR WORK_DIR
"""
import filecmp
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402

NUMBROOK, DATA, WORK = sys.argv[1:4]


def fail(message):
    print("FAIL:", message, file=sys.stderr)
    sys.exit(1)


def play(name, seed):
    """One game of nine right answers; the numbers asked and the screens kept."""
    windows = os.path.join(WORK, "windows")  # the same folder each run, new each time
    shutil.rmtree(windows, ignore_errors=True)
    p = game.Program(NUMBROOK, DATA, WORK, name, ("--seed", str(seed)), windows_dir=windows)
    p.start_as_guest()
    p.choose_plate(1)  # Classroom
    p.choose_plate(1)  # Number Match
    p.choose_plate(1)  # Numbers to Objects
    asked, shots = [], []
    for k in range(9):
        s = p.until(lambda s: s.asking() and len(s.face_up_cards()) == 4, "problem")
        cards = s.face_up_cards()
        target, answers = cards[0], sorted(cards[1:], key=lambda c: c.rect[0])
        wanted = s.read_number(target)
        values = [s.count_dots(c) for c in answers]
        if wanted not in values:
            fail(f"{name}: no card of {wanted} dots among {values}")
        asked.append(wanted)
        shots.append(p.keep(f"problem{k + 1}"))
        p.click(answers[values.index(wanted)].centre)
        last = k == 8
        s = p.until(lambda s: s.icon("Menu" if last else "Next") is not None
                    and s.icon("Menu" if last else "Next").active
                    and (not last or not s.icon("Next").active), "Next or Menu")
        p.click(s.icon("Menu" if last else "Next").centre)
    # Menu is shown while the last praise is spoken, when a click is no
    # choice: it is clicked again until the score box shows
    for _ in range(40):
        if p.look().ink((65, 68, 575, 450), (0, 255, 0)):
            break
        p.wait(250)
        p.click(s.icon("Menu").centre)
    shots.append(p.keep("score"))
    p.close()
    p.finish()
    return asked, shots, p.trace()


first, first_shots, first_trace = play("first", 7)
again, again_shots, again_trace = play("again", 7)
other, _, other_trace = play("other", 8)
if sorted(first) != list(range(1, 10)):
    fail(f"seed 7 asked {first}")
if first_trace[0].split()[1:] != ["seed", "7"] or other_trace[0].split()[1:] != ["seed", "8"]:
    fail(f"the traces begin {first_trace[0]!r} and {other_trace[0]!r}")
if again != first:
    fail(f"seed 7 asked {first}, then {again}")
if again_trace != first_trace:
    fail("seed 7 twice, different traces: " + next(f"{a!r} / {b!r}" for a, b in zip(first_trace, again_trace) if a != b))
for a, b in zip(first_shots, again_shots):
    if not filecmp.cmp(a, b, shallow=False):
        fail(f"seed 7 twice, different screens: {a} and {b}")
if other == first:
    fail(f"seeds 7 and 8 both asked {first}")
print(f"seed 7 asked {first} twice, seed 8 {other}")
print("3 passed, 0 failed")
