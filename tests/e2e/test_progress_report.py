"""The progress report of the real program, by mouse. Over students' files
made for it: the student chosen in the name list is the record shown,
whatever its place in the file; the guest of a new run shows no scores;
Print opens the print dialog, whose Cancel leaves the screen as it was and
waiting, and whose OK prints the report with the scores shown; the Menu icon
leaves. After real games of Odd 'n Even, by the guest (nine right) and by a
new student (one right of three, then Menu): the table is the one shown for
a file holding those scores, and the student's file holds them."""
import os
import re
import shutil
import subprocess

import number_match as nm

PROGRESS_REPORT = 2  # the main menu's plate
TABLE = (29, 35, 490, 308)  # in the page, below the placard and above Print
OK, CANCEL = 1, 2  # the print dialog's buttons
ACTIVITIES = ("Numbers to Objects", "Objects to Numbers", "Odd 'n Even", "Fractions",
              "Addition Facts", "Subtraction Facts", "Times Tables", "Division Facts")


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


def choose_first_name(p):
    """Double-clicks the first name of the name list, where the trace says the list is drawn."""
    p.wait(2500)  # the splash page
    x, y = p.first_name()
    p.send(f"dblclick {x} {y}")


def report(p, what):
    """Opens the report from the main menu; (screen, table pixels, Print plate, Menu icon)."""
    p.choose_plate(PROGRESS_REPORT)
    p.move(p.neutral_point())
    screen = p.until(lambda s: s.icon("Menu") is not None and len(s.plates()) == 1, "the report")
    x, y = p.client_area()[:2]
    table = screen.region((TABLE[0] + x, TABLE[1] + y, TABLE[2] + x, TABLE[3] + y))
    return screen, table, screen.plates()[0], screen.icon("Menu")


def leave(p, menu):
    p.click(menu.centre)
    p.move(p.neutral_point())
    p.until(lambda s: len(s.plates()) == 6, "the main menu after the report")


PLAYED = [(9, 9), (1, 3), (12, 12), (0, 0), (2, 3), (0, 5), (7, 10), (0, 0)]
OTHER = [(3, 4)] * 8
ODD_N_EVEN = 3  # its item on the Number Match menu, and its activity number
SEED = ("--seed", "1013")  # the same games every run


def fixture_table(program, work_dir, name, pairs):
    """The table the report shows for a student whose file holds pairs."""
    windows = os.path.join(work_dir, name)
    students_file(windows, [record("Ann", pairs)])
    with program(name, windows_dir=windows) as p:
        choose_first_name(p)
        _, table, _, menu = report(p, name)
        leave(p, menu)
        p.close()
    return table


def back_to_main_menu(p):
    p.choose_plate(5)  # Choose Another Activity
    p.choose_plate(3)  # Return to Main Menu
    p.move(p.neutral_point())
    p.until(lambda s: len(s.plates()) == 6, "the main menu")




