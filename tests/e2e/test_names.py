"""The name list after the splash, over several starts in one Windows
directory: the first start makes the students' file, students are added
tidied, a duplicate is refused, the second of three is deleted, and an
accented name is stored in Windows-1252; each by keyboard, each run ending
with the close button on the main menu. And by mouse, each click aimed
where the trace says the control is drawn."""
import os

import pytest

from trace_lines import events, last_event

NEW_NAME = ["key TAB", "key TAB", "key RETURN"]  # from the list to New Name, pressed
TO_OK = ["key SHIFT+TAB", "key RETURN"]  # from New Name back to OK, pressed
# the starts in their order, each on the file the ones before it left
STARTS = {
    "first": ["key ESCAPE"],
    # blanks before, between and after the first name
    "add": NEW_NAME + ["type   Ann   Marie", "key SPACE", "key SPACE", "key TAB", "type Lee", "key RETURN"] + TO_OK,
    # the same student in other capitals: refused, the add dialog stays until Escape
    "duplicate": NEW_NAME + ["type ANN MARIE", "key TAB", "type lee", "key RETURN", "key RETURN", "key ESCAPE",
                             "key ESCAPE"],
    "three": NEW_NAME + ["type Bob", "key TAB", "type Stone", "key RETURN", "key RETURN", "type Cleo", "key TAB",
                         "type Park", "key RETURN"] + TO_OK,
    # after a restart the list starts on Ann Marie Lee; down to Bob Stone, Delete Name, OK
    "delete": ["key DOWN", "key TAB", "key TAB", "key TAB", "key RETURN", "key TAB", "key RETURN", "key ESCAPE"],
    # typed as UTF-8, kept as the Windows-1252 byte; it takes the blank record's place
    "accent": NEW_NAME + ["type Zoë", "key TAB", "type Lee", "key RETURN"] + TO_OK,
}


def name(text, size=32):
    return text.encode("cp1252").ljust(size, b"\0")


@pytest.fixture
def start(run_script, work_dir):
    """start(name, *lines): the starts before it, then that one, with lines
    first; its run, and the students' file before and after it."""
    file = os.path.join(work_dir, "windows", "rexodata", "nbk.dat")

    def read():
        with open(file, "rb") as f:
            return f.read()

    def run(which, *lines):
        for earlier in list(STARTS)[:list(STARTS).index(which) + 1]:
            before = read() if os.path.exists(file) else None
            first = list(lines) if earlier == which else []
            done = run_script(earlier, ["wait 2500"] + first + STARTS[earlier] + ["close"])
            assert done.status == 0 and last_event(done.trace) == "exit 0", f"{earlier}: exit code {done.status}"
        return done, before, read()

    return run


def test_the_first_start_makes_an_empty_file(start):
    run, before, after = start("first")
    assert before is None and after == b""
    assert any(e.startswith('dialog "NAME_DLOG" ') for e in events(run.trace)), "no name list"
    assert 'dialog-end "NAME_DLOG" 0' in events(run.trace)


def test_a_student_is_added_tidied(start):
    run, _, after = start("add")
    assert len(after) == 192, f"the file holds {len(after)} bytes"
    assert after[:32] == name("Ann Marie"), f"the first name is {after[:32]}"
    assert after[32:64] == name("Lee"), f"the last name is {after[32:64]}"
    assert after[64:] == bytes(128), "the scores are not all 0"
    assert 'dialog-end "ADDNAME_DLOG" 1' in events(run.trace)


def test_the_same_student_in_other_capitals_is_refused(start):
    run, before, after = start("duplicate")
    shown = events(run.trace)
    assert 'messagebox "" "Ann Marie Lee already exists."' in shown
    assert 'dialog-end "ADDNAME_DLOG" 1' not in shown, "the add dialog ended with OK"
    ends = [e.split()[0] for e in shown if e.startswith("messagebox-end") or e.startswith('dialog-end "ADDNAME_DLOG"')]
    assert ends == ["messagebox-end", "dialog-end"], f"the add dialog did not outlast the message ({ends})"
    assert after == before, "the file changed"


def test_three_students_take_three_records(start):
    _, _, after = start("three")
    assert len(after) == 576, f"the file holds {len(after)} bytes"


def test_the_second_of_three_is_deleted(start, work_dir):
    shot = os.path.join(work_dir, "names.png")
    run, before, after = start("delete", f"shot {shot}")
    assert os.path.getsize(shot) > 0, "no screenshot of the name list"
    shown = events(run.trace)
    assert any(e.startswith("dialog-item 101 text") for e in shown), "no text of the delete dialog"
    assert any("\"Are you sure you want to delete Bob Stone's records?\"" in e for e in shown)
    assert len(after) == 576, "the file changed its length"
    assert after[:192] == before[:192], "the first student moved"
    assert after[192:384] == before[384:576], "the third student is not second"
    assert after[384] == 0 and after[416] == 0, "the last record keeps a name"


def test_an_accented_name_is_kept_in_windows_1252(start):
    _, _, after = start("accent")
    assert after[384:388] == b"Zo\xeb\0", f"the name is stored as {after[384:388]}"
    assert len(after) == 576, "the file grew"


def test_by_mouse_a_student_is_added_and_chosen(program, work_dir):
    with program("mouse") as p:
        p.wait(2500)
        p.press_in_dialog("NAME_DLOG", 102)  # New Name
        p.press_in_dialog("ADDNAME_DLOG", 101)
        p.send("type Ann")
        p.press_in_dialog("ADDNAME_DLOG", 102)
        p.send("type Lee")
        p.press_in_dialog("ADDNAME_DLOG", 1)  # OK
        p.wait(1)
        assert 'dialog-end "ADDNAME_DLOG" 1' in events(p.trace()), "OK did not end the add dialog"
        p.wait(600)  # apart from the click before, so the next two are a double click
        x, y = p.first_name()
        p.send(f"dblclick {x} {y}")
        p.wait(1)
        assert 'dialog-end "NAME_DLOG" 0' in events(p.trace()), "the double click did not end the name list"
        p.close()
    assert p.status == 0 and last_event(p.trace()) == "exit 0", f"exit code {p.status}"
    with open(os.path.join(work_dir, "windows", "rexodata", "nbk.dat"), "rb") as f:
        assert f.read(3) == b"Ann", "the student is not in the file"
