"""Numbers to Objects and Objects to Numbers played by mouse, each answer
found from the screen: the dots on the cards counted, the digits read. The
games are played once for the module, on a students' file of two; the tests
look at what they left."""
import os
import shutil
import struct
from collections import namedtuple

import pytest

import game

RECORD = 192
RESULTS = 64
ACTIVITIES = [pytest.param(1, id="numbers-to-objects"), pytest.param(2, id="objects-to-numbers")]
Where = namedtuple("Where", "numbrook data work")


def students_file(windows):
    return os.path.join(windows, "rexodata", "nbk.dat")


def write_students(windows):
    """Two students, Zoe Park (record 0) and Ann Lee (record 1, first in the
    sorted list), with earlier scores in every pair."""
    os.makedirs(os.path.dirname(students_file(windows)), exist_ok=True)
    data = b""
    for k, (first, last) in enumerate((("Zoe", "Park"), ("Ann", "Lee"))):
        results = bytes((3 * i + k + 1) % 7 + 1 for i in range(128))
        data += first.encode().ljust(32, b"\0") + last.encode().ljust(32, b"\0") + results
    with open(students_file(windows), "wb") as f:
        f.write(data)
    return data


def read_students(windows):
    with open(students_file(windows), "rb") as f:
        return f.read()


def expect_only_pair_changed(before, after, record, activity, correct, tried):
    at = RECORD * record + RESULTS + 2 * (activity - 1)
    assert after[at:at + 2] == bytes((correct, tried)), \
        f"record {record}, activity {activity}: stored {tuple(after[at:at + 2])}, expected {(correct, tried)}"
    assert after[:at] == before[:at] and after[at + 2:] == before[at + 2:], "other bytes of the file changed"


class Player:
    """One run of the program, from the name list to the activity menu."""

    def __init__(self, where, name, windows, as_student):
        # each run on a seed of its own, the same every time
        seed = sum(ord(c) * (i + 1) for i, c in enumerate(name))
        self.p = game.Program(*where, name, ("--seed", str(seed)), windows_dir=windows)
        self.p.wait(2500)  # the splash page
        self.p.key("RETURN" if as_student else "ESCAPE")  # the first name of the list, or none

    def open_activity(self, activity):
        self.p.choose_plate(1)  # Classroom
        self.p.choose_plate(1)  # Number Match
        self.p.choose_plate(activity)

    def problem(self, activity):
        """Waits for the card choice; the cards and the number asked for."""
        s = self.p.until(lambda s: s.asking() and len(s.face_up_cards()) == 4, "problem")
        cards = s.face_up_cards()
        target, answers = cards[0], sorted(cards[1:], key=lambda c: c.rect[0])
        assert target.rect[1] < answers[0].rect[1], "the target stands above the answer cards"
        if activity == 1:
            wanted = s.read_number(target)
            values = [s.count_dots(c) for c in answers]
        else:
            wanted = s.count_dots(target)
            values = [s.read_number(c) for c in answers]
        assert wanted in range(1, 10), f"target {wanted} ({s.path})"
        assert len(set(values)) == 3 and wanted in values, f"cards {values} for {wanted} ({s.path})"
        return s, wanted, answers, values

    def move_on(self, last):
        """Next, or Menu after the last problem. Menu is shown while the last
        praise is spoken, when a click is no choice: it is clicked again
        until the score box shows."""
        def ready(s):
            icons = s.icons()
            if last:
                return "Menu" in icons and icons["Menu"].active and not icons["Next"].active
            return "Next" in icons and icons["Next"].active

        s = self.p.until(ready, "Next or Menu")
        self.p.click(s.icon("Menu" if last else "Next").centre)
        for _ in range(40):
            if not last or self.p.look().green_bounds():
                return
            self.p.wait(250)
            self.p.click(s.icon("Menu").centre)

    def score_box(self):
        """Waits for the score box; its pixels."""
        s = self.p.until(lambda s: s.green_bounds(), "score box")
        box = s.green_bounds()
        return s, box, s.region(box)

    def leave(self):
        """From the score box back through the menus, then Quit."""
        self.p.click(self.p.centre())
        self.p.choose_plate(5)  # Choose Another Activity
        self.p.choose_plate(3)  # Return to Main Menu
        self.p.choose_plate(6)  # Quit
        status = self.p.finish()
        assert status == 0, f"exit code {status}"
        assert self.p.trace()[-2].endswith("live dcs 0 objects 0"), "contexts or objects left at the end"


def play_right(where, activity, windows, as_student, keep):
    pl = Player(where, f"right{activity}{'s' if as_student else 'g'}", windows, as_student)
    pl.open_activity(activity)
    asked = []
    for k in range(9):
        s, wanted, answers, values = pl.problem(activity)
        if k == 0 and keep:
            pl.p.keep(f"problem-activity{activity}")
        asked.append(wanted)
        pl.p.click(answers[values.index(wanted)].centre)
        pl.move_on(k == 8)
    assert sorted(asked) == list(range(1, 10)), f"asked {asked}"
    s, box, pixels = pl.score_box()
    if keep:
        pl.p.keep(f"score-9-of-9-activity{activity}")
    pl.leave()
    return pl.p, pixels


