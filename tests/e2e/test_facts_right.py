"""Learn the Facts answered right at every problem, read from the screen:
addition and multiplication at 1-9 (two-digit results), subtraction at 5-9
and division at each of its four ranges; 10 of 10 stored each time."""
import facts


@facts.games([(1, 4), (2, 3), (3, 4), (4, 1), (4, 2), (4, 3), (4, 4)])
def test_answered_right(program, data_dir, work_dir, op, rng):
    facts.play_game(program, data_dir, work_dir, op, rng, "right")
