"""Plays the headless program as a child would: looks at the screen, finds
the cards, the icons and the menu plates on it, and clicks them.

The program runs with its script on standard input (``--script -``); it reads
one line each time it waits and answers each line with ``ok``, so the driver
can look at a screenshot before it decides its next line. Nothing here knows
where the program draws: every place comes from the pixels of a screenshot,
compared with the program's own pictures in the data folder (the cards of
THINCARD.PCX, the icons of ICONS.PCX, the digits and the dot of DIGITS.PCX).

Use from a pytest file (a ``test_*.py`` here; conftest.py gives it the
fixtures ``program``, ``run_script``, ``numbrook``, ``data_dir``, ``work_dir``)::

    def test_a_game(program):
        with program("mygame") as p:         # or game.Program(numbrook, data_dir, work_dir, "mygame")
            p.start_as_guest()               # past the splash, no name chosen
            p.choose_plate(1)                # Classroom ...
            p.choose_plate(1)                # Number Match
            p.choose_plate(1)                # Numbers to Objects
            board = p.until(lambda s: s.asking(), "the first problem")
            cards = board.face_up_cards()    # [Card], left to right, target too
            n = board.read_number(cards[-1]) # or board.count_dots(card)
            p.click(cards[0].centre)
            p.click(board.icon("Menu").centre)
        # p.status is the exit code; p.trace() the trace lines

Program: ``send(line)``, ``wait(ms)``, ``click(point)``, ``move(point)``,
``key(name)``, ``look()`` (a Screen of now), ``until(test, what)`` (lets time
pass in steps until test(screen) is true), ``choose_plate(k)`` (clicks menu
plate k, 1 from the top), ``client_area()``, ``centre()`` and ``neutral_point()``
(from the trace), ``trace()``, ``close()``. Each answer of the program is waited for
ANSWER_TIMEOUT seconds at most; a hung program fails naming its last screen.

Screen: ``pixel(x, y)``, ``plates()``, ``face_up_cards()``,
``face_down_cards()`` (Card with .design 1 to 4), ``count_dots(card)`` with
``dot_colour``, ``read_number(rect, colour=BLUE)``, ``icon(name)`` and
``icons()`` (name -> Icon with .rect, .centre and .active: drawn from the
strip's upper row), ``asking()`` (cards shown, Menu active, Show dimmed),
``green_bounds()``,
``mascot_area()`` and ``region(rect)`` for comparing pictures.

Colours are (r, g, b); rectangles (left, top, right, bottom) in screen
coordinates, right and bottom exclusive.
"""
import os
import select
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import plates as plates_module  # noqa: E402
import trace_lines  # noqa: E402
from pcx import Picture  # noqa: E402

BLUE = (0, 0, 255)
RED = (255, 0, 0)
YELLOW = (255, 255, 0)
WHITE = (255, 255, 255)
GREEN = (0, 255, 0)
BLACK = (0, 0, 0)

CARD_W, CARD_H = 96, 128
# Columns of the icon strip (upper row active, lower row dimmed), and the
# width the bar shows of each.
ICON_COLUMNS = {"Help": (0, 51), "Hear": (51, 61), "Show": (112, 61), "Next": (173, 61),
                "Menu": (233, 41), "Answer": (275, 61)}


class Template:
    """A piece of a picture as it shows on the screen when drawn through its
    mask: the opaque pixels must match, the others may be anything."""

    def __init__(self, picture, left, top, width, height, masked=True):
        self.width, self.height = width, height
        self.rows = []  # per row: list of (x, rgb bytes) of opaque pixels
        for y in range(height):
            self.rows.append([(x, bytes(picture.rgb(left + x, top + y))) for x in range(width)
                              if not masked or picture.opaque(left + x, top + y)])
        # the longest opaque run of one row is the needle searched for
        best = (0, 0, 0)
        for y, row in enumerate(self.rows):
            run_start, prev = None, None
            for x, _ in row + [(None, None)]:
                if x is not None and prev is not None and x == prev + 1:
                    prev = x
                    continue
                if run_start is not None and prev - run_start + 1 > best[2]:
                    best = (y, run_start, prev - run_start + 1)
                run_start, prev = x, x
        self.needle_y, self.needle_x, length = best
        by_x = dict(self.rows[self.needle_y])
        self.needle = b"".join(by_x[self.needle_x + i] for i in range(length))

    def matches(self, screen, left, top):
        for y, row in enumerate(self.rows):
            base = 3 * ((top + y) * screen.width + left)
            for x, colour in row:
                i = base + 3 * x
                if screen.rgb[i:i + 3] != colour:
                    return False
        return True

    def find(self, screen, area=None):
        """Top-left corners of every place the template shows, top to bottom."""
        left, top, right, bottom = area or (0, 0, screen.width, screen.height)
        row_len = 3 * screen.width
        first = max(top, 0) + self.needle_y
        end = (min(bottom, screen.height) - self.height + self.needle_y + 1) * row_len
        found = []
        i = screen.rgb.find(self.needle, first * row_len, end)
        while i >= 0:
            y, offset = divmod(i, row_len)
            x = offset // 3 - self.needle_x
            if offset % 3 == 0 and x >= left and x + self.width <= right \
                    and self.matches(screen, x, y - self.needle_y):
                found.append((x, y - self.needle_y))
            i = screen.rgb.find(self.needle, i + 1, end)
        return found


