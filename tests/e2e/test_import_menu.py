"""Teacher > Import Class List as a teacher would use it: the menu opened by
mouse, the file-open dialog moved through to a class list by mouse, then by
keyboard, OK, the message that says what came in, and at the next start the
name list with the new names; Cancel changes nothing. Each click is aimed
where the screen or the trace shows the thing clicked. Run by ctest with
NUMBROOK, NUMBROOK_DATA and NUMBROOK_WORK set."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402
import trace_lines  # noqa: E402
from test_class_report import IMPORT_CLASS_LIST, NEUTRAL, choose_teacher_item  # noqa: E402

NUMBROOK = os.environ.get("NUMBROOK", "numbrook")
DATA = os.environ.get("NUMBROOK_DATA", ".")
WORK = os.environ.get("NUMBROOK_WORK", "/tmp/numbrook-import-menu")
FILE_LIST, FOLDER_LIST = 1120, 1121
# a semicolon list with a name the list cannot keep, and a one-column list
CLASS_A = "Renée;Martínez\r\nŁukasz;Nowak\r\nBob;Stone\r\n"
CLASS_B = "Cleo Park\nDara Fox\nBob Stone\n"


def lines_shown(p, list_id):
    """The lines of a list of the last file-open dialog, as last traced: text -> rectangle."""
    p.wait(1)
    trace = p.trace()
    opened = max(i for i, line in enumerate(trace) if ' dialog "OPENDLG" ' in line)
    shown = {}
    for line in trace[opened:]:
        words = line.split(" ", 8)
        if len(words) == 9 and words[1] == "dialog-line" and words[2] == str(list_id):
            shown[words[8].strip('"')] = tuple(int(v) for v in words[4:8])
    return shown


def click_line(p, list_id, text, double=False):
    rect = lines_shown(p, list_id).get(text)
    assert rect, f"no line {text} in list {list_id}: {lines_shown(p, list_id)}"
    point = ((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)
    p.send(f"{'dblclick' if double else 'click'} {point[0]} {point[1]}")


def messages(p):
    return [line.split(" ", 2)[2] for line in p.trace() if line.split(" ")[1:2] == ["messagebox"]]


def test_a_class_list_by_mouse_and_another_by_keyboard_then_the_name_list_shows_them():
    work = os.path.join(WORK, "menu")
    shutil.rmtree(work, ignore_errors=True)
    printed = os.path.join(work, "printed")
    os.makedirs(os.path.join(printed, "classes"))
    for name, text in (("class a.csv", CLASS_A), ("class b.txt", CLASS_B), ("notes.pdf", "not a class list")):
        with open(os.path.join(printed, "classes", name), "w", encoding="utf-8") as f:
            f.write(text)
    students = os.path.join(work, "windows", "rexodata", "nbk.dat")
    with game.Program(NUMBROOK, DATA, work, "import") as p:
        p.start_as_guest()
        p.move(NEUTRAL)
        p.until(lambda s: len(s.plates()) == 6, "the main menu")
        before = open(students, "rb").read()

        # Cancel: nothing is read, nothing said, nothing written
        choose_teacher_item(p, IMPORT_CLASS_LIST)
        p.press_in_dialog("OPENDLG", 2)
        p.wait(1)
        assert messages(p) == [] and open(students, "rb").read() == before

        # by mouse: into the folder, onto the file, OK
        choose_teacher_item(p, IMPORT_CLASS_LIST)
        p.wait(1)
        p.keep("open-dialog")
        assert "[classes]" in lines_shown(p, FOLDER_LIST)
        click_line(p, FOLDER_LIST, "[classes]", double=True)
        assert sorted(lines_shown(p, FILE_LIST)) == ["class a.csv", "class b.txt"], "the type's files only"
        click_line(p, FILE_LIST, "class a.csv")
        p.keep("open-dialog-classes")
        p.press_in_dialog("OPENDLG", 1)
        p.wait(1)
        p.keep("import-message")
        p.key("RETURN")

        # by keyboard: the menu by its letters, the folder list by Tab and arrows
        p.key("ALT+T")
        p.key("I")
        p.wait(1)
        for key in ("TAB", "TAB", "DOWN", "DOWN", "RETURN", "SHIFT+TAB", "DOWN", "DOWN", "RETURN"):
            p.key(key)
        p.wait(1)
        p.key("RETURN")
        p.move(NEUTRAL)
        p.close()
    assert p.status == 0
    assert messages(p) == [
        '"Import Class List" "Added 2 children. Skipped 1: line 2 "?ukasz Nowak" has letters the list cannot keep."',
        '"Import Class List" "Added 2 children. Skipped 1: line 3 "Bob Stone" is already in the list."',
    ], messages(p)

    with game.Program(NUMBROOK, DATA, work, "next-start") as p:
        p.wait(2500)
        p.keep("name-list")
        p.key("ESCAPE")
        p.close()
    assert p.status == 0
    name_list = [d for d in trace_lines.dialogs(p.trace()) if d.name == "NAME_DLOG"]
    assert name_list, "no name list"
    shown = [line.split('"')[1] for line in p.trace() if " dialog-line 101 " in line]
    assert shown == ["Bob Stone", "Cleo Park", "Dara Fox", "Ren\udce9e Mart\udcednez"], shown
