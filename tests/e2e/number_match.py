"""What the Number Match games' end-to-end tests share: a new student named
at the start, the way to an activity, answers clicked until the program
takes them, the score in the students' file, and the sounds of the trace.
"""
import os
import re
import wave

import game

YELLOW = (255, 255, 0)


def start_as_new_student(p, first, last):
    """Past the splash, adds a student by the name dialogs' keys and goes on
    as that student."""
    p.wait(2500)
    for line in ("key TAB", "key TAB", "key RETURN", f"type {first}", "key TAB", f"type {last}",
                 "key RETURN", "key SHIFT+TAB", "key RETURN"):
        p.send(line)


def open_activity(p, item):
    """Activity item of the Number Match menu: from the main menu through
    Classroom and Number Match, from the Number Match menu (where a game
    ends) at once."""
    p.move((70, 72))  # a corner of the page, away from every plate
    shown = len(p.until(lambda s: s.plates(), "a menu").plates())
    if shown == 6:
        p.choose_plate(1)  # Classroom
    if shown in (6, 3):
        p.choose_plate(1)  # Number Match
    p.choose_plate(item)


def full_board(count):
    """A test of a screen: a problem waits with its count of cards (the
    target and the answers) all drawn."""
    return lambda s: s.asking() and len(s.face_up_cards()) == count


def play_nine_right(p, keep=False):
    """Numbers to Objects from its first problem to the score box, each
    answer the card with as many dots as the number: the numbers asked, and
    with keep the screenshots of each problem and of the score."""
    asked, shots = [], []
    for k in range(9):
        s = p.until(full_board(4), "problem")
        cards = s.face_up_cards()
        target, answers = cards[0], sorted(cards[1:], key=lambda c: c.rect[0])
        wanted = s.read_number(target)
        values = [s.count_dots(c) for c in answers]
        assert wanted in values, f"{p.name}: no card of {wanted} dots among {values} ({s.path})"
        asked.append(wanted)
        if keep:
            shots.append(p.keep(f"problem{k + 1}"))
        p.click(answers[values.index(wanted)].centre)
        last = k == 8
        s = p.until(lambda s: s.icon("Menu" if last else "Next") is not None
                    and s.icon("Menu" if last else "Next").active
                    and (not last or not (s.icon("Next") and s.icon("Next").active)), "Next or Menu")
        p.click(s.icon("Menu" if last else "Next").centre)
    # Menu is shown while the last praise is spoken, when a click is no
    # choice: it is clicked again until the score box shows
    for _ in range(40):
        if p.look().green_bounds():
            break
        p.wait(250)
        p.click(s.icon("Menu").centre)
    p.until(lambda s: s.green_bounds(), "score box")
    if keep:
        shots.append(p.keep("score"))
    return asked, shots


def icon_active(screen, name):
    icon = screen.icon(name)
    return bool(icon and icon.active)


def white_in(screen, rect):
    return len(screen.ink(rect, game.WHITE))


def text_area(board, cards):
    """The board left of the target card and above the answer cards, clear
    of the mascot: where the prompt and the praise are written."""
    target = cards[0]
    return (target.rect[0] - 200, target.rect[1], target.rect[0], cards[1].rect[1])


def answer(p, board, cards, card):
    """Clicks card until the program takes the answer: help is offered, or
    Next, or (after the last problem) the praise is written. Clicks made
    while the program is still drawing or speaking are not taken; a child
    clicks again. Returns the screen then."""
    area = text_area(board, cards)
    before = white_in(board, area)
    for _ in range(20):
        p.click(card.centre)
        for _ in range(8):
            s = p.look()
            if icon_active(s, "Show") or icon_active(s, "Next") or white_in(s, area) != before:
                return s
            p.wait(250)
    raise AssertionError(f"the click on {card} was never taken")


def click_icon_until(p, name, gone):
    """Waits for the icon name to be offered, then clicks it until
    gone(screen) holds."""
    p.until(lambda s: icon_active(s, name), f"the {name} icon")
    for _ in range(40):
        s = p.look()
        if gone(s):
            return s
        icon = s.icon(name)
        if icon and icon.active:
            p.click(icon.centre)
        p.wait(250)
    raise AssertionError(f"{name} never took")


