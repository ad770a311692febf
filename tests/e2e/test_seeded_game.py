"""A game replays from its seed: Numbers to Objects played by mouse twice
with --seed 7 asks the same numbers in the same order, with the same trace
and the same screens; --seed 8 asks them in another order."""
import filecmp
import os
import shutil

import pytest

import game
import number_match as nm


def play(numbrook, data_dir, work, name, seed, program=game.Program):
    """One game of nine right answers: (numbers asked, screens kept, trace);
    program starts the program and drives it (game.Program's calls)."""
    windows = os.path.join(work, "windows")  # the same folder each run, new each time
    shutil.rmtree(windows, ignore_errors=True)
    with program(numbrook, data_dir, work, name, ("--seed", str(seed)), windows_dir=windows) as p:
        p.start_as_guest()
        p.choose_plate(1)  # Classroom
        p.choose_plate(1)  # Number Match
        p.choose_plate(1)  # Numbers to Objects
        asked, shots = nm.play_nine_right(p, keep=True)
        p.close()
    return asked, shots, p.trace()


@pytest.fixture(scope="module")
def games(numbrook, data_dir, request):
    """The three games: seed 7 twice, then seed 8."""
    work = os.path.join(request.config.getoption("--work-dir"), "seeded-games")
    shutil.rmtree(work, ignore_errors=True)
    return {name: play(numbrook, data_dir, work, name, seed)
            for name, seed in (("first", 7), ("again", 7), ("other", 8))}


def test_a_seed_asks_each_number_once_and_is_traced(games):
    (first, _, first_trace), (_, _, other_trace) = games["first"], games["other"]
    assert sorted(first) == list(range(1, 10)), f"seed 7 asked {first}"
    assert first_trace[0].split()[1:] == ["seed", "7"] and other_trace[0].split()[1:] == ["seed", "8"], \
        f"the traces begin {first_trace[0]!r} and {other_trace[0]!r}"


def test_the_same_seed_replays_the_game(games):
    (first, first_shots, first_trace), (again, again_shots, again_trace) = games["first"], games["again"]
    assert again == first, f"seed 7 asked {first}, then {again}"
    assert again_trace == first_trace, "seed 7 twice, different traces: " + next(
        (f"{a!r} / {b!r}" for a, b in zip(first_trace, again_trace) if a != b), "one is longer")
    for a, b in zip(first_shots, again_shots):
        assert filecmp.cmp(a, b, shallow=False), f"seed 7 twice, different screens: {a} and {b}"


def test_another_seed_asks_another_order(games):
    assert games["other"][0] != games["first"][0], f"seeds 7 and 8 both asked {games['first'][0]}"