class Pictures:
    """The templates made from the data folder's pictures, once."""

    def __init__(self, data_dir):
        pak = os.path.join(data_dir, "NbkPak")
        cards = Picture(os.path.join(pak, "THINCARD.PCX"))
        # the top of a face: nothing is drawn there, so it finds a card
        # whatever numbers or dots it shows
        self.card_face = Template(cards, 0, 0, CARD_W, 8)
        self.card_backs = [Template(cards, CARD_W * k, 0, CARD_W, CARD_H) for k in range(1, 5)]
        icons = Picture(os.path.join(pak, "ICONS.PCX"))
        self.icons = {}
        for name, (x, w) in ICON_COLUMNS.items():
            self.icons[name] = (Template(icons, x, 0, w, 30), Template(icons, x, 30, w, 30))
        digits = Picture(os.path.join(pak, "DIGITS.PCX"))
        # the glyphs are the 0 bits: each as its ink, cut to its bounds
        self.glyphs = [self._ink(digits, 40 * k + 1, 0, 39, 55) for k in range(14)]

    @staticmethod
    def _ink(picture, left, top, width, height):
        points = {(x, y) for y in range(height) for x in range(width)
                  if picture.index[top + y][left + x] == 0}
        x0 = min(x for x, _ in points)
        y0 = min(y for _, y in points)
        return frozenset((x - x0, y - y0) for x, y in points)


