"""The seeded game of Numbers to Objects played by mouse in the real window,
full screen on a 1366 by 768 screen, where the screen is fitted 1.6 times:
the driver reads the cards from the window's pixels and clicks where it sees
them, and the game asks the numbers and scores as the headless one at 1x."""
import os

import numpy

import test_seeded_game
import xscreen


def sounds(trace):
    """The sounds the game started, in order: the prompts, and the praise each right answer earns."""
    return [line.split()[-1] for line in trace if line.split()[1:2] == ["sound-start"]]


def score_box(path):
    """The score box of a kept screen: its place and pixels."""
    screen = xscreen.read_png(path)
    green = numpy.argwhere((screen == (0, 255, 0)).all(axis=2))
    (top, left), (bottom, right) = green.min(axis=0), green.max(axis=0) + 1
    return (left, top, right, bottom), screen[top:bottom, left:right]


def test_a_fitted_full_screen_game_scores_as_at_one_times(numbrook, data_dir, work_dir):
    headless = test_seeded_game.play(numbrook, data_dir, os.path.join(work_dir, "headless"), "one", 7)
    with xscreen.Display(1366, 768, work_dir) as display:
        def program(numbrook, data_dir, work, name, args, **folders):
            return xscreen.WindowProgram(display, numbrook, data_dir, work, name, (*args, "--fullscreen"), **folders)
        fitted = test_seeded_game.play(numbrook, data_dir, os.path.join(work_dir, "window"), "fitted", 7, program)
    assert fitted[0] == headless[0], f"at 1x the game asked {headless[0]}, fitted {fitted[0]}"
    assert sounds(fitted[2]) == sounds(headless[2]), \
        f"at 1x the game played {sounds(headless[2])}, fitted {sounds(fitted[2])}"
    # the box read back from the window: its text's smoothed edges may come back a step off
    (place, box), (fitted_place, fitted_box) = score_box(headless[1][-1]), score_box(fitted[1][-1])
    assert fitted_place == place, f"the score box at 1x is at {place}, fitted at {fitted_place}"
    differ = (numpy.abs(fitted_box.astype(int) - box.astype(int)).max(axis=2) > 2).mean()
    assert differ < 0.01, f"{differ:.1%} of the score box differs from the one at 1x"
