"""Learn the Facts played by mouse from what the screen shows: the two
numbers of the board and the four answer cards read from their digits, the
result worked out as a child would, the card clicked. A game (operation
1 + 2 - 3 x 4 /, range 1-5 3-7 5-9 1-9 as 1 to 4) is answered right at every
problem, or wrong at every problem and then shown with beads. Its score is
checked in the students' file, the problem's sound and every count of the
demonstrations in the trace (test_facts_right.py, test_facts_shown.py)."""
import os

import pytest

import game
import number_match as nm

SIGNS = {1: "+", 2: "-", 3: "x", 4: "/"}
LETTERS = {1: "a", 2: "s", 3: "m", 4: "d"}


def result(op, a, b):
    return {1: a + b, 2: a - b, 3: a * b, 4: a // b}[op]


def frame_ink(screen, card, colour):
    """Pixels of colour in the ring of 6 pixels around a card."""
    left, top, right, bottom = card.rect
    return len(screen.ink((left - 6, top - 6, right + 6, bottom + 6), colour)) - len(screen.ink(card.rect, colour))


def framed(screen, card, colour):
    return frame_ink(screen, card, colour) > 400


def problem(p):
    """The board of the next problem: (screen, first number, second, answer cards, their numbers)."""
    board = p.until(nm.full_board(6), "a problem with its six cards")
    cards = board.face_up_cards()
    numbers, answers = cards[:2], cards[2:]
    assert numbers[0].rect[1] == numbers[1].rect[1] < answers[0].rect[1], f"cards {cards} ({board.path})"
    a, b = (board.read_number(c) for c in numbers)
    values = [board.read_number(c) for c in answers]
    assert None not in (a, b) and None not in values, f"unread {a} {b} {values} ({board.path})"
    return board, a, b, answers, values


def click_card(p, card, colour):
    """Clicks the card until the program takes it: the card framed in colour.
    A click made while the program speaks the problem is not taken; a child
    clicks again."""
    for _ in range(30):
        p.click(card.centre)
        p.wait(50)
        s = p.look()
        if framed(s, card, colour):
            return s
        p.wait(500)
    raise AssertionError(f"the click on {card} was never taken")


def play(p, op, rng, how):
    """One game of ten problems; the facts asked as (a, b)."""
    asked = []
    for k in range(10):
        board, a, b, answers, values = problem(p)
        right = result(op, a, b)
        assert values.count(right) == 1 and len(set(values)) == 4, \
            f"{a} {SIGNS[op]} {b} with the cards {values} ({board.path})"
        asked.append((a, b))
        good = answers[values.index(right)]
        if k == 0 and how == "right":
            p.keep(f"problem-{op}")
        if how == "right":
            click_card(p, good, game.BLUE)
        else:
            chosen = answers[(values.index(right) + 1) % 4]
            s = click_card(p, chosen, game.RED)
            assert not framed(s, good, game.BLUE), "the right card framed before it is shown"
            nm.click_icon_until(p, "Show", lambda s: not nm.icon_active(s, "Show"))
            s = p.until(lambda s: nm.icon_active(s, "Menu"), "the end of the demonstration", step=1000)
            assert framed(s, good, game.BLUE), f"the right card is not framed blue ({s.path})"
            assert not framed(s, chosen, game.RED), f"the red frame stays ({s.path})"
            downs = sorted(c.rect for c in s.face_down_cards())
            assert downs == sorted(c.rect for c in answers if c is not good), f"face down {downs} ({s.path})"
            assert good.rect in [c.rect for c in s.face_up_cards()], "the right card is not face up"
            if k == 0:
                p.keep(f"shown-{op}")
        if k < 9:
            nm.click_icon_until(p, "Next", lambda s: not nm.icon_active(s, "Next"))
    nm.leave_by_menu(p, f"score-{op}-{rng}-{how}")
    return asked


def problem_sounds(op, asked):
    """The sound of each problem: named by the pair it was made from."""
    names = []
    for a, b in asked:
        pair = (a, b) if op in (1, 3) else (b, result(op, a, b))
        names.append(f"{LETTERS[op]}{pair[0]}{pair[1]}.WAV")
    return names


def demonstration_sounds(op, asked):
    """The counts a demonstration speaks for each fact."""
    names = []
    for a, b in asked:
        if op == 1:
            names += [f"{2601 + j}.WAV" for j in range(a + b)]
        elif op == 2:
            names += [f"{2701 + j}.WAV" for j in range(b)] + [f"{2701 + j}.WAV" for j in range(a - b)]
        elif op == 3:
            names += [f"ma{r * b:02d}.wav" for r in range(1, a + 1)]
        else:
            names += [f"250{r}.wav" for r in range(1, a // b + 1)]
    return names


def record(work):
    with open(os.path.join(work, "windows", "rexodata", "nbk.dat"), "rb") as f:
        return f.read()[:192]


NAMES = {1: "add", 2: "subtract", 3: "multiply", 4: "divide"}
RANGES = {1: "1-5", 2: "3-7", 3: "5-9", 4: "1-9"}


def games(pairs):
    """The (operation, range) pairs as parameters named after them."""
    return pytest.mark.parametrize("op, rng", [pytest.param(op, rng, id=f"{NAMES[op]}-{RANGES[rng]}")
                                               for op, rng in pairs])


def play_game(program, data_dir, work_dir, op, rng, how):
    # a fixed seed: the same games every run
    with program("facts", ("--seed", "1021")) as p:
        nm.start_as_new_student(p, "Ada", "Facts")
        p.choose_plate(1)  # Classroom
        p.choose_plate(2)  # Learn the Facts
        p.choose_plate(op)
        before, heard_before = record(work_dir), len(p.trace())
        p.choose_plate(rng)
        asked = play(p, op, rng, how)
        after = record(work_dir)
        pair = 64 + 8 + 2 * (op - 1)
        expected = (10, 10) if how == "right" else (0, 10)
        assert (after[pair], after[pair + 1]) == expected, f"stored {after[pair]} of {after[pair + 1]}"
        changed = [i for i in range(192) if after[i] != before[i] and i not in (pair, pair + 1)]
        assert not changed, f"bytes {changed} of the record changed"

        trace = p.trace()[heard_before:]
        posed = nm.sounds(trace, r"[asmd]\d\d\.WAV")
        assert [s[0] for s in posed] == problem_sounds(op, asked), f"problems heard {posed}"
        nm.expect_played_to_end(data_dir, posed)
        if how == "show":
            counts = nm.sounds(trace, r"2[5-7]\d\d\.WAV|250\d\.wav|ma\d\d\.wav")
            assert [s[0] for s in counts] == demonstration_sounds(op, asked), f"counts heard {counts}"
            nm.expect_played_to_end(data_dir, counts)
        p.close()

    assert p.status == 0, f"exit code {p.status}"
    assert p.trace()[-1].endswith("exit 0")
    assert any("live dcs 0 objects 0" in line for line in p.trace()), "the games left pictures or the arrow behind"
