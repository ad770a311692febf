"""Learn the Facts answered wrong at every problem, then shown with beads:
the wrong card framed red, the counts spoken to their ends, the other cards
face down and the right one framed blue; 0 of 10 stored."""
import facts


@facts.games([(1, 1), (2, 3), (3, 4), (4, 4)])
def test_answered_wrong_then_shown(program, data_dir, work_dir, op, rng):
    facts.play_game(program, data_dir, work_dir, op, rng, "show")
