"""Reading the trace: its lines are "TIME WHAT ARGS..."."""
from collections import namedtuple

Dialog = namedtuple("Dialog", "name rect items")
Item = namedtuple("Item", "id kind rect text")


def read(path):
    """The lines of a trace file; names from a students' file may hold any byte."""
    with open(path, errors="surrogateescape") as f:
        return f.read().splitlines()


def events(trace):
    """The lines without their times."""
    return [line.split(" ", 1)[-1] for line in trace]


def last_event(trace):
    """The last line without its time."""
    return events(trace[-1:])[0] if trace else None


def client_rect(trace, name):
    """The client rectangle of the window of that class, as (l, t, r, b)."""
    line = next(line for line in trace if f' window "{name}" ' in line)
    return tuple(int(v) for v in line.split(" client ")[1].split())


def dialogs(trace):
    """Each opening of a dialog, in order, with the controls drawn in it."""
    opened = []
    for line in trace:
        words = line.split(" ", 2)
        if len(words) < 3:
            continue
        if words[1] == "dialog":
            name, rest = words[2][1:].split('" ', 1)
            opened.append(Dialog(name, tuple(int(v) for v in rest.split()[:4]), []))
        elif words[1] == "dialog-item" and opened:
            ident, kind, left, top, right, bottom, text = words[2].split(" ", 6)
            rect = (int(left), int(top), int(right), int(bottom))
            opened[-1].items.append(Item(int(ident), kind, rect, text.strip('"')))
    return opened