def leave_by_menu(p, label):
    """Menu, at a wait that offers it, then a click on the score box (kept
    as label): back on the activity menu. A click made while the program
    speaks or pauses is no choice; it is made again."""
    for _ in range(10):
        p.click(p.until(lambda s: icon_active(s, "Menu"), "the Menu icon").icon("Menu").centre)
        try:
            p.until(lambda s: not s.face_up_cards() and not s.face_down_cards(), "the score box", limit=5000)
            break
        except AssertionError:
            pass  # clicked while the program paused: again
    p.keep(label)
    p.click(p.centre())
    p.until(lambda s: len(s.plates()) == 5, "the Number Match menu")


def odd_even_problem(p):
    """The board of the next Odd 'n Even problem: (screen, cards, number, odd card, even card)."""
    board = p.until(full_board(3), "a problem with its cards")
    cards = board.face_up_cards()
    assert len(cards) == 3 and cards[0].rect[1] < cards[1].rect[1], f"cards {cards}"
    number = board.read_number(cards[0])
    assert number in range(1, 10), f"no number on the target card ({board.path})"
    # "Odd" is the narrower label
    widths = []
    for card in cards[1:]:
        xs = [x for x, _ in board.ink(card.rect, game.BLUE)]
        widths.append(max(xs) - min(xs))
    odd, even = (cards[1], cards[2]) if widths[0] < widths[1] else (cards[2], cards[1])
    return board, cards, number, odd, even


def play_odd_even_right(p, first_shot=None):
    """Answers the nine Odd 'n Even problems right, Next after each but the
    last (the first board kept as first_shot when named); the numbers asked."""
    asked = []
    for k in range(9):
        board, cards, number, odd, even = odd_even_problem(p)
        if k == 0 and first_shot:
            p.keep(first_shot)
        asked.append(number)
        answer(p, board, cards, odd if number % 2 else even)
        if k < 8:
            click_icon_until(p, "Next", lambda s: not icon_active(s, "Next"))
    return asked


def tall_ink(screen, rect, colour, height):
    """The bounds of the blots of colour in rect at least height high (big
    digits among text), or None."""
    ink = screen.ink(rect, colour)
    bounds = None
    while ink:
        stack = [ink.pop()]
        blot = []
        while stack:
            x, y = stack.pop()
            blot.append((x, y))
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n in ink:
                    ink.remove(n)
                    stack.append(n)
        xs, ys = [x for x, _ in blot], [y for _, y in blot]
        if max(ys) - min(ys) + 1 >= height:
            b = (min(xs), min(ys), max(xs) + 1, max(ys) + 1)
            bounds = b if not bounds else (min(bounds[0], b[0]), min(bounds[1], b[1]),
                                           max(bounds[2], b[2]), max(bounds[3], b[3]))
    return bounds


def scores(work, record, activity):
    """(correct, tried) of module 1, activity, in the students' file."""
    with open(os.path.join(work, "windows", "rexodata", "nbk.dat"), "rb") as f:
        data = f.read()
    at = 192 * record + 64 + 2 * (activity - 1)
    return data[at], data[at + 1]


def sounds(trace, pattern):
    """The sounds of the trace whose names match pattern, in order:
    (name, start ms, end ms or None)."""
    started = []
    for line in trace:
        m = re.match(r"(\d+) sound-(start|end) NBKWAV\\(.*)$", line)
        if not m or not re.fullmatch(pattern, m.group(3)):
            continue
        if m.group(2) == "start":
            started.append([m.group(3), int(m.group(1)), None])
        elif started and started[-1][0] == m.group(3) and started[-1][2] is None:
            started[-1][2] = int(m.group(1))
    return [tuple(s) for s in started]


def expect_played_to_end(data, played):
    """Each sound ended as long after its start as its file lasts."""
    for name, start, end in played:
        with wave.open(os.path.join(data, "NBKWAV", name)) as w:
            length = w.getnframes() * 1000 / w.getframerate()
        assert end is not None, f"{name} never ended"
        assert abs((end - start) - length) <= 1, f"{name} played {end - start} ms of {length:.0f}"
