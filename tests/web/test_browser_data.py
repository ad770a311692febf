"""The children's data in the page: the browser is asked to keep the site's
storage once a name is saved; Export Scores and Back Up Students arrive as
downloads and their messages name them; a backup restored into a cleared
site gives the same students' file, and a file that is no backup is refused
with nothing changed; the page asks before it is left during a game, not in
a menu; on a phone's screen with touch the name list fits and a name is
typed, composed letters too, through the real text field."""
import os

import pytest

import browser
import number_match as nm
from test_backup import box_buttons, choose_teacher_item_from_the_bottom

WORK = os.path.join(browser.ROOT, "build-web", "test-data")
RESTORE, BACK_UP, EXPORT_SCORES = 1, 2, 3  # the Teacher menu's items, from the bottom



def messages(p):
    return [line.split('"')[3] for line in p.trace() if " messagebox " in line]


def started(bridge, name):
    """The page opened and its cover clicked away, at the name list."""
    bridge.start()
    p = browser.PageProgram(bridge, WORK, name)
    p.until_in_trace(' dialog "NAME_DLOG" ')
    p.wait(500)
    return p


def answer_ok(p, label):
    p.keep(label)
    (ok,) = box_buttons(p.look(label))
    p.click(ok)


@pytest.fixture(scope="module")
def page():
    os.makedirs(WORK, exist_ok=True)
    bridge = browser.Bridge()
    p = started(bridge, "data")
    p.press_in_dialog("NAME_DLOG", 102)  # New Name
    p.wait(500)
    p.send("type Olive")
    p.key("TAB")
    p.send("type Even")
    p.key("RETURN")
    p.wait(500)
    p.press_in_dialog("NAME_DLOG", 1)  # OK
    p.move((70, 72))
    p.until(lambda s: len(s.plates()) == 6, "the main menu")
    yield p
    bridge.close()


def test_the_browser_is_asked_to_keep_the_storage_once_a_name_is_saved(page):
    asked = page.bridge("evaluate", expression="Module.nbKeep.asked")
    persisted = page.bridge("evaluate", expression="navigator.storage.persisted()")
    granted = page.bridge("evaluate", expression="String(Module.nbKeep.persisted)")
    print(f"\npersist() asked: {asked}, granted: {granted}, persisted(): {persisted}")
    assert asked, "the first name was saved and the browser was not asked to keep the storage"
    assert persisted == (granted == "true")


def test_export_scores_arrives_as_a_download_named_in_its_message(page):
    page.bridge("expectDownload")
    choose_teacher_item_from_the_bottom(page, EXPORT_SCORES)
    scores = os.path.join(WORK, "scores.csv")
    assert page.bridge("download", file=scores) == "Numbrook scores.csv"
    page.wait(500)
    answer_ok(page, "scores-message")
    assert messages(page)[-1] == "The scores were downloaded as Numbrook scores.csv.", messages(page)
    with open(scores, encoding="utf-8-sig") as f:
        rows = f.read().splitlines()
    assert rows[0].startswith("First name,Last name") and rows[1].startswith("Olive,Even"), rows


