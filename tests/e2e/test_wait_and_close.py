"""The close button ends the program through its quit path, with exit code 0
(once the name list after the splash is left with Escape), from the main
window of its size."""
from trace_lines import client_rect, last_event


def test_the_close_button_ends_with_0(run_script):
    run = run_script("close", ["wait 3000", "key ESCAPE", "close"])
    assert run.status == 0, run.err
    assert last_event(run.trace) == "exit 0"
    left, top, right, bottom = client_rect(run.trace, "Main Window")
    assert (left, top) == (65, 68), f"the main window's client area starts at {left} {top}"
    assert (right - left, bottom - top) == (510, 382), f"the main window's client area is {left} {top} {right} {bottom}"