def test_the_chosen_students_record_is_shown_and_printed(program, work_dir):
    tables = {}
    for name, records, first in (("second", [record("Ben", OTHER), record("Ann", PLAYED)], "Ann"),
                                 ("alone", [record("Ann", PLAYED)], "Ann"),
                                 ("neighbour", [record("Ann", OTHER), record("Ben", PLAYED)], "Ann")):
        windows = os.path.join(work_dir, name)
        students_file(windows, records)
        with program(name, windows_dir=windows) as p:
            choose_first_name(p)
            screen, tables[name], print_plate, menu = report(p, name)
            if name == "second":
                p.keep("report")
                # Print opens the print dialog; Cancel, then the same screen still waiting
                p.click(print_plate[:2])
                p.press_in_dialog("PRINTDLG", CANCEL)
                p.move(p.neutral_point())
                cancelled = p.look("after-cancel")
                assert cancelled.rgb == screen.rgb, f"Cancel changed the screen ({cancelled.path})"
                assert not [line for line in p.trace() if " print-job" in line], "Cancel printed"
                # Print again, OK: the report printed, and the screen as it was
                p.click(print_plate[:2])
                p.press_in_dialog("PRINTDLG", OK)
                p.move(p.neutral_point())
                again = p.look("after-print")
                assert again.rgb == screen.rgb, f"Print changed the screen ({again.path})"
            leave(p, menu)
            p.close()
        assert p.status == 0, f"{name}: exit code {p.status}"
        if name == "second":
            opened = [line for line in p.trace() if ' dialog "PRINTDLG"' in line]
            assert len(opened) == 2, f"the print dialog opened {len(opened)} times"
            jobs = [line for line in p.trace() if " print-job " in line]
            assert len(jobs) == 1 and 'pages 1 to "PDF file" file "' in jobs[0], f"print jobs {jobs}"
            printed = subprocess.run(["pdftotext", "-layout", jobs[0].split(' file "')[1].rstrip('"'), "-"],
                                     capture_output=True, text=True, check=True).stdout
            assert re.search(r"^\s*Ann\s*$", printed, re.M), "the printed report does not name Ann"
            for activity, (correct, tried) in zip(ACTIVITIES, PLAYED):
                score = f"{correct * 100 // tried}%" if tried else ""
                row = rf"^{re.escape(activity)}\s+{correct}/\s*{tried}\s*{score}\s*$"
                assert re.search(row, printed, re.M), f"the printed report has no row {activity} {correct}/{tried} {score}"
        assert any("live dcs 0 objects 0" in line for line in p.trace()), "the program left objects behind"
    assert tables["second"] == tables["alone"], "the chosen student's record depends on its place in the file"
    assert tables["neighbour"] != tables["alone"], "another student's scores show the same table"



def test_the_guest_of_a_new_run_shows_no_scores(program, work_dir):
    with program("guest", windows_dir=os.path.join(work_dir, "guest")) as p:
        p.start_as_guest()
        _, guest, _, menu = report(p, "guest")
        leave(p, menu)
        p.close()
    students_file(os.path.join(work_dir, "never"), [record("Ann", [])])
    with program("never", windows_dir=os.path.join(work_dir, "never")) as p:
        choose_first_name(p)
        _, never, _, menu = report(p, "never")
        leave(p, menu)
        p.close()
    assert guest == never, "the guest of a new run shows scores"
    assert guest != fixture_table(program, work_dir, "alone", PLAYED)



def test_the_guests_game_is_what_the_report_shows(program, work_dir):
    with program("guest-game", SEED) as p:
        p.start_as_guest()
        nm.open_activity(p, ODD_N_EVEN)
        nm.play_odd_even_right(p)
        nm.leave_by_menu(p, "score")
        back_to_main_menu(p)
        _, guest_game, _, menu = report(p, "guest-game")
        leave(p, menu)
        p.close()
    assert p.status == 0, f"the guest's game: exit code {p.status}"
    assert guest_game == fixture_table(program, work_dir, "nine", [(0, 0), (0, 0), (9, 9)]), "the guest's 9 of 9 is not what the report shows"



def test_a_new_students_game_is_stored_and_shown(program, work_dir):
    with program("student-game", SEED) as p:
        nm.start_as_new_student(p, "Olive", "Even")
        nm.open_activity(p, ODD_N_EVEN)
        for k in range(3):
            board, cards, number, odd, even = nm.odd_even_problem(p)
            right, wrong = (odd, even) if number % 2 else (even, odd)
            nm.answer(p, board, cards, right if k == 0 else wrong)
            if k > 0:
                nm.click_icon_until(p, "Answer", lambda s: nm.icon_active(s, "Next"))
            if k < 2:
                nm.click_icon_until(p, "Next", lambda s: not nm.icon_active(s, "Next"))
        nm.leave_by_menu(p, "score")
        back_to_main_menu(p)
        _, student_game, _, menu = report(p, "student-game")
        p.keep("report-after-games")
        leave(p, menu)
        p.close()
    assert p.status == 0, f"the student's game: exit code {p.status}"
    assert nm.scores(work_dir, 0, ODD_N_EVEN) == (1, 3), f"stored {nm.scores(work_dir, 0, ODD_N_EVEN)}"
    assert student_game == fixture_table(program, work_dir, "one-of-three", [(0, 0), (0, 0), (1, 3)]), \
        "the student's 1 of 3 is not what the report shows"