def test_a_backup_restored_into_a_cleared_site_gives_the_same_students_file(page):
    students = page.students_file()
    page.bridge("expectDownload")
    choose_teacher_item_from_the_bottom(page, BACK_UP)
    backup = os.path.join(WORK, "Numbrook students.nbkbackup")
    assert page.bridge("download", file=backup) == "Numbrook students.nbkbackup"
    page.wait(500)
    page.bridge("pageShot", file=os.path.join(WORK, "backup-downloaded.png"))
    answer_ok(page, "backup-message")
    assert messages(page)[-1] == "The backup was downloaded as Numbrook students.nbkbackup.", messages(page)

    cleared = browser.Bridge()  # a browser profile of its own: a site with no data
    try:
        p = started(cleared, "cleared")
        p.press_in_dialog("NAME_DLOG", 1)  # on as the guest
        p.move((70, 72))
        p.until(lambda s: len(s.plates()) == 6, "the main menu")
        empty = p.students_file()
        assert b"Olive" not in empty

        not_one = os.path.join(WORK, "scores.nbkbackup")
        with open(not_one, "wb") as f:
            f.write(b"First name,Last name\r\nOlive,Even\r\n")
        cleared("expectFileChooser")
        choose_teacher_item_from_the_bottom(p, RESTORE)
        cleared("chooseFile", file=not_one)
        p.wait(500)
        answer_ok(p, "refused")
        assert messages(p)[-1] == "scores.nbkbackup is not a backup of Numbrook's students. Nothing was changed."
        assert p.students_file() == empty, "a refused file changed the students' file"

        cleared("expectFileChooser")
        choose_teacher_item_from_the_bottom(p, RESTORE)
        cleared("chooseFile", file=backup)
        p.wait(500)
        p.keep("question")
        yes, _ = box_buttons(p.look("question"))
        p.click(yes)
        p.wait(500)
        answer_ok(p, "restored")
        assert messages(p)[-2:] == ["Replace the 0 students of this class with the 1 students of the backup?",
                                    "The class was restored from the backup: 1 students."], messages(p)
        assert p.students_file() == students, "the restored students' file differs from the backed-up one"
        # and it lasts: in IndexedDB after a reload
        cleared("reload")
        cleared("waitFor", expression=browser.STARTED)
        assert p.students_file() == students
    finally:
        cleared.close()


def test_the_page_asks_before_it_is_left_during_a_game_and_not_in_a_menu(page):
    nm.open_activity(page, 3)
    nm.odd_even_problem(page)
    assert page.bridge("leaveAsks") == "beforeunload", "the Back button left a game without a question"
    nm.leave_by_menu(page, "score-box")
    page.move((70, 72))
    page.until(lambda s: len(s.plates()) == 5, "the activity menu")
    assert page.bridge("leaveAsks") is None, "the page asked before leaving a menu"


PHONE = {"viewport": {"width": 375, "height": 667}, "hasTouch": True, "isMobile": True, "deviceScaleFactor": 2}


def centre_of(p, dialog, control_id):
    opened = [d for d in browser.game.trace_lines.dialogs(p.trace()) if d.name == dialog]
    (left, top, right, bottom), = [item.rect for item in opened[-1].items if item.id == control_id][-1:]
    return (left + right) // 2, (top + bottom) // 2


def test_on_a_phone_the_name_list_fits_and_a_name_is_typed_through_the_text_field():
    bridge = browser.Bridge(PHONE)
    try:
        p = started(bridge, "phone")
        box = bridge("evaluate", expression="(function () { var r = document.getElementById('screen')"
                                            ".getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom,"
                                            " document.documentElement.scrollWidth]; })()")
        bridge("pageShot", file=os.path.join(WORK, "phone-name-list.png"))
        assert box[0] >= 0 and box[2] <= 375 and box[4] <= 375, f"the screen is cut off at 375 px: {box}"
        bridge("tap", **dict(zip("xy", centre_of(p, "NAME_DLOG", 102))))  # New Name
        p.until_in_trace(' dialog "ADDNAME_DLOG" ')
        p.wait(500)
        focused = bridge("evaluate", expression="document.activeElement.id")
        assert focused == "typing", f"the name field's focus is not on a text field ({focused})"
        bridge("insertText", text="Zo")
        bridge("compose", accent="´", text="é")
        edits = [item for item in browser.game.trace_lines.dialogs(p.trace())[-1].items if item.kind == "edit"]
        left, top, right, bottom = edits[1].rect
        bridge("tap", x=(left + right) // 2, y=(top + bottom) // 2)  # the last name's field
        p.wait(300)
        bridge("insertText", text="Brontë")
        p.wait(300)
        bridge("pageShot", file=os.path.join(WORK, "phone-name-entry.png"))
        bridge("tap", **dict(zip("xy", centre_of(p, "ADDNAME_DLOG", 1))))  # OK
        p.wait(500)
        data = p.students_file()
        assert data[:4] == "Zoé".encode("cp1252") + b"\0" and data[32:39] == "Brontë".encode("cp1252") + b"\0", \
            data[:64]
    finally:
        bridge.close()
