"""Odd 'n Even played by mouse: the number read from the target card, the
card of its answer told from the other by its label's width. A game right
nine times; and one answered wrong with Show (an odd and an even number
demonstrated), then with Answer."""
import game
import number_match as nm

SEED = ("--seed", "1013")  # a fixed seed: the same games every run


def questions(trace):
    return nm.sounds(trace, r"NB213[0-1]\d\.WAV")


def expect_clean_end(p):
    assert p.status == 0, f"exit code {p.status}"
    assert p.trace()[-1].endswith("exit 0")
    assert any("live dcs 0 objects 0" in line for line in p.trace()), "the program left objects behind"


def test_nine_right_answers(program, data_dir, work_dir):
    with program("oddeven", SEED) as p:
        nm.start_as_new_student(p, "Olive", "Even")
        nm.open_activity(p, 3)
        asked = nm.play_odd_even_right(p, "problem")
        assert sorted(asked) == list(range(1, 10)), f"asked {asked}"
        nm.leave_by_menu(p, "score-9")
        assert nm.scores(work_dir, 0, 3) == (9, 9), f"score {nm.scores(work_dir, 0, 3)}"
        first_game = p.trace()
        heard = questions(first_game)
        assert len(heard) == 9, f"questions heard: {heard}"
        for n, (name, _, _) in zip(asked, heard):
            assert name in ("NB21301.WAV", f"NB{21310 + n}.WAV"), f"{n} asked with {name}"
        kinds = {name == "NB21301.WAV" for name, _, _ in heard}
        assert kinds == {True, False}, "this seed's questions come both with the number and without"
        nm.expect_played_to_end(data_dir, heard)

        p.close()
    expect_clean_end(p)


def test_wrong_answers_shown_then_answered(program, data_dir, work_dir):
    with program("oddeven", SEED) as p:
        nm.start_as_new_student(p, "Olive", "Even")
        nm.open_activity(p, 3)
        # wrong answers with Show until an odd and an even number are demonstrated, then one with Answer
        shown = {}
        demonstrated = []
        tried = 0
        while len(shown) < 2:
            board, cards, number, odd, even = nm.odd_even_problem(p)
            nm.answer(p, board, cards, even if number % 2 else odd)
            tried += 1
            nm.click_icon_until(p, "Show", lambda s: not nm.icon_active(s, "Show"))
            p.until(lambda s: nm.icon_active(s, "Next"), "Next after the demonstration")
            s = p.look("demonstration")
            demonstrated.append(number)
            kind = "odd" if number % 2 else "even"
            # the target card as the problem showed it (its line now crosses the top the cards are found by)
            left, top, right, bottom = cards[0].rect
            face = (left + 8, top + 8, right - 8, bottom - 8)  # within the card's frame
            blue, red = s.count_dots(face, game.BLUE), s.count_dots(face, game.RED)
            assert (blue, red) == ((number - 1, 1) if number % 2 else (number, 0)), \
                f"{number}: {blue} blue and {red} red dots on the target ({s.path})"
            big = nm.tall_ink(s, nm.text_area(board, cards), nm.YELLOW, 40)
            assert big and s.read_number(big, nm.YELLOW) == number, f"no yellow {number} ({s.path})"
            downs = s.face_down_cards()
            assert len(downs) == 1 and downs[0].rect == (even if number % 2 else odd).rect, f"face down {downs}"
            ups = [c.rect for c in s.face_up_cards()]
            assert (odd if number % 2 else even).rect in ups, "the right card is not face up"
            if kind not in shown:
                shown[kind] = number
                p.keep(f"shown-{kind}")
            nm.click_icon_until(p, "Next", lambda s: not nm.icon_active(s, "Next"))
        board, cards, number, odd, even = nm.odd_even_problem(p)
        nm.answer(p, board, cards, even if number % 2 else odd)
        tried += 1
        nm.click_icon_until(p, "Answer", lambda s: nm.icon_active(s, "Next"))
        s = p.look()
        assert len(s.face_down_cards()) == 1 and not s.ink(cards[0].rect, game.RED), \
            "Answer turns the wrong card over and shows no dots"
        nm.leave_by_menu(p, "score-0")
        assert nm.scores(work_dir, 0, 3) == (0, tried), f"score {nm.scores(work_dir, 0, 3)} after {tried} wrong"

        later = p.trace()
        demos = nm.sounds(later, r"NB2132\d\.WAV|NB21302\.WAV")
        expected = [name for n in demonstrated for name in ("NB21302.WAV", f"NB{21320 + n}.WAV")]
        assert [d[0] for d in demos] == expected, f"demonstration sounds {demos}, expected {expected}"
        nm.expect_played_to_end(data_dir, demos)
        p.close()
    expect_clean_end(p)