class Card:
    def __init__(self, left, top, design=0):
        self.rect = (left, top, left + CARD_W, top + CARD_H)
        self.centre = (left + CARD_W // 2, top + CARD_H // 2)
        self.design = design  # 0 the face, 1 to 4 a card back

    def __repr__(self):
        return f"Card{self.rect}" + (f" back {self.design}" if self.design else "")


class Icon:
    def __init__(self, name, left, top, width, active):
        self.name, self.active = name, active
        self.rect = (left, top, left + width, top + 30)
        self.centre = (left + width // 2, top + 15)

    def __repr__(self):
        return f"{self.name}{self.rect}{' active' if self.active else ' dimmed'}"


class Screen:
    """One screenshot (binary PPM) of the 640 by 480 screen; client is the
    main window's client area, where the plates and the icons are sought."""

    def __init__(self, path, pictures, client=None):
        self.width, self.height, rgb = plates_module.read_ppm(path)
        self.rgb = bytes(rgb)
        self.path = path
        self.pictures = pictures
        self.client = client or (0, 0, self.width, self.height)

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def region(self, rect):
        left, top, right, bottom = rect
        row = 3 * self.width
        return b"".join(self.rgb[y * row + 3 * left:y * row + 3 * right] for y in range(top, bottom))

    def plates(self):
        return plates_module.find_plates(self.width, self.height, self.rgb, self.client)

    def face_up_cards(self):
        """Every card face shown, top to bottom, then left to right."""
        found = self.pictures.card_face.find(self)
        return [Card(x, y) for x, y in sorted(found, key=lambda p: (p[1], p[0]))]

    def face_down_cards(self):
        found = []
        for k, t in enumerate(self.pictures.card_backs, start=1):
            found += [Card(x, y, k) for x, y in t.find(self)]
        return sorted(found, key=lambda c: (c.rect[1], c.rect[0]))

    def ink(self, rect, colour):
        left, top, right, bottom = rect
        colour = bytes(colour)
        return {(x, y) for y in range(max(top, 0), min(bottom, self.height))
                for x in range(max(left, 0), min(right, self.width))
                if self.rgb[3 * (y * self.width + x):3 * (y * self.width + x) + 3] == colour}

    def count_dots(self, card, colour=BLUE):
        """The number of separate blots of colour on the card."""
        ink = self.ink(card.rect if isinstance(card, Card) else card, colour)
        blots = 0
        while ink:
            blots += 1
            stack = [ink.pop()]
            while stack:
                x, y = stack.pop()
                for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if n in ink:
                        ink.remove(n)
                        stack.append(n)
        return blots

    def read_number(self, where, colour=BLUE):
        """The number drawn in big digits of colour within a card or a
        rectangle; None when the ink there is not made of whole digits."""
        rect = where.rect if isinstance(where, Card) else where
        ink = self.ink(rect, colour)
        if not ink:
            return None
        columns = sorted({x for x, _ in ink})
        groups, current = [], [columns[0]]
        for x in columns[1:]:
            if x == current[-1] + 1:
                current.append(x)
            else:
                groups.append(current)
                current = [x]
        groups.append(current)
        value = 0
        for g in groups:
            pts = {(x, y) for x, y in ink if g[0] <= x <= g[-1]}
            x0, y0 = g[0], min(y for _, y in pts)
            shape = frozenset((x - x0, y - y0) for x, y in pts)
            digit = [k for k in range(10) if self.pictures.glyphs[k] == shape]
            if not digit:
                return None
            value = 10 * value + digit[0]
        return value

    def green_bounds(self):
        """The bounds of the green within the client area (the score screen's), or None."""
        green = self.ink(self.client, GREEN)
        if not green:
            return None
        xs, ys = [x for x, _ in green], [y for _, y in green]
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1)

    def icons(self):
        """The icons shown: name -> Icon."""
        shown = {}
        for name, (active, dimmed) in self.pictures.icons.items():
            for t, is_active in ((active, True), (dimmed, False)):
                for x, y in t.find(self, self.client):
                    shown[name] = Icon(name, x, y, t.width, is_active)
        return shown

    def icon(self, name):
        return self.icons().get(name)

    def asking(self):
        """A problem waits for its card: cards shown, Menu offered, Show not."""
        icons = self.icons()
        return bool(self.face_up_cards()) and "Menu" in icons and icons["Menu"].active \
            and "Show" in icons and not icons["Show"].active


# Seconds the program has to answer one line: a hung program fails in
# seconds, not at the test's time limit.
ANSWER_TIMEOUT = float(os.environ.get("NUMBROOK_ANSWER_TIMEOUT", "20"))


class Program:
    """The headless program with its script on a pipe; a context manager
    that waits for its end (closing the script) on leaving."""

    def __init__(self, numbrook, data_dir, work_dir, name, extra_args=(), windows_dir=None, print_dir=""):
        os.makedirs(work_dir, exist_ok=True)
        self.work, self.name = work_dir, name
        self.windows = windows_dir or os.path.join(work_dir, "windows")
        os.makedirs(self.windows, exist_ok=True)
        self.trace_path = os.path.join(work_dir, name + ".trace")
        self.err_path = os.path.join(work_dir, name + ".err")
        self.pictures = Pictures(data_dir)
        # the "PDF file" printer's folder; None: the machine's own printers
        print_dir = os.path.join(work_dir, "printed") if print_dir == "" else print_dir
        printing = ["--print-dir", print_dir] if print_dir else []
        self.shots = 0
        self.last_shot = None
        self.status = None
        self._client = None
        self._answers = b""
        self._discarded = None
        self.proc = subprocess.Popen(
            [numbrook, "--headless", "--script", "-", "--trace", self.trace_path,
             "--windows-dir", self.windows, *printing, "--data-dir", data_dir, *extra_args],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(self.err_path, "w"))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.finish()

    def send(self, line):
        """One script line; returns once the program has taken it."""
        try:
            self.proc.stdin.write(line.encode() + b"\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            raise AssertionError(f"the program ended before '{line}': {self._err()}")
        answer = self._read_answer(line)
        if answer != "ok":
            raise AssertionError(f"'{line}' answered '{answer}': {self._err()}")

    def _read_answer(self, line):
        """The program's next line of output, waited for ANSWER_TIMEOUT at most."""
        fd = self.proc.stdout.fileno()
        while b"\n" not in self._answers:
            if not select.select([fd], [], [], ANSWER_TIMEOUT)[0]:
                self.proc.kill()
                raise AssertionError(f"no answer to '{line}' in {ANSWER_TIMEOUT:g} s; "
                                     f"the last screen {self.last_shot}: {self._err()}")
            chunk = os.read(fd, 4096)
            if not chunk:
                break
            self._answers += chunk
        answer, _, self._answers = self._answers.partition(b"\n")
        return answer.decode().strip()

    def _err(self):
        with open(self.err_path) as f:
            return f.read()[-300:]

    def wait(self, ms):
        self.send(f"wait {ms}")

    def move(self, point):
        self.send(f"move {point[0]} {point[1]}")

    def click(self, point):
        self.send(f"click {point[0]} {point[1]}")

    def key(self, name):
        self.send(f"key {name}")

    def look(self, label="screen"):
        """A screenshot of now."""
        self.shots += 1
        path = os.path.join(self.work, f"{self.name}-{self.shots:03d}-{label}.ppm")
        self.send(f"shot {path}")
        self.last_shot = path
        self._discard()
        return Screen(path, self.pictures, self.client_area())

    def _discard(self):
        """Removes the screen until() passed over, once a newer one names the
        program's state."""
        if self._discarded:
            os.remove(self._discarded)
            self._discarded = None

    def keep(self, label):
        """A PNG screenshot to be looked at by a person."""
        path = os.path.join(self.work, f"{self.name}-{label}.png")
        self.send(f"shot {path}")
        self.last_shot = path
        self._discard()
        return path

    def client_area(self):
        """The main window's client area, as the trace gives it."""
        if self._client is None:
            for line in self.trace():
                if ' window "Main Window" ' in line:
                    self._client = tuple(int(v) for v in line.split()[-4:])
                    break
            else:
                return None
        return self._client

    def centre(self):
        """The centre of the main window's client area, where the score box shows."""
        left, top, right, bottom = self.client_area()
        return ((left + right) // 2, (top + bottom) // 2)

    def neutral_point(self):
        """A corner of the page, away from every plate."""
        left, top = self.client_area()[:2]
        return (left + 5, top + 4)

    def until(self, test, what, step=250, limit=120000):
        """Lets time pass step by step until test(screen) holds; the screen."""
        waited = 0
        while True:
            screen = self.look()
            if test(screen):
                if self.shots > 3:
                    self._discarded = screen.path
                return screen
            if waited >= limit:
                raise AssertionError(f"no {what} after {limit} ms ({screen.path})")
            self._discarded = screen.path
            self.wait(step)
            waited += step

    def start_as_guest(self):
        self.wait(2500)  # the splash page
        self.key("ESCAPE")  # no name: on as the guest

    def choose_plate(self, k):
        """Clicks plate k (1 from the top) of the menu now shown."""
        self.move(self.neutral_point())
        screen = self.until(lambda s: len(s.plates()) >= k, f"menu with {k} plates")
        cx, cy = screen.plates()[k - 1][:2]
        self.click((cx, cy))

    def trace(self):
        """The trace so far; none before the program has opened it."""
        return trace_lines.read(self.trace_path) if os.path.exists(self.trace_path) else []

    def press_in_dialog(self, dialog, control_id):
        """Clicks control control_id of the last opening of dialog, where the trace says it is drawn."""
        self.wait(1)
        opened = [d for d in trace_lines.dialogs(self.trace()) if d.name == dialog]
        rects = [item.rect for item in opened[-1].items if item.id == control_id] if opened else []
        assert rects, f"no control {control_id} of {dialog} in the trace"
        left, top, right, bottom = rects[-1]
        self.click(((left + right) // 2, (top + bottom) // 2))

    def first_name(self):
        """A point on the first line of the name list last drawn, from the trace."""
        lists = [d for d in trace_lines.dialogs(self.trace()) if d.name == "NAME_DLOG"]
        rows = [item.rect for item in lists[-1].items if item.id == 101] if lists else []
        assert rows, "no name list in the trace"
        return (rows[-1][0] + 30, rows[-1][1] + 9)

    def close(self):
        self.send("close")

    def finish(self):
        """Ends the script and waits for the program; sets status."""
        if self.status is not None:
            return self.status
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        try:
            self.status = self.proc.wait(timeout=ANSWER_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise AssertionError(f"the program did not end in {ANSWER_TIMEOUT:g} s after its script; "
                                 f"the last screen {self.last_shot}: {self._err()}")
        return self.status
