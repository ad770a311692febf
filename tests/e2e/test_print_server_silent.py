"""A print server that takes the connection and never answers: the print
dialog still comes soon, offering the PDF file, and a signal sent while the
program waits for the server ends it at once through its quit path."""
import os
import shutil
import signal
import socket
import sys
import tempfile
import time

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import faults  # noqa: E402
import game  # noqa: E402

NUMBROOK = os.environ["NUMBROOK"]
DATA = os.environ["NUMBROOK_DATA"]
WORK = os.environ["NUMBROOK_WORK"]


@pytest.fixture
def silent_server(monkeypatch):
    os.makedirs(WORK, exist_ok=True)
    # a socket's path holds at most 107 bytes, and the work folder may be longer
    folder = tempfile.mkdtemp(prefix="numbrook-cups-")
    path = os.path.join(folder, "cups.sock")
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(path)
    monkeypatch.setenv("CUPS_SERVER", path)
    try:
        with faults.never_answering(listener) as accepted:
            yield accepted
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def to_the_worksheet_plate(p):
    """The main menu's Worksheets, Multiplication, and the screen with the
    plate of its second range."""
    p.start_as_guest()
    p.choose_plate(4)  # Worksheets
    p.choose_plate(3)  # Multiplication
    p.move((70, 72))
    screen = p.until(lambda s: len(s.plates()) >= 2, "the ranges")
    return screen.plates()[1][:2]


def work_folder(name):
    folder = os.path.join(WORK, name)
    shutil.rmtree(folder, ignore_errors=True)
    return folder


def test_the_dialog_comes_soon_with_the_pdf_file(silent_server):
    with game.Program(NUMBROOK, DATA, work_folder("dialog"), "silent") as p:
        at = to_the_worksheet_plate(p)
        start = time.monotonic()
        p.click(at)
        p.wait(1)  # answered once the program waits in the dialog
        took = time.monotonic() - start
        trace = p.trace()
        p.key("ESCAPE")
        p.close()
    assert silent_server, "the program never asked the server"
    print(f"the dialog after {took:.2f} s")
    assert took < 5, f"the dialog came after {took:.1f} s"
    opened = [i for i, line in enumerate(trace) if ' dialog "PRINTDLG" ' in line]
    assert opened, "no print dialog"
    listed = [line for line in trace[opened[-1]:] if " dialog-line 101 " in line]
    assert any(line.endswith('"PDF file"') for line in listed), listed
    assert any("print-server-unanswered" in line for line in trace)


@pytest.mark.parametrize("sig", [signal.SIGTERM, signal.SIGINT])
def test_a_signal_while_the_server_is_asked_ends_the_program(silent_server, sig):
    with game.Program(NUMBROOK, DATA, work_folder(f"signal-{sig.name}"), "silent") as p:
        at = to_the_worksheet_plate(p)
        p.proc.stdin.write(f"click {at[0]} {at[1]}\n".encode())
        p.proc.stdin.flush()
        for _ in range(200):
            if silent_server:
                break
            time.sleep(0.01)
        assert silent_server, "the program never asked the server"
        time.sleep(0.3)
        p.proc.send_signal(sig)
        start = time.monotonic()
        try:
            p.status = p.proc.wait(timeout=10)
        finally:
            p.proc.kill()
        took = time.monotonic() - start
    print(f"ended {took:.2f} s after the signal")
    assert took < 1, f"{took:.2f} s after the signal"
    assert p.status == 0
    assert p.trace()[-1].endswith(" exit 0")
