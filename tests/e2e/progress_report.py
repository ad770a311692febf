"""The progress report of the real program over students' files made for it:
the student chosen by mouse in the name list is the record shown, whatever
its place in the file; the guest of a new run shows no scores; Print waits
again with the screen as it was; the Menu icon leaves. Arguments: the
program, the data folder, a scratch folder."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402

numbrook, data, work = sys.argv[1:4]
NEUTRAL = (70, 72)
PROGRESS_REPORT = 2  # the main menu's plate
TABLE = (29, 35, 490, 308)  # in the page, below the placard and above Print


def record(name, pairs):
    """A 192-byte record: the names, then the score pairs in activity order."""
    results = bytearray(128)
    for i, (correct, tried) in enumerate(pairs):
        results[2 * i], results[2 * i + 1] = correct, tried
    return name.encode().ljust(32, b"\0") + bytes(32) + bytes(results)


def students_file(folder, records):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "rexodata"))
    with open(os.path.join(folder, "rexodata", "nbk.dat"), "wb") as f:
        f.write(b"".join(records))


def client_origin(p):
    for line in p.trace():
        if '"Main Window"' in line and " client " in line:
            x, y = line.split(" client ")[1].split()[:2]
            return int(x), int(y)
    raise AssertionError("no main window in the trace")


def choose_first_name(p):
    """Double-clicks the first name of the name list, where the trace says the list is drawn."""
    p.wait(2500)  # the splash page
    rows = [line.split() for line in p.trace() if " dialog-item 101 listbox " in line]
    assert rows, "no name list in the trace"
    left, top = int(rows[-1][4]), int(rows[-1][5])
    p.send(f"dblclick {left + 30} {top + 9}")


def report(p, what):
    """Opens the report from the main menu; (screen, table pixels, Print plate, Menu icon)."""
    p.choose_plate(PROGRESS_REPORT)
    p.move(NEUTRAL)
    screen = p.until(lambda s: s.icon("Menu") is not None and len(s.plates()) == 1, "the report")
    x, y = client_origin(p)
    table = screen.region((TABLE[0] + x, TABLE[1] + y, TABLE[2] + x, TABLE[3] + y))
    return screen, table, screen.plates()[0], screen.icon("Menu")


def leave(p, menu):
    p.click(menu.centre)
    p.move(NEUTRAL)
    p.until(lambda s: len(s.plates()) == 6, "the main menu after the report")


played = [(9, 9), (1, 3), (12, 12), (0, 0), (2, 3), (0, 5), (7, 10), (0, 0)]
other = [(3, 4)] * 8
tables = {}
for name, records, first in (("second", [record("Ben", other), record("Ann", played)], "Ann"),
                             ("alone", [record("Ann", played)], "Ann"),
                             ("neighbour", [record("Ann", other), record("Ben", played)], "Ann")):
    windows = os.path.join(work, name)
    students_file(os.path.join(windows, "windows"), records)
    with game.Program(numbrook, data, windows, name) as p:
        choose_first_name(p)
        screen, tables[name], print_plate, menu = report(p, name)
        if name == "second":
            p.keep("report")
            # Print, then the same screen still waiting
            p.click(print_plate[:2])
            p.move(NEUTRAL)
            again = p.look("after-print")
            assert again.rgb == screen.rgb, f"Print changed the screen ({again.path})"
        leave(p, menu)
        p.close()
    assert p.status == 0, f"{name}: exit code {p.status}"
    assert any("live dcs 0 objects 0" in line for line in p.trace()), "the program left objects behind"
assert tables["second"] == tables["alone"], "the chosen student's record depends on its place in the file"
assert tables["neighbour"] != tables["alone"], "another student's scores show the same table"

with game.Program(numbrook, data, os.path.join(work, "guest"), "guest") as p:
    p.start_as_guest()
    _, guest, _, menu = report(p, "guest")
    leave(p, menu)
    p.close()
students_file(os.path.join(work, "never", "windows"), [record("Ann", [])])
with game.Program(numbrook, data, os.path.join(work, "never"), "never") as p:
    choose_first_name(p)
    _, never, _, menu = report(p, "never")
    leave(p, menu)
    p.close()
assert guest == never, "the guest of a new run shows scores"
assert guest != tables["alone"]
print("1 passed, 0 failed")
