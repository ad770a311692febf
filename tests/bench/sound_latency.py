#!/usr/bin/python3
"""From a click on a card to the first audible sample of the sound it starts,
measured on the real window under Xvfb: SDL's disk audio driver writes the
device's samples into a FIFO, which is read here with the time each part
arrives. Games of Numbers to Objects are played with every answer right, each
card found from a screenshot of the window and clicked through XTest once the
program is silent; a sample is audible above AUDIBLE. Prints each click and the
median and 90th percentile.

Usage: /usr/bin/python3 tests/bench/sound_latency.py BUILD_DIR [CLICKS]
"""
import os
import subprocess
import sys
import tempfile
import threading
import time

from Xlib import X, XK, display
from Xlib.ext import xtest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import game  # noqa: E402

RATE = 22050  # mono, 16-bit: what the host opens the device with
AUDIBLE = 32  # about -60 dBFS
QUIET_BEFORE = 0.3  # seconds of silence from the device before a click


class Device:
    """The FIFO the disk driver writes: every part read with its time."""

    def __init__(self, path):
        self.path = path
        self.parts = []  # (arrival, samples)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:  # the device is opened again when the host changes its buffer
            fd = os.open(self.path, os.O_RDONLY)
            left = b""
            while True:
                data = os.read(fd, 1 << 16)
                now = time.monotonic()
                if not data:
                    break
                data, left = left + data, b""
                if len(data) % 2:
                    data, left = data[:-1], data[-1:]
                self.parts.append((now, memoryview(data).cast("h")))
            os.close(fd)

    def last_audible(self):
        """When the latest audible sample arrived; 0 if none has."""
        for at, samples in reversed(self.parts):
            if any(abs(v) > AUDIBLE for v in samples):
                return at
        return 0

    def first_audible_after(self, t):
        """When the first audible sample written after t plays. The device
        plays what it is given in turn: a part starts when it arrives or when
        the part before it has played, whichever is later."""
        free = 0.0  # when the device has played what it was given
        for at, samples in list(self.parts):
            start = max(at, free)
            free = start + len(samples) / RATE
            if at < t:
                continue
            for i, v in enumerate(samples):
                if abs(v) > AUDIBLE:
                    return start + i / RATE
        return None


