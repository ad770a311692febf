"""The browser build's page in headless Chromium, driven through the bridge
(bridge.js) as the desktop tests drive the headless program: a Program whose
screens are the canvas read back as PPM, and whose trace is the page's."""
import base64
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import game  # noqa: E402

SITE = os.path.join(ROOT, "build-web", "site")
DATA = os.path.join(ROOT, "build", "data")
NATIVE = os.path.join(ROOT, "build", "numbrook")
NODE_BUILD = os.path.join(ROOT, "build-web", "node", "numbrook.js")
STARTED = "document.getElementById('start-note').textContent.startsWith('Click')"


class Bridge:
    """The browser and the site's server, one request at a time."""

    def __init__(self, device=None):
        """device: the browser context's own options (a tablet's viewport, touch)."""
        self.proc = subprocess.Popen(["node", os.path.join(HERE, "bridge.js"), SITE, json.dumps(device or {})],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def __call__(self, op, **args):
        args["op"] = op
        self.proc.stdin.write(json.dumps(args) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        assert line, f"the bridge ended during {op}"
        answer = json.loads(line)
        assert "error" not in answer, f"{op}: {answer['error']}"
        return answer["ok"]

    def read(self, name):
        """A file of the page's file system, or None."""
        text = self("readFile", name=name)
        return None if text is None else base64.b64decode(text)

    def start(self, query="?trace"):
        """Opens the page and clicks its start cover away; the load's time in ms."""
        ms = self("open", query=query)["ms"]
        self("waitFor", expression=STARTED)
        self("clickElement", selector="#start")
        return ms

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=60)


class PageProgram(game.Program):
    """The program in the page, with the desktop driver's calls: the script's
    lines become the browser's input, waits pass in real time."""

    def __init__(self, bridge, work_dir, name):
        os.makedirs(work_dir, exist_ok=True)
        self.bridge, self.work, self.name = bridge, work_dir, name
        self.windows = os.path.join(work_dir, "windows")
        self.pictures = game.Pictures(DATA)
        self.shots = 0
        self.last_shot = None
        self.status = None
        self._client = None
        self._discarded = None

    def send(self, line):
        word, _, rest = line.partition(" ")
        if word == "wait":
            self.bridge("wait", ms=int(rest))
        elif word in ("click", "move"):
            x, y = rest.split()
            self.bridge(word, x=int(x), y=int(y))
        elif word == "key":
            self.bridge("key", name=rest)
        elif word == "type":
            self.bridge("type", text=rest)
        elif word == "shot":
            self.bridge("shot", file=rest)
        else:
            raise AssertionError(f"no browser input for '{line}'")

    def until_in_trace(self, text, seconds=30):
        """Waits for a line of the trace that holds text."""
        deadline = time.time() + seconds
        while not any(text in line for line in self.trace()):
            assert time.time() < deadline, f"no '{text}' in the trace: {self.trace()[-5:]}"
            time.sleep(0.1)

    def trace(self):
        text = self.bridge.read("/trace.txt")
        return text.decode("latin-1").splitlines() if text else []

    def students_file(self):
        """The students' file as the page holds it, also copied where the desktop drivers look."""
        data = self.bridge.read("/students/rexodata/nbk.dat")
        if data is not None:
            os.makedirs(os.path.join(self.windows, "rexodata"), exist_ok=True)
            with open(os.path.join(self.windows, "rexodata", "nbk.dat"), "wb") as f:
                f.write(data)
        return data

    def finish(self):
        self.status = 0
        return 0
