"""The real window under Xvfb, for pytest files: an X server of a given size,
the program started in it, its window, and screenshots of the whole screen
as arrays of (height, width, 3) numbers."""
import os
import subprocess
import tempfile
import time

import numpy

import game
import plates as plates_module
import trace_lines


class Display:
    """An X server with one screen of width by height; a context manager."""

    def __init__(self, width, height, work):
        self.work = work
        os.makedirs(work, exist_ok=True)
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
                                        "-nolisten", "tcp"], pass_fds=(write,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()  # written once the server takes connections
        assert number, "Xvfb did not start"
        self.env = dict(os.environ, DISPLAY=":" + number, SDL_AUDIODRIVER="dummy")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.server.kill()
        self.server.wait()

    def tool(self, *args):
        return subprocess.run(args, env=self.env, check=True, capture_output=True, text=True).stdout

    def shot(self, window="root"):
        """The screen (or a window) now, as an array of rows of RGB."""
        with tempfile.NamedTemporaryFile(suffix=".ppm", dir=self.work) as f:
            self.tool("import", "-window", window, "-depth", "8", f.name)
            return read_ppm(f.name)


def read_png(path):
    """A PNG file as an array of rows of RGB."""
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    with tempfile.NamedTemporaryFile(suffix=".ppm") as f:
        f.write(ppm)
        f.flush()
        return read_ppm(f.name)


def read_ppm(path):
    width, height, rgb = plates_module.read_ppm(path)
    return numpy.frombuffer(rgb, numpy.uint8)[:width * height * 3].reshape(height, width, 3)


class Window:
    """The program in a display, with its trace; ended with the context."""

    def __init__(self, display, numbrook, data_dir, name, args=()):
        self.display = display
        self.trace_path = os.path.join(display.work, name + ".trace")
        windows = os.path.join(display.work, name + "-windows")
        os.makedirs(windows, exist_ok=True)
        self.log = open(os.path.join(display.work, name + ".log"), "w")
        self.proc = subprocess.Popen([numbrook, "--no-sound", "--windows-dir", windows, "--data-dir", data_dir,
                                      "--trace", self.trace_path, *args],
                                     env=display.env, stdout=self.log, stderr=subprocess.STDOUT)
        self.id = None
        for _ in range(400):
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Quillo Numbrook$"],
                                   env=display.env, capture_output=True, text=True).stdout.split()
            if found:
                self.id = found[0]
                break
            assert self.proc.poll() is None, f"the program ended without a window ({self.log.name})"
            time.sleep(0.025)
        assert self.id, "no window appeared"

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=20)
        self.log.close()

    def geometry(self):
        """(x, y, width, height) of the window on the screen."""
        fields = dict(line.split("=") for line in self.display.tool(
            "xdotool", "getwindowgeometry", "--shell", self.id).split())
        return tuple(int(fields[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def trace(self):
        return trace_lines.read(self.trace_path) if os.path.exists(self.trace_path) else []

    def wait_trace(self, text, seconds=20):
        for _ in range(int(seconds * 20)):
            if any(text in line for line in self.trace()):
                return
            time.sleep(0.05)
        raise AssertionError(f"the trace never said '{text}'")

    def shot(self):
        """The window's own pixels."""
        return self.display.shot(self.id)


def write_png(picture, path):
    """Keeps a screenshot for a person to look at."""
    height, width = picture.shape[:2]
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "rgb:-", path],
                   input=numpy.ascontiguousarray(picture, numpy.uint8).tobytes(), check=True)


def measured(shot):
    """The picture's rectangle (left, top, right, bottom) on a screenshot:
    what is not black, widened by the screen's own black edge (one screen
    pixel on each side)."""
    lit = numpy.argwhere(shot.max(axis=2) > 8)
    (top, left), (bottom, right) = lit.min(axis=0), lit.max(axis=0) + 1
    sx, sy = (right - left) / (W - 2), (bottom - top) / (H - 2)
    height, width = shot.shape[:2]
    return (max(0, round(left - sx)), max(0, round(top - sy)), min(width, round(right + sx)),
            min(height, round(bottom + sy)))


W, H = 640, 480


def fitted(width, height):
    """The largest rectangle of the screen's shape in a view of width by height, centred."""
    if width * H <= height * W:
        w, h = width, round(width * H / W)
    else:
        w, h = round(height * W / H), height
    return ((width - w) // 2, (height - h) // 2, (width - w) // 2 + w, (height - h) // 2 + h)


def area_weights(size, n):
    """(size, n): how much of each of n screen pixels each of size device pixels covers, rows summing to 1."""
    m = numpy.zeros((size, n))
    for j in range(n):
        low, high = j * size / n, (j + 1) * size / n
        for i in range(int(low), int(numpy.ceil(high))):
            m[i, j] = min(high, i + 1) - max(low, i)
    return m / m.sum(axis=1, keepdims=True)


class Unscaler:
    """The 640 by 480 screen read back from a picture fitted to width by
    height: each screen pixel as the area weights of the picture say it
    must have been (least squares), then, where that is no colour the
    picture shows in a block of its own, the nearest such colour one step
    away in each channel, so that rounding in the picture leaves no trace."""

    def __init__(self, width, height):
        self.width = width
        self.rows, self.columns = self.band(height, H), self.band(width, W)
        # the device pixels that copy one screen pixel whole
        self.whole = (numpy.nonzero((area_weights(height, H) > 0.999).any(axis=1))[0],
                      numpy.nonzero((area_weights(width, W) > 0.999).any(axis=1))[0])

    @staticmethod
    def band(size, n, reach=8):
        """The least-squares inverse of an axis's area weights, kept near its
        diagonal (further out it is nothing): for each of the n screen pixels
        the device pixels it reads and their weights."""
        inverse = numpy.linalg.pinv(area_weights(size, n))
        width = 2 * reach + -(-size // n) + 1  # its own pixels and reach more on each side
        first = numpy.clip(numpy.arange(n) * size // n - reach, 0, size - width)
        index = first[:, None] + numpy.arange(width)
        return index, numpy.take_along_axis(inverse, index, axis=1)

    def __call__(self, picture):
        colours = numpy.unique(picture[numpy.ix_(*self.whole)].reshape(-1, 3).astype(numpy.int64) @ [65536, 256, 1])
        (ri, rw), (ci, cw) = self.rows, self.columns
        rows = numpy.einsum("jk,jkxc->jxc", rw, picture[ri].astype(float))
        guess = numpy.einsum("jk,yjkc->yjc", cw, rows[:, ci]).reshape(-1, 3)
        flat = numpy.clip(numpy.round(guess), 0, 255).astype(numpy.int64)
        # the few not on a colour of the pictures: the nearest one step away, if any
        lost = numpy.nonzero(~numpy.isin(flat @ [65536, 256, 1], colours))[0]
        near, best = guess[lost], numpy.full(len(lost), numpy.inf)
        chosen = flat[lost]
        for step in [(r, g, b) for r in (-1, 0, 1) for g in (-1, 0, 1) for b in (-1, 0, 1) if (r, g, b) != (0, 0, 0)]:
            other = numpy.clip(flat[lost] + step, 0, 255)
            distance = numpy.where(numpy.isin(other @ [65536, 256, 1], colours),
                                   ((other - near) ** 2).sum(axis=1), numpy.inf)
            better = distance < best
            chosen = numpy.where(better[:, None], other, chosen)
            best = numpy.where(better, distance, best)
        flat[lost] = chosen
        return flat.reshape(H, W, 3).astype(numpy.uint8)


class WindowProgram(game.Program):
    """The program in the real window, with the headless driver's calls: the
    script's lines become the X server's input at the place the picture
    shows each screen point, a shot is the window's picture read back to
    640 by 480, waits pass in real time."""

    def __init__(self, display, numbrook, data_dir, work_dir, name, extra_args=(), windows_dir=None):
        os.makedirs(work_dir, exist_ok=True)
        self.display, self.work, self.name = display, work_dir, name
        self.windows = windows_dir or os.path.join(work_dir, "windows")
        os.makedirs(self.windows, exist_ok=True)
        self.trace_path = os.path.join(work_dir, name + ".trace")
        self.err_path = os.path.join(work_dir, name + ".err")
        self.pictures = game.Pictures(data_dir)
        self.shots = 0
        self.last_shot = None
        self.status = None
        self._client = None
        self._discarded = None
        self.picture = None
        self.unscale = None
        self.proc = subprocess.Popen(
            [numbrook, "--trace", self.trace_path, "--windows-dir", self.windows, "--data-dir", data_dir,
             *extra_args], env=display.env, stdout=subprocess.DEVNULL, stderr=open(self.err_path, "w"))
        for _ in range(400):
            if os.path.exists(self.trace_path):
                break
            time.sleep(0.025)

    def at(self, x, y):
        """Where the picture shows the middle of screen pixel x, y."""
        left, top, right, bottom = self.picture
        return (left + int((x + 0.5) * (right - left) / W), top + int((y + 0.5) * (bottom - top) / H))

    def send(self, line):
        assert self.proc.poll() is None, f"the program ended before '{line}': {self._err()}"
        word, _, rest = line.partition(" ")
        if word == "wait":
            time.sleep(int(rest) / 1000)
        elif word in ("click", "move"):
            if self.picture is None:
                self.send(f"shot {os.path.join(self.work, 'first.ppm')}")
            x, y = self.at(*map(int, rest.split()))
            self.display.tool("xdotool", "mousemove", str(x), str(y), *(["click", "1"] if word == "click" else []))
            time.sleep(0.15)
        elif word == "key":
            names = {"ESCAPE": "Escape", "RETURN": "Return", "TAB": "Tab"}
            self.display.tool("xdotool", "key", names.get(rest, rest))
            time.sleep(0.15)
        elif word == "shot":
            shot = self.display.shot()
            if self.picture is None:  # on the first screen after the splash, framed in black
                self.picture = fitted(*shot.shape[1::-1])
                assert all(abs(a - b) <= 1 for a, b in zip(self.picture, measured(shot))), \
                    f"the picture is at {measured(shot)}, not at {self.picture}"
                left, top, right, bottom = self.picture
                self.unscale = Unscaler(right - left, bottom - top)
            left, top, right, bottom = self.picture
            screen = self.unscale(shot[top:bottom, left:right])
            if rest.endswith(".png"):  # for a person: the screen read back, and the window's own picture
                write_png(screen, rest)
                write_png(shot, rest[:-4] + "-window.png")
            else:
                with open(rest, "wb") as f:
                    f.write(b"P6\n640 480\n255\n" + screen.tobytes())
        elif word == "close":
            self.proc.terminate()
        else:
            raise AssertionError(f"no window input for '{line}'")

    def finish(self):
        if self.status is None:
            if self.proc.poll() is None:
                self.proc.terminate()
            self.status = self.proc.wait(timeout=20)
        return self.status


def find_plates(screen):
    """The menu plates of a 640 by 480 screen (plates.py's)."""
    return plates_module.find_plates(W, H, screen.tobytes(), [65, 68, 575, 450])
