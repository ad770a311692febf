"""The installed program in its real window, started by the desktop entry's
Exec command: Numbers to Objects played to its score box by what the window
shows, back to the main menu, and a worksheet printed to a PDF file. The e2e
driver's Program, with its script lines done by xdotool and ImageMagick.
window_game.py E2E_FOLDER DATA_FOLDER WORK_FOLDER DESKTOP_ENTRY"""
import os
import shlex
import subprocess
import sys
import time

sys.path.insert(0, sys.argv[1])
import game  # noqa: E402
import number_match as nm  # noqa: E402

KEYS = {"ESCAPE": "Escape", "RETURN": "Return", "ALT+F": "alt+f"}


class Window(game.Program):
    def __init__(self, command, data_dir, work, print_dir):
        self.work, self.name = work, "window"
        self.trace_path = os.path.join(work, "window.trace")
        self.err_path = os.path.join(work, "window.err")
        self.pictures = game.Pictures(data_dir)
        self.shots, self.last_shot, self.status, self._client, self._discarded = 0, None, None, None, None
        # by whole pixels: this driver's clicks and screenshots are then the screen's own
        self.proc = subprocess.Popen(command + ["--scale", "whole", "--trace", self.trace_path,
                                                "--print-dir", print_dir],
                                     stdout=open(os.path.join(work, "window.out"), "w"),
                                     stderr=open(self.err_path, "w"))
        self.wid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Quillo Numbrook$"],
                                  capture_output=True, text=True, check=True, timeout=30).stdout.split()[0]

    def send(self, line):
        verb, _, rest = line.partition(" ")
        if verb == "wait":
            time.sleep(int(rest) / 1000)
        elif verb in ("move", "click"):
            click = ["click", "1"] if verb == "click" else []
            subprocess.run(["xdotool", "mousemove", "--window", self.wid, *rest.split(), *click], check=True)
            time.sleep(0.05)
        elif verb == "key":
            subprocess.run(["xdotool", "key", "--window", self.wid, KEYS.get(rest, rest.lower())], check=True)
            time.sleep(0.05)
        elif verb == "shot":
            subprocess.run(["import", "-window", self.wid, "-depth", "8", rest], check=True)
        elif verb == "close":  # File > Exit; the window is gone after the X
            self.send("key ALT+F")
            time.sleep(0.3)
            subprocess.run(["xdotool", "key", "--window", self.wid, "x"], stderr=subprocess.DEVNULL)
        else:
            raise AssertionError(f"no such line: {line}")

    def finish(self):
        if self.status is None:
            self.status = self.proc.wait(timeout=30)
        return self.status


def until_trace(p, text):
    for _ in range(100):
        if any(text in line for line in p.trace()):
            return
        time.sleep(0.1)
    raise AssertionError(f"the trace never said '{text}'")


def main():
    e2e, data, work, desktop = sys.argv[1:]
    with open(desktop) as f:
        exec_line = next(line[5:] for line in f.read().splitlines() if line.startswith("Exec="))
    printed = os.path.join(work, "printed")
    os.makedirs(printed, exist_ok=True)
    p = Window(shlex.split(exec_line), data, work, printed)
    p.start_as_guest()
    for k in (1, 1, 1):  # Classroom, Number Match, Numbers to Objects
        p.choose_plate(k)
    nm.play_nine_right(p)
    print("score box:", p.keep("score"))
    p.click(p.centre())
    # the last plate of each menu goes back, to the main menu's six
    for _ in range(4):
        plates = p.until(lambda s: len(s.plates()) >= 3, "a menu").plates()
        if len(plates) == 6:
            break
        p.choose_plate(len(plates))
    p.choose_plate(4)  # Worksheets
    p.choose_plate(1)  # Addition
    p.choose_plate(1)  # Addends 1-5
    until_trace(p, 'dialog "PRINTDLG"')
    p.press_in_dialog("PRINTDLG", 1)  # OK, "PDF file" chosen
    until_trace(p, "print-job \"Worksheet\" pages 2")
    pages = subprocess.run(["pdfinfo", os.path.join(printed, "Worksheet.pdf")], capture_output=True,
                           text=True, check=True).stdout
    assert "Pages:           2" in pages, pages
    print("main menu after printing:", p.keep("printed"))
    p.close()
    assert p.finish() == 0, f"the program ended with {p.status}"
    assert p.trace()[-1].split()[1:] == ["exit", "0"], p.trace()[-1]
    print("played to the score box and printed Worksheet.pdf (2 pages) from the window")


main()
