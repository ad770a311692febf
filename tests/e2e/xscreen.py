"""The real window under Xvfb, for pytest files: an X server of a given size,
the program started in it, its window, and screenshots of the whole screen
as arrays of (height, width, 3) numbers."""
import os
import subprocess
import tempfile
import time

import numpy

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
