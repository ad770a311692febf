"""Fractions played by mouse: the fraction asked read from the target
card's red digits, each answer card's fraction from its picture (its parts
and its blue parts). A game right ten times; one answered wrong with
Show and with Answer."""
import re

import fraction_cards as fc
import number_match as nm

SEED = ("--seed", "1014")  # a fixed seed: the same games every run
STYLES = ("circle", "bars", "squares")


def problem(p):
    """The next problem: (screen, cards, asked fraction, the answer cards' fractions)."""
    board = p.until(nm.full_board(4), "a problem with its cards")
    cards = board.face_up_cards()
    assert cards[0].rect[1] < cards[1].rect[1], f"cards {cards}"
    return board, cards, fc.written_fraction(board, cards[0]), [fc.picture_fraction(board, c) for c in cards[1:]]


def names_above(screen, cards):
    """For each answer card: whether a name is written in yellow above it."""
    named = []
    for card in cards[1:]:
        left, top, right, _ = card.rect
        named.append(len(screen.ink((left, top - 30, right, top), nm.YELLOW)) > 20)
    return named


def heard(trace, prefix):
    return [(int(m.group(1)), int(m.group(2))) for name, _, _ in nm.sounds(trace, prefix + r"\d{4}\.WAV")
            for m in [re.match(prefix + r"(\d\d)(\d\d)", name)]]




def test_ten_right_answers(program, data_dir, work_dir):
    with program("fractions", SEED) as p:
        nm.start_as_new_student(p, "Frank", "Parts")
        nm.open_activity(p, 4)
        asked = []
        for k in range(10):
            board, cards, fraction, shown = problem(p)
            if k < 3:
                p.keep(f"problem-{STYLES[k]}")
            assert shown.count(fraction) == 1, f"{fraction} asked, the cards show {shown}"
            asked.append(fraction)
            nm.answer(p, board, cards, cards[1 + shown.index(fraction)])
            if k < 9:
                nm.click_icon_until(p, "Next", lambda s: not nm.icon_active(s, "Next"))
        assert len(set(asked)) == 10, f"asked {asked}"
        nm.leave_by_menu(p, "score-10")
        assert nm.scores(work_dir, 0, 4) == (10, 10), f"score {nm.scores(work_dir, 0, 4)}"
        questions = heard(p.trace(), "q")
        assert questions == asked, f"heard {questions}, read {asked}"
        nm.expect_played_to_end(data_dir, nm.sounds(p.trace(), r"q\d{4}\.WAV"))
        p.close()
    assert p.status == 0, f"exit code {p.status}"
    assert any("live dcs 0 objects 0" in line for line in p.trace()), "the program left objects behind"


def test_wrong_answers_shown_then_answered(program, data_dir, work_dir):
    with program("fractions", SEED) as p:
        nm.start_as_new_student(p, "Frank", "Parts")
        nm.open_activity(p, 4)
        # wrong with Show: all three names; wrong with Answer: the right card's only
        explained = []
        for help in ("Show", "Answer"):
            board, cards, fraction, shown = problem(p)
            right = shown.index(fraction)
            nm.answer(p, board, cards, cards[1 + (right + 1) % 3])
            nm.click_icon_until(p, help, lambda s: not nm.icon_active(s, help))
            p.until(lambda s: nm.icon_active(s, "Next"), f"Next after {help}")
            s = p.look(help)
            p.keep(f"names-after-{help.lower()}")
            expected = [True] * 3 if help == "Show" else [i == right for i in range(3)]
            assert names_above(s, cards) == expected, f"names after {help}: {names_above(s, cards)} ({s.path})"
            downs = sorted(c.rect for c in s.face_down_cards())
            assert downs == sorted(cards[1 + i].rect for i in range(3) if i != right), f"face down {downs}"
            if help == "Show":
                explained.append(fraction)
                nm.click_icon_until(p, "Next", lambda s: not nm.icon_active(s, "Next"))
        nm.leave_by_menu(p, "score-0")
        assert nm.scores(work_dir, 0, 4) == (0, 2), f"score {nm.scores(work_dir, 0, 4)}"
        later = p.trace()
        assert heard(later, "a") == explained, f"explanations heard {heard(later, 'a')}"
        nm.expect_played_to_end(data_dir, nm.sounds(later, r"[qa]\d{4}\.WAV"))
        p.close()
    assert p.status == 0, f"exit code {p.status}"
    assert any("live dcs 0 objects 0" in line for line in p.trace()), "the program left objects behind"
