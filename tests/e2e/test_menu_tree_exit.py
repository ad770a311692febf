"""File > Exit and the close button end the program with exit code 0 from the
wait of a menu deep in the tree, reached by clicks on its plates."""
import pytest

from trace_lines import events, last_event


@pytest.mark.parametrize("path, plates, ending", [
    pytest.param([1, 2, 3], 5, ["key ALT+F", "key X"], id="number-range-keys"),
    pytest.param([3], 6, ["click 17 29", "click 30 67"], id="coloring-book-mouse"),
    pytest.param([4, 4], 4, ["close"], id="worksheet-ranges-close"),
])
def test_the_program_ends_from_a_menu(program, path, plates, ending):
    with program("walk") as p:
        p.start_as_guest()
        p.move(p.neutral_point())
        p.until(lambda s: len(s.plates()) == 6, "the main menu")
        for k in path:
            p.choose_plate(k)
        p.move(p.neutral_point())
        p.until(lambda s: len(s.plates()) == plates, f"the last menu with {plates} plates")
        for line in ending:
            p.send(line)
    assert p.status == 0, f"exit code {p.status}"
    assert last_event(p.trace()) == "exit 0"
    assert "live dcs 0 objects 0" in events(p.trace()), "ShutDown left a context or an object"
