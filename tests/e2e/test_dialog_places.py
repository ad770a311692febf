"""The dialogs where their templates put them: the name list, and the add and
delete dialogs over it, inside the 512 by 384 main window; About inside the
frame's client area; every control inside its dialog. Screenshots of each
are left in the work folder."""
import os

import pytest

from trace_lines import client_rect, dialogs

SHOTS = ("names", "add", "delete", "about")


@pytest.fixture
def places(run_script, work_dir):
    shot = {name: os.path.join(work_dir, name + ".png") for name in SHOTS}
    lines = ["wait 2500", f"shot {shot['names']}", "key TAB", "key TAB", "key RETURN", f"shot {shot['add']}",
             "type Annabelle", "key TAB", "type Leeworth", "key RETURN", "key TAB", "key RETURN",
             f"shot {shot['delete']}", "key ESCAPE", "key ESCAPE", "wait 500", "key ALT+F", "key A",
             f"shot {shot['about']}", "key RETURN", "close"]
    run = run_script("places", lines)
    assert run.status == 0, run.err
    for name, path in shot.items():
        assert os.path.getsize(path) > 0, f"no screenshot of {name}"
    return run.trace


def inside(rect, within):
    return rect[0] >= within[0] and rect[1] >= within[1] and rect[2] <= within[2] and rect[3] <= within[3]


def test_the_four_dialogs_open(places):
    assert [d.name for d in dialogs(places)] == ["NAME_DLOG", "ADDNAME_DLOG", "DELETENAME_DLOG", "ABOUT_DLOG"]


def test_each_dialog_lies_in_its_window(places):
    for d in dialogs(places):
        window = "Fullscreen Window" if d.name == "ABOUT_DLOG" else "Main Window"
        assert inside(d.rect, client_rect(places, window)), f"{d.name} {d.rect} is not inside the {window}"


def test_every_control_lies_in_its_dialog(places):
    for d in dialogs(places):
        for item in d.items:
            assert inside(item.rect, d.rect), f"control {item.id} of {d.name} lies outside it"
