"""A click and a key made while a game speaks its first prompt before the
cards are dealt are no answer: the games wait for a choice made once the
cards stand on the screen. Where the cards stand there while the prompt is
spoken, a click on one is the answer, taken once the prompt has been said.
Each seed is played twice: once to see where its cards are dealt and which is
right, then again with a click over one of those places (and Enter, which
chooses the first card) while the prompt is spoken. Played by mouse as a new
student, so that the score each game stores shows what was counted."""
import os
import shutil
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402
import number_match as nm  # noqa: E402
from test_numbers_games import sound_length  # noqa: E402

NUMBROOK = os.environ.get("NUMBROOK", "")
DATA = os.environ.get("NUMBROOK_DATA", "")
WORK = os.environ.get("NUMBROOK_WORK", "")
pytestmark = pytest.mark.skipif(not NUMBROOK, reason="run by ctest, which names the program")

# The plates from the Classroom on, the cards of a full board (the target or
# the two numbers, and the answers), and the place of the score in the record.
GAMES = {
    "numbers-to-objects": ((1, 1), 4, 64 + 0),
    "objects-to-numbers": ((1, 2), 4, 64 + 2),
    "facts-addition-1-5": ((2, 1, 1), 6, 64 + 8),
    "odd-n-even": ((1, 3), 3, 64 + 4),
}
# The games that deal their cards after the first prompt, and those whose
# cards stand on the screen while it is spoken.
DEALT_AFTER = ["numbers-to-objects", "objects-to-numbers"]
DEALT_BEFORE = ["facts-addition-1-5", "odd-n-even"]


def value(board, card, game_name):
    return board.count_dots(card) if game_name == "numbers-to-objects" else board.read_number(card)


def deal(name, game_name, seed):
    """A program of the seed as a new student, started on the game; its trace lines so far."""
    work = os.path.join(WORK, game_name)
    windows = os.path.join(work, name + "-windows")  # a students' file of its own
    shutil.rmtree(windows, ignore_errors=True)
    p = game.Program(NUMBROOK, DATA, work, name, ("--seed", str(seed)), windows_dir=windows)
    nm.start_as_new_student(p, "Ada", "Early")
    p.choose_plate(1)  # Classroom
    plates = GAMES[game_name][0]
    for k in plates[:-1]:
        p.choose_plate(k)
    p.move((70, 72))
    p.until(lambda s: len(s.plates()) >= plates[-1], "the activity menu")
    before = len(p.trace())
    p.choose_plate(plates[-1])
    return p, before


def dealt_board(p, game_name):
    """The board once all its cards are dealt: the answer cards left to
    right, and the index of the right one."""
    count = GAMES[game_name][1]
    board = p.until(nm.full_board(count), "the cards dealt", step=50)
    cards = board.face_up_cards()
    if game_name == "odd-n-even":
        _, _, number, odd, even = nm.odd_even_problem(p)
        answers = sorted([odd, even], key=lambda c: c.rect[0])
        return answers, answers.index(odd if number % 2 else even)
    answers = sorted(cards[1:] if count == 4 else cards[2:], key=lambda c: c.rect[0])
    if game_name == "facts-addition-1-5":
        wanted = board.read_number(cards[0]) + board.read_number(cards[1])
    else:
        target = cards[0]
        wanted = board.read_number(target) if game_name == "numbers-to-objects" else board.count_dots(target)
    values = [value(board, c, game_name) for c in answers]
    assert values.count(wanted) == 1, f"{wanted} among {values} ({board.path})"
    return answers, values.index(wanted)


def sounds_started(lines):
    return [line.split()[-1] for line in lines if " sound-start " in line and not line.endswith("theme.wav")]


def stored(p, at):
    with open(os.path.join(p.windows, "rexodata", "nbk.dat"), "rb") as f:
        record = f.read()[:192]
    return record[at], record[at + 1]


def prompt_started(p, before):
    """Lets time pass until the first prompt starts; its sound."""
    for _ in range(400):
        if sounds_started(p.trace()[before:]):
            break
        p.wait(10)
    return sounds_started(p.trace()[before:])[0]


def said_whole(p, before, sound):
    """Whether the sound has ended after its own length."""
    lines = p.trace()[before:]
    start = [int(line.split()[0]) for line in lines if line.endswith("sound-start " + sound)]
    end = [int(line.split()[0]) for line in lines if line.endswith("sound-end " + sound)]
    return bool(start and end) and end[0] - start[0] >= sound_length(DATA, sound.split("\\")[-1]) - 3


def finish_with_menu(p, s, game_name, expected):
    p.click(s.icon("Menu").centre)
    p.until(lambda s: s.ink((65, 68, 575, 450), (0, 255, 0)), "the score box")
    assert stored(p, GAMES[game_name][2]) == expected
    p.close()


