"""File > Exit ends the program with exit code 0, chosen with the mouse or
the keyboard, from inside the wait on the main screen (the name list that
comes after the splash is left with Escape, as the guest)."""
import pytest

from trace_lines import last_event


@pytest.mark.parametrize("lines", [
    pytest.param(["click 17 29", "click 30 67"], id="mouse"),
    pytest.param(["move 17 29", "click 17 29", "move 30 50", "move 30 67", "click 30 67"], id="mouse-drag"),
    pytest.param(["key ALT+F", "key X"], id="alt-letter"),
    pytest.param(["key F10", "key RETURN", "key DOWN", "key RETURN"], id="f10-arrows"),
    pytest.param(["key ALT", "key DOWN", "key UP", "key RETURN"], id="alt-alone"),
    pytest.param(["key ALT+F4"], id="alt-f4"),
])
def test_exit_ends_with_0(run_script, lines):
    run = run_script("exit", ["wait 2500", "key ESCAPE"] + lines)
    assert run.status == 0, run.err
    assert last_event(run.trace) == "exit 0"
