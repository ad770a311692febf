"""Run by test_print_cups.sh inside a CUPS scheduler of the test's own: the
worksheet of Addends 1-5 printed by mouse on the queue numbrook-letter (US
letter paper), chosen in the dialog's list of printers; then Print Bead
Bars, whose dialog offers that queue again and is answered with OK alone.
Both jobs arrive in the queue's folder with their titles and page counts."""
import os
import re
import subprocess
import time

from menu_walk import Walk
from trace_lines import events, last_event


def printer_line(trace, name):
    """The centre of the line of the print dialog's printer list that shows name."""
    at, inside = None, False
    for line in trace:
        words = line.split(" ", 8)
        if len(words) < 3:
            continue
        if words[1] == "dialog":
            inside = words[2] == '"PRINTDLG"'
        elif inside and words[1] == "dialog-line" and words[2] == "101" and words[-1] == f'"{name}"':
            left, top, right, bottom = (int(v) for v in words[4:8])
            at = ((left + right) // 2, (top + bottom) // 2)
    assert at, f"{name} is not offered"
    return at


def jobs_in(folder):
    return sorted((f for f in os.listdir(folder) if f.endswith(".pdf")), key=lambda f: int(f.split(".")[0]))


def arrived(folder, count):
    """Waits for the queue's folder to hold count jobs."""
    for _ in range(200):
        if len(jobs_in(folder)) >= count:
            return
        time.sleep(0.05)
    raise AssertionError(f"{count} jobs never arrived in {folder}: {os.listdir(folder)}")


def pdf_info(path):
    return subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout


def test_printing_to_a_cups_queue(program):
    served = os.environ.get("NUMBROOK_CUPS_JOBS")
    assert served, "no scheduler of the test's own"
    queue = os.path.join(served, "numbrook-letter")
    with program("cups", print_dir=None) as p:  # the server's printers, its default first
        w = Walk(p)
        w.expect("main", 6)
        w.go(4, "worksheet_operation", 5)
        w.go(1, "ranges_1", 5)
        w.choose(1)  # Addends 1-5
        p.wait(1)
        p.click(printer_line(p.trace(), "numbrook-letter"))
        p.keep("cups-dialog-1")
        w.print_ok()
        w.expect("main", 6)
        arrived(queue, 1)
        w.go(3, "coloring_book", 6)
        w.choose(5)  # Print Bead Bars
        p.wait(1)
        p.keep("cups-dialog-2")  # numbrook-letter offered
        w.print_ok()
        w.expect("coloring_book", 6)
        arrived(queue, 2)
        w.go(6, "main", 6)
        w.choose(6)  # Quit
    assert p.status == 0, f"Quit: exit code {p.status}"
    assert last_event(p.trace()) == "exit 0"
    shown = " ".join(events(p.trace()))
    assert 'print-job "Worksheet" pages 2 to "numbrook-letter" job' in shown
    assert 'print-job "Rexo 5" pages 1 to "numbrook-letter" job' in shown

    # the queue's jobs in order: their titles and page counts
    kept = [os.path.join(queue, f) for f in jobs_in(queue)]
    assert len(kept) == 2, f"numbrook-letter holds {len(kept)} jobs"
    titles = []
    for pdf in kept:
        with open(pdf[:-4] + ".title") as f:
            titles.append(f.read().strip())
    assert titles == ["Worksheet", "Rexo 5"], f"the jobs are titled {titles}"
    assert re.search(r"^Pages: +2$", pdf_info(kept[0]), re.M), "the worksheet job is not two pages"
    assert re.search(r"^Pages: +1$", pdf_info(kept[1]), re.M), "the colouring job is not one page"
    for pdf in kept:
        assert re.search(r"^Page size: *612 x 792 pts", pdf_info(pdf), re.M), f"{pdf} is not on the queue's letter paper"
    page = subprocess.run(["pdftotext", "-f", "1", "-l", "1", kept[0], "-"], capture_output=True, text=True).stdout
    assert "Worksheet for: Addition Facts with Addends 1 - 5" in page, "the job is no worksheet"
    default = os.path.join(served, "numbrook-test")
    assert not (os.path.isdir(default) and jobs_in(default)), "the default queue got a job"