@pytest.mark.parametrize("game_name", DEALT_AFTER)
@pytest.mark.parametrize("seed, early_on_right", [(11, True), (12, False), (13, True)])
def test_input_during_the_first_prompt_is_no_answer(game_name, seed, early_on_right):
    # where this seed deals its cards, and which one is right
    with deal("look", game_name, seed)[0] as seen:
        answers, right = dealt_board(seen, game_name)
        seen.close()
    wrong = (right + 1) % len(answers)
    early, later = (right, wrong) if early_on_right else (wrong, right)

    p, before = deal(f"early-{seed}", game_name, seed)
    with p:
        # the first prompt starts: a click over a card's place and Enter
        prompt = prompt_started(p, before)
        p.click(answers[early].centre)
        p.key("RETURN")
        assert not any(line.endswith("sound-end NBKWAV\\" + prompt.split("\\")[-1]) for line in p.trace()[before:]), \
            "the prompt ended before the click and the key"

        # the cards are dealt and the game waits: nothing was answered
        again, _ = dealt_board(p, game_name)
        assert [c.rect for c in again] == [c.rect for c in answers], "another deal than the seed's"
        p.wait(3000)
        board = p.look("waiting")
        assert board.asking() and not nm.icon_active(board, "Next"), f"the game went on ({board.path})"
        heard = sounds_started(p.trace()[before:])
        assert heard == [prompt], f"after the prompt {heard[1:]} were heard"

        # the first click after the deal is the answer
        p.click(answers[later].centre)
        if later == right:
            s = p.until(lambda s: nm.icon_active(s, "Next"), "Next after the praise")
            praise = sounds_started(p.trace()[before:])[1:]
            assert praise and all(n.split("\\")[-1].startswith(("YEL", "BLU")) for n in praise), praise
            expected = (1, 1)
        else:
            s = p.until(lambda s: nm.icon_active(s, "Show"), "help offered")
            assert sounds_started(p.trace()[before:])[1:] == ["NBKWAV\\Wrong.wav"]
            p.click(s.icon("Answer").centre)
            s = p.until(lambda s: nm.icon_active(s, "Next"), "Next after the answer")
            expected = (0, 1)
        if seed == 11:
            p.keep("answered")
        finish_with_menu(p, s, game_name, expected)
    assert p.status == 0


@pytest.mark.parametrize("game_name", DEALT_BEFORE)
@pytest.mark.parametrize("seed, on_right", [(11, True), (12, False)])
def test_a_click_on_a_card_seen_during_the_prompt_answers_once_it_is_said(game_name, seed, on_right):
    with deal("look", game_name, seed)[0] as seen:
        answers, right = dealt_board(seen, game_name)
        seen.close()
    p, before = deal(f"during-{seed}", game_name, seed)
    with p:
        prompt = prompt_started(p, before)
        board = p.look("prompt")
        assert len(board.face_up_cards()) == GAMES[game_name][1], \
            f"the cards are not on the screen while the prompt is spoken ({board.path})"
        assert not said_whole(p, before, prompt), "the prompt ended before the click"
        p.click(answers[right if on_right else (right + 1) % len(answers)].centre)
        if on_right:
            s = p.until(lambda s: nm.icon_active(s, "Next"), "Next after the praise")
            expected = (1, 1)
        else:
            s = p.until(lambda s: nm.icon_active(s, "Show"), "help offered")
            p.click(s.icon("Answer").centre)
            s = p.until(lambda s: nm.icon_active(s, "Next"), "Next after the answer")
            expected = (0, 1)
        heard = sounds_started(p.trace()[before:])
        assert heard[0] == prompt and len(heard) >= 2, heard
        assert said_whole(p, before, prompt), "the prompt was cut"
        answered = [int(line.split()[0]) for line in p.trace()[before:] if line.endswith("sound-start " + heard[1])]
        ended = [int(line.split()[0]) for line in p.trace()[before:] if line.endswith("sound-end " + prompt)]
        assert answered[0] >= ended[0], "the answer was heard before the prompt ended"
        if seed == 11:
            p.keep("answered-during-prompt")
        finish_with_menu(p, s, game_name, expected)
    assert p.status == 0


def test_a_menu_click_while_a_prompt_is_spoken_is_dropped_too():
    """The Menu icon stays on screen from one problem to the next; a click on
    it while the next prompt is spoken is dropped like any other, and the
    game asks that problem."""
    p, before = deal("menu", "numbers-to-objects", 21)
    with p:
        answers, right = dealt_board(p, "numbers-to-objects")
        p.click(answers[right].centre)
        s = p.until(lambda s: nm.icon_active(s, "Next"), "Next after the praise")
        menu = s.icon("Menu").centre
        heard = len(sounds_started(p.trace()[before:]))
        p.click(s.icon("Next").centre)
        for _ in range(400):
            if len(sounds_started(p.trace()[before:])) > heard:
                break
            p.wait(10)
        assert nm.icon_active(p.look("second-prompt"), "Menu"), "the Menu icon is not shown during the prompt"
        p.click(menu)
        dealt_board(p, "numbers-to-objects")
        p.wait(3000)
        s = p.look("second-problem")
        assert s.asking() and not s.ink((65, 68, 575, 450), (0, 255, 0)), f"the game ended ({s.path})"
        finish_with_menu(p, s, "numbers-to-objects", (1, 1))
    assert p.status == 0
