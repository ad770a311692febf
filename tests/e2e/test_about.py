"""File > About Numbrook opens the About box over the main menu, by keyboard
or mouse; OK, Escape or the close button end it with 0 and the program goes
on to its usual end."""
import os

import pytest

from trace_lines import dialogs, events, last_event

AS_GUEST = ["wait 2500", "key ESCAPE"]  # the name list after the splash, left as the guest
TEXTS = ["Quillo Numbrook", "Programmed by", "Instructional Design", "Graphics Support", "OK"]


@pytest.mark.parametrize("lines", [
    pytest.param(["key ALT+F", "key A", "key RETURN"], id="keys-ok"),
    pytest.param(["click 17 29", "click 30 49", "key ESCAPE"], id="mouse-escape"),
    pytest.param(["key ALT+F", "key A", "close"], id="keys-close"),
])
def test_the_about_box_opens_and_ends(run_script, lines):
    run = run_script("about", AS_GUEST + lines + ["close"])
    assert run.status == 0, run.err
    assert last_event(run.trace) == "exit 0"
    assert 'dialog-end "ABOUT_DLOG" 0' in events(run.trace)
    about = [d for d in dialogs(run.trace) if d.name == "ABOUT_DLOG"]
    assert len(about) == 1, f"the About box opened {len(about)} times"
    texts = [item.text for item in about[0].items]
    for text in TEXTS:
        assert text in texts, f"no '{text}' in the About box: {texts}"
    assert any(item.id == -1 and item.kind == "icon" for item in about[0].items), "no icon in the About box"


def test_the_about_box_lies_in_the_frame_with_ok_at_the_bottom_centre(run_script, work_dir):
    shot = os.path.join(work_dir, "about.png")
    run = run_script("about", AS_GUEST + ["key ALT+F", "key A", f"shot {shot}", "key RETURN", "close"])
    assert run.status == 0, run.err
    about = next(d for d in dialogs(run.trace) if d.name == "ABOUT_DLOG")
    left, top, right, bottom = about.rect
    ok_left, ok_top, ok_right, ok_bottom = next(i.rect for i in about.items if i.id == 1)
    assert left >= 0 and top >= 39, f"the About box is at {left} {top}"
    assert ok_bottom < bottom and ok_top > (top + bottom) // 2, f"OK is not at the bottom ({ok_top}..{ok_bottom} in {top}..{bottom})"
    assert abs((ok_left + ok_right) // 2 - (left + right) // 2) <= 2, f"OK is not centred ({ok_left}..{ok_right} in {left}..{right})"
    assert os.path.getsize(shot) > 0, "no screenshot of the About box"