def play_wrong(where, activity, windows):
    """Every answer wrong; Show on the even problems, Answer on the others."""
    pl = Player(where, f"wrong{activity}", windows, True)
    pl.open_activity(activity)
    for k in range(9):
        s, wanted, answers, values = pl.problem(activity)
        right = values.index(wanted)
        pl.p.click(answers[(right + 1) % 3].centre)
        s = pl.p.until(lambda s: s.icon("Show") is not None and s.icon("Show").active, "Show offered")
        show = k % 2 == 0
        pl.p.click(s.icon("Show" if show else "Answer").centre)
        if show and k == 0:
            # halfway through the count: some dots counted in red
            half = pl.p.until(lambda s: s.count_dots(answers[right] if activity == 1 else s.face_up_cards()[0],
                                                     game.RED) >= (wanted + 1) // 2, "the count halfway", step=100)
            pl.p.keep(f"counting-halfway-activity{activity}")
            assert half.icon("Next") is not None and not half.icon("Next").active, "Next offered during the count"
        s = pl.p.until(lambda s: len(s.face_down_cards()) == 2 and s.icon("Menu").active, "cards turned over")
        if k == 0:
            pl.p.keep(f"turned-over-activity{activity}-{'show' if show else 'answer'}")
        down = [c.rect for c in s.face_down_cards()]
        assert sorted(down) == sorted(answers[i].rect for i in range(3) if i != right), \
            f"problem {k}: the wrong cards face down ({s.path})"
        up = [c for c in s.face_up_cards() if c.rect == answers[right].rect]
        assert len(up) == 1, f"problem {k}: the right card stays face up"
        shown = s.count_dots(up[0], game.RED if show else game.BLUE) if activity == 1 else s.read_number(up[0])
        if activity == 1 and show:
            assert shown == wanted, f"problem {k}: the right card's {wanted} dots counted in red, {shown} seen"
        else:
            assert shown == wanted, f"problem {k}: the right card shows {wanted}, {shown} seen"
        if show:
            l, t, r, b = answers[right].rect
            assert all(s.pixel(x, t - 2) == game.WHITE for x in range(l, r)), "the right card framed in white"
        pl.move_on(k == 8)
    s, box, pixels = pl.score_box()
    pl.leave()
    return pl.p, pixels


def play_menu_first(where, activity, windows, as_student):
    pl = Player(where, f"menu{activity}{'s' if as_student else 'g'}", windows, as_student)
    pl.open_activity(activity)
    s, wanted, answers, values = pl.problem(activity)
    pl.p.click(s.icon("Menu").centre)
    s, box, pixels = pl.score_box()
    pl.p.keep("score-0-of-0")
    pl.leave()
    return pixels


def sound_length(data_dir, name):
    """The length in milliseconds of a file of the sound folder, from its header."""
    folder = os.path.join(data_dir, "NBKWAV")
    match = [f for f in os.listdir(folder) if f.lower() == name.lower()]
    with open(os.path.join(folder, match[0]), "rb") as f:
        data = f.read()
    pos, rate, align, size = 12, 0, 1, 0
    while pos + 8 <= len(data):
        kind, length = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        if kind == b"fmt ":
            _, _, rate, _, align = struct.unpack("<HHIIH", data[pos + 8:pos + 22])
        elif kind == b"data":
            size = length
        pos += 8 + length + (length & 1)
    return size // align * 1000 // rate


def expect_sounds_play_to_their_end(data_dir, trace):
    """Every sound of a game ends after its own length, before the next starts;
    only the theme, stopped when a game begins, is cut short."""
    events = [(int(t), kind, name) for t, kind, name in
              (line.split(" ", 2) for line in trace if " sound-" in line)]
    voices = 0
    for (t, kind, name), nxt in zip(events, events[1:] + [None]):
        if kind != "sound-start" or name.lower().endswith("theme.wav"):
            continue
        assert nxt is not None and nxt[1:] == ("sound-end", name), f"{name} at {t} is followed by {nxt}"
        length = sound_length(data_dir, name.split("\\")[-1])
        assert abs(nxt[0] - t - length) <= 3, f"{name} played {nxt[0] - t} ms of its {length}"
        voices += 1
    assert voices > 0, "nothing was spoken"


def expect_mouth_moves_while_speaking(where, windows):
    """Screens every 20 ms from the first prompt's start: the mouth shows a new
    frame at least every 120 ms while the prompt plays, and once it has ended
    (and the cards are drawn) nothing moves until the mascot's first idle step."""
    pl = Player(where, "mouth", windows, False)
    pl.open_activity(1)
    pictures = []
    for k in range(200):
        pictures.append(pl.p.look("mouth").rgb)
        os.remove(pl.p.last_shot)
        pl.p.wait(20)
    trace = pl.p.trace()
    start = [int(l.split()[0]) for l in trace if l.endswith("sound-start NBKWAV\\NB21101.WAV")][0]
    end = [int(l.split()[0]) for l in trace if l.endswith("sound-end NBKWAV\\NB21101.WAV")][0]
    changes = [start + 20 * k for k in range(1, len(pictures)) if pictures[k] != pictures[k - 1]]
    speaking = [t for t in changes if t < end]
    assert len(speaking) >= (end - start) // 120, f"{len(speaking)} mouth frames in {end - start} ms"
    gaps = [b - a for a, b in zip([start] + speaking, speaking + [end])]
    assert max(gaps) <= 120, f"the mouth stood still for {max(gaps)} ms while speaking"
    assert min(gaps[1:-1]) >= 80, f"mouth frames {min(gaps[1:-1])} ms apart"
    after = [t for t in changes if end + 20 < t <= end + 900]
    assert not after, f"the mouth moved at {after} after the prompt ended at {end}"
    pl.p.click(pl.p.look().icon("Menu").centre)
    pl.score_box()
    pl.leave()


Games = namedtuple("Games", "files right right_boxes wrong wrong_boxes menu_box guest_files")


@pytest.fixture(scope="module")
def games(numbrook, data_dir, request):
    """Ann (record 1, first in the sorted list) plays a game of each activity
    right, then each wrong; after a new file she leaves at the first problem;
    then the guest plays. The students' file after each game, the runs and
    their score boxes."""
    work = os.path.join(request.config.getoption("--work-dir"), "numbers-games")
    shutil.rmtree(work, ignore_errors=True)
    where = Where(numbrook, data_dir, work)
    windows = os.path.join(work, "windows")
    files = [write_students(windows)]
    right, right_boxes, wrong, wrong_boxes = {}, {}, {}, {}
    for activity in (1, 2):
        right[activity], right_boxes[activity] = play_right(where, activity, windows, True, keep=True)
        files.append(read_students(windows))
    for activity in (2, 1):
        wrong[activity], wrong_boxes[activity] = play_wrong(where, activity, windows)
        files.append(read_students(windows))
    files.append(write_students(windows))
    menu_box = play_menu_first(where, 1, windows, True)
    files.append(read_students(windows))
    play_menu_first(where, 2, windows, False)
    play_right(where, 1, windows, False, keep=False)
    return Games(files, right, right_boxes, wrong, wrong_boxes, menu_box, read_students(windows))


@pytest.mark.parametrize("activity", ACTIVITIES)
def test_a_right_game_stores_9_of_9(games, activity):
    expect_only_pair_changed(games.files[activity - 1], games.files[activity], 1, activity, 9, 9)


@pytest.mark.parametrize("activity", ACTIVITIES)
def test_every_sound_plays_to_its_end(games, data_dir, activity):
    expect_sounds_play_to_their_end(data_dir, games.right[activity].trace())


def test_the_mouth_moves_while_speaking(numbrook, data_dir, work_dir):
    expect_mouth_moves_while_speaking(Where(numbrook, data_dir, work_dir), os.path.join(work_dir, "windows"))


@pytest.mark.parametrize("activity", ACTIVITIES)
def test_a_wrong_game_stores_0_of_9(games, activity):
    at = {2: 3, 1: 4}[activity]  # the file after the wrong game of activity
    expect_only_pair_changed(games.files[at - 1], games.files[at], 1, activity, 0, 9)


@pytest.mark.parametrize("activity", ACTIVITIES)
def test_a_wrong_game_counts_to_its_end(games, data_dir, activity):
    """The counts and the wrong answer's effect, each to its end; the mascot
    of the game counts: yellow from 2701, blue from 2801, one up each time."""
    trace = games.wrong[activity].trace()
    expect_sounds_play_to_their_end(data_dir, trace)
    assert any(line.endswith("sound-start NBKWAV\\Wrong.wav") for line in trace), "no effect for a wrong answer"
    first = 2701 if activity == 1 else 2801
    counts = [int(line.split("\\")[-1].split(".")[0]) for line in trace
              if " sound-start NBKWAV\\" in line and line.split("\\")[-1][:4].isdigit()]
    assert len([c for c in counts if c == first]) == 5, f"five counts begun ({counts})"
    assert counts[0] == first and all(c == first or c == prev + 1 for prev, c in zip(counts, counts[1:])), \
        f"counted {counts}"


def test_menu_at_the_first_problem_stores_0_of_0(games):
    """0 of 0 over the earlier pair; the box says what it says below half right."""
    expect_only_pair_changed(games.files[5], games.files[6], 1, 1, 0, 0)
    assert games.menu_box == games.wrong_boxes[2], "0 of 0 and 0 of 9 give the same box"
    assert games.menu_box != games.right_boxes[1], "0 of 0 and 9 of 9 give different boxes"


def test_the_guests_games_leave_the_file_as_it_was(games):
    assert games.guest_files == games.files[6], "the guest's game changed the file"