class Window:
    """The program's window: screenshots, and clicks and keys through XTest."""

    def __init__(self, work):
        self.d = display.Display()
        self.work = work
        self.shots = 0
        deadline = time.monotonic() + 60
        self.win = None
        while not self.win:
            for w in self.d.screen().root.query_tree().children:
                if w.get_wm_name() == "Quillo Numbrook" and w.get_attributes().map_state == X.IsViewable:
                    self.win = w
            if time.monotonic() > deadline:
                raise SystemExit("no window appeared")
            time.sleep(0.05)
        pos = self.win.translate_coords(self.d.screen().root, 0, 0)
        self.x, self.y = -pos.x, -pos.y

    def look(self, pictures):
        image = self.win.get_image(0, 0, 640, 480, X.ZPixmap, 0xFFFFFFFF).data
        rgb = bytearray(640 * 480 * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = image[2::4], image[1::4], image[0::4]
        self.shots += 1
        path = os.path.join(self.work, "screen.ppm")
        with open(path, "wb") as f:
            f.write(b"P6\n640 480\n255\n" + bytes(rgb))
        return game.Screen(path, pictures)

    def move(self, point):
        xtest.fake_input(self.d, X.MotionNotify, x=self.x + point[0], y=self.y + point[1])
        self.d.sync()

    def click(self, point):
        """Clicks at point of the screen; the time of the press."""
        self.move(point)
        at = time.monotonic()
        xtest.fake_input(self.d, X.ButtonPress, 1)
        xtest.fake_input(self.d, X.ButtonRelease, 1)
        self.d.sync()
        return at

    def key(self, name):
        code = self.d.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.sync()


class Run:
    def __init__(self, build, work):
        self.work = work
        self.pictures = game.Pictures(os.path.join(build, "data"))
        fifo = os.path.join(work, "device.fifo")
        os.mkfifo(fifo)
        self.device = Device(fifo)
        self.trace_path = os.path.join(work, "trace")
        unbuffered = os.path.join(work, "unbuffered_file.so")
        subprocess.run(["gcc", "-O2", "-shared", "-fPIC", "-o", unbuffered,
                        os.path.join(os.path.dirname(os.path.abspath(__file__)), "unbuffered_file.c"), "-ldl"],
                       check=True)
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=fifo, LD_PRELOAD=unbuffered)
        self.app = subprocess.Popen([os.path.join(build, "numbrook"), "--seed", "1", "--trace", self.trace_path,
                                     "--windows-dir", os.path.join(work, "win"),
                                     "--data-dir", os.path.join(build, "data")],
                                    env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = Window(work)

    def trace(self):
        try:
            with open(self.trace_path) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def wait_trace(self, text, limit=60):
        deadline = time.monotonic() + limit
        while text not in self.trace():
            if time.monotonic() > deadline or self.app.poll() is not None:
                raise SystemExit(f"the trace never said '{text}'")
            time.sleep(0.05)

    def silent(self):
        t = self.trace()
        return t.count(" sound-start ") == t.count(" sound-end ") and \
            time.monotonic() - self.device.last_audible() > QUIET_BEFORE

    def heard_after(self, t, limit=10):
        deadline = time.monotonic() + limit
        while True:
            heard = self.device.first_audible_after(t)
            if heard is not None:
                return heard
            if time.monotonic() > deadline:
                raise SystemExit("the click was not heard")
            time.sleep(0.05)

    def until(self, test, what, limit=120):
        deadline = time.monotonic() + limit
        while True:
            screen = self.window.look(self.pictures)
            if test(screen):
                return screen
            if time.monotonic() > deadline or self.app.poll() is not None:
                raise SystemExit(f"no {what} ({screen.path})")
            time.sleep(0.1)

    def plate(self, k):
        self.window.move((70, 72))
        time.sleep(0.2)
        s = self.until(lambda s: len(s.plates()) >= k, f"menu with {k} plates")
        self.window.click(s.plates()[k - 1][:2])

    def problem(self):
        """Waits for the four cards and silence; the right answer card."""
        s = self.until(lambda s: s.asking() and len(s.face_up_cards()) == 4 and self.silent(), "problem")
        cards = s.face_up_cards()
        target, answers = cards[0], sorted(cards[1:], key=lambda c: c.rect[0])
        wanted = s.read_number(target)
        values = [s.count_dots(c) for c in answers]
        if wanted not in values:
            raise SystemExit(f"no card shows {wanted}: {values} ({s.path})")
        return answers[values.index(wanted)]

    def score_box(self, screen):
        return screen.ink((65, 68, 575, 450), (0, 255, 0))

    def move_on(self, last):
        """Next, or Menu after the last problem, clicked as a child would:
        once the praise has been said. Menu shows while the last praise is
        spoken, when a click is no choice; it is clicked again until the
        score box shows."""
        def ready(s):
            icons = s.icons()
            name = "Menu" if last else "Next"
            return name in icons and icons[name].active and (not last or not icons["Next"].active) and \
                self.silent()

        s = self.until(ready, "Next or Menu")
        self.window.click(s.icon("Menu" if last else "Next").centre)
        for _ in range(20 if last else 0):
            time.sleep(0.5)
            if self.score_box(self.window.look(self.pictures)):
                return
            self.window.click(s.icon("Menu").centre)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    wanted = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    with tempfile.TemporaryDirectory() as work:
        r, w = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        os.environ["DISPLAY"] = ":" + os.read(r, 64).decode().strip()
        run = None
        try:
            run = Run(build, work)
            run.wait_trace('dialog "NAME_DLOG"')
            run.window.move((320, 240))
            run.window.key("Escape")  # on as the guest
            run.plate(1)  # Classroom
            run.plate(1)  # Number Match
            latencies = []
            while len(latencies) < wanted:
                run.plate(1)  # Numbers to Objects
                for k in range(9):
                    if len(latencies) == wanted:
                        break
                    card = run.problem()
                    clicked = run.window.click(card.centre)
                    heard = run.heard_after(clicked)
                    run.move_on(k == 8)
                    latencies.append(1000 * (heard - clicked))
                    print(f"click {len(latencies)}: {latencies[-1]:.1f} ms", flush=True)
                if len(latencies) == wanted:
                    break
                run.until(run.score_box, "score box")
                run.window.click((320, 240))  # back to the Number Match menu
            ordered = sorted(latencies)
            median = ordered[len(ordered) // 2] if len(ordered) % 2 else \
                (ordered[len(ordered) // 2 - 1] + ordered[len(ordered) // 2]) / 2
            p90 = ordered[max(0, -(-9 * len(ordered) // 10) - 1)]
            print(f"{len(ordered)} clicks, click to the first audible sample: median {median:.1f} ms, "
                  f"90th percentile {p90:.1f} ms, {ordered[0]:.1f} to {ordered[-1]:.1f} ms")
        finally:
            if run:
                run.app.kill()
                run.app.wait()
            xvfb.kill()
            xvfb.wait()


if __name__ == "__main__":
    main()
