"""Teacher > Back Up Students and Restore Students by mouse: the backup goes
to the print folder, a restore through the file-open dialog gives back the
students' file byte for byte once Yes is clicked, and a file that is no
backup is refused with the students' file left as it was. Run by ctest with
NUMBROOK, NUMBROOK_DATA and NUMBROOK_WORK set."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402
from test_class_exports import class_of, record  # noqa: E402
from test_class_report import NEUTRAL, dark, ink_runs, titles, trace_of  # noqa: E402

NUMBROOK = os.environ.get("NUMBROOK", "numbrook")
DATA = os.environ.get("NUMBROOK_DATA", ".")
WORK = os.environ.get("NUMBROOK_WORK", "/tmp/numbrook-backup")
FACE = (192, 192, 192)


def choose_teacher_item_from_the_bottom(p, k):
    """Opens the menu bar's Teacher menu by mouse and clicks its k-th row from the bottom (1: the last)."""
    p.move(NEUTRAL)
    left, right, top, bottom = titles(p.look("before-teacher"))[3]

    def rows(screen):
        """The item rows' ink, down to the popup's lower frame (a line dark across)."""
        ink = []
        for y in range(bottom + 2, screen.height):
            dark_at = [dark(screen.pixel(x, y)) for x in range(left + 8, left + 140)]
            if all(dark_at):
                break
            ink.append(any(dark_at))
        return [run for run in ink_runs(ink) if run[1] - run[0] > 4]  # a row of letters, not a frame's edge

    p.click(((left + right) // 2, (top + bottom) // 2))
    opened = p.until(lambda s: len(rows(s)) >= 5, "the Teacher menu", limit=15000)
    first, last = rows(opened)[-k]
    p.click((left + 40, bottom + 2 + (first + last) // 2))


def box_buttons(screen):
    """The message box's buttons, left to right, as (x, y) centres: the runs
    of the button face on the white of the box, in the middle of the screen."""
    x0 = screen.width // 2
    top = next(y for y in range(screen.height // 2, 0, -1) if screen.pixel(x0, y) == (0, 0, 128))  # the caption
    left, right = max(ink_runs([screen.pixel(x, top) == (0, 0, 128) for x in range(screen.width)]),
                      key=lambda r: r[1] - r[0])
    def faces(y):
        return [r for r in ink_runs([left < x < right and screen.pixel(x, y) == FACE for x in range(screen.width)])
                if r[1] - r[0] > 40]

    for y in range(top, screen.height - 6):
        if faces(y):  # a button's top, where frames differ; below them and above the label
            return [((a + b) // 2, y + 8) for a, b in faces(y + 2)]
    raise AssertionError(f"no message box buttons ({screen.path})")


def restore_from(p, path):
    """Restore Students, the file typed over the name field's text (selected, with the focus), OK."""
    choose_teacher_item_from_the_bottom(p, 1)
    p.wait(300)
    p.send(f"type {path}")
    p.press_in_dialog("OPENDLG", 1)


def messages(p):
    return [line.split('"')[3] for line in trace_of(p) if " messagebox " in line]


def test_back_up_and_restore_by_mouse_and_a_refused_file():
    work = os.path.join(WORK, "by-mouse")
    shutil.rmtree(work, ignore_errors=True)
    windows = os.path.join(work, "windows")
    students = os.path.join(windows, "rexodata", "nbk.dat")
    os.makedirs(os.path.dirname(students))
    original = b"".join(record(*s) for s in class_of(12)) + bytes(192)
    with open(students, "wb") as f:
        f.write(original)
    printed = os.path.join(work, "printed")
    backup = os.path.join(printed, "Numbrook students.nbkbackup")
    not_one = os.path.join(work, "scores.nbkbackup")
    with open(not_one, "wb") as f:
        f.write(b"First name,Last name\r\n" + original[:100])
    with game.Program(NUMBROOK, DATA, work, "backup", windows_dir=windows) as p:
        p.start_as_guest()
        p.move(NEUTRAL)
        menu = p.until(lambda s: len(s.plates()) == 6, "the main menu")
        choose_teacher_item_from_the_bottom(p, 2)  # Back Up Students
        p.wait(300)
        p.keep("backed-up")
        (ok,) = box_buttons(p.look("backed-up"))
        p.click(ok)
        assert os.path.exists(backup), os.listdir(printed)
        # the class changes: one student more, one score changed
        with open(students, "r+b") as f:
            f.seek(64)
            f.write(b"\x01\x02")
            f.seek(len(original) - 192)
            f.write(record("Late", "Comer", []) + bytes(192))
        changed = open(students, "rb").read()

        restore_from(p, not_one)
        p.wait(300)
        p.keep("refused")
        (ok,) = box_buttons(p.look("refused"))
        p.click(ok)
        assert open(students, "rb").read() == changed, "a refused file changed the students' file"

        restore_from(p, backup)
        p.wait(300)
        p.keep("question")
        yes, no = box_buttons(p.look("question"))
        p.click(yes)
        p.wait(300)
        (ok,) = box_buttons(p.look("restored"))
        p.click(ok)
        p.move(NEUTRAL)
        assert p.look("after").rgb == menu.rgb, "the main menu is not as it was"
        p.close()
    assert p.status == 0
    assert messages(p) == [
        f"The students were backed up in {backup}.",
        "scores.nbkbackup is not a backup of Numbrook's students. Nothing was changed.",
        "Replace the 13 students of this class with the 12 students of the backup?",
        "The class was restored from the backup: 12 students.",
    ], messages(p)
    assert open(students, "rb").read() == original, "the restored students' file differs from the backed-up one"
    assert sorted(os.listdir(os.path.dirname(students))) == ["nbk.dat"], "a temporary file was left"
