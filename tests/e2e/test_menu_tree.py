"""Walks the whole tree of menu screens with the mouse, each click aimed at a
plate found on a screenshot of the screen it is made on; ends with Quit."""
import os

from menu_walk import Walk
from trace_lines import events, last_event


def test_the_whole_tree_by_mouse(program, work_dir):
    with program("walk") as p:
        w = Walk(p)
        w.expect("main", 6)
        w.go(1, "classroom", 3)
        w.go(1, "number_match", 5)
        w.go(5, "classroom", 3)  # Choose Another Activity
        w.go(2, "learn_the_facts", 5)
        w.go(1, "number_range", 5)  # Addition Facts
        w.go(5, "learn_the_facts", 5)  # Return to Previous Menu
        w.go(4, "number_range", 5)  # Division Facts
        w.go(5, "learn_the_facts", 5)
        w.go(5, "classroom", 3)
        w.go(3, "main", 6)  # Return to Main Menu

        # Worksheets: every operation's range menu; each of them leads to the main menu
        for op in (1, 2, 3):
            w.go(4, "worksheet_operation", 5)
            w.go(op, f"ranges_{op}", 5)
            w.go(5, "main", 6)  # Return to Previous Menu
        w.go(4, "worksheet_operation", 5)
        w.go(2, "ranges_2", 5)
        w.choose(1)  # Differences 1-5 is printed, then the main menu
        w.print_ok()
        w.expect("main", 6)
        w.go(4, "worksheet_operation", 5)
        w.go(4, "ranges_4", 4)  # Division: three ranges and a way back
        w.go(4, "main", 6)  # Return to Main Menu
        w.go(4, "worksheet_operation", 5)
        w.go(4, "ranges_4", 4)
        w.choose(3)  # Quotients 1-9
        w.print_ok()
        w.expect("main", 6)
        w.go(4, "worksheet_operation", 5)
        w.go(5, "main", 6)  # Return to Main Menu

        w.go(3, "coloring_book", 6)
        w.choose(1)  # Print Rexo #1 comes back
        w.print_ok()
        w.expect("coloring_book", 6)
        w.go(6, "main", 6)  # Return to Previous Menu

        # the pointer resting on the third plate frames it (kept for a look)
        p.move(w.plates[2][:2])
        p.keep("main-pointer-on-item-3")
        w.choose(6)  # Quit
    assert p.status == 0, f"Quit: exit code {p.status}"
    assert last_event(p.trace()) == "exit 0"
    assert "live dcs 0 objects 0" in events(p.trace()), "ShutDown left a context or an object"
    printed = sorted(os.listdir(os.path.join(work_dir, "printed")))
    assert printed == ["Rexo 1.pdf", "Worksheet (2).pdf", "Worksheet.pdf"], f"printed: {printed}"
    assert events(p.trace()).count("open NbkPak\\nbkmenu.PCX") == 1, "the menu backdrop was read more than once"
