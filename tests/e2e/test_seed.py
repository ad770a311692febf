"""--seed fixes the random numbers: two runs with the same seed leave the same
trace and the same screens; the trace records the seed, also the one taken
from the clock when none is given."""
import filecmp
import os
import re
import shutil

from trace_lines import last_event

SHOTS = ("names", "menu", "about")


def seeded_run(run_script, work_dir, name, seed=None):
    """The name list, the main menu and the About box, each shot; the trace."""
    windows = os.path.join(work_dir, "windows")
    shutil.rmtree(windows, ignore_errors=True)  # each run on a machine without a students' file
    shot = os.path.join(work_dir, name)
    lines = ["wait 2500", f"shot {shot}-names.png", "key ESCAPE", "wait 500", f"shot {shot}-menu.png",
             "key ALT+F", "key A", f"shot {shot}-about.png", "key RETURN", "close"]
    run = run_script(name, lines, *(["--seed", str(seed)] if seed is not None else []))
    assert run.status == 0 and last_event(run.trace) == "exit 0", f"{name}: exit code {run.status}: {run.err}"
    return run.trace


def seed_of(trace):
    found = [m.group(1) for line in trace for m in [re.search(r" seed ([0-9]+)$", line)] if m]
    assert found, "no seed in the trace"
    return found[0]


def test_the_same_seed_leaves_the_same_trace_and_screens(run_script, work_dir):
    first = seeded_run(run_script, work_dir, "first", 7)
    again = seeded_run(run_script, work_dir, "again", 7)
    assert seed_of(first) == "7"
    assert first == again, "the same seed, different traces: " + next(
        (f"{a!r} / {b!r}" for a, b in zip(first, again) if a != b), "one is longer")
    for shot in SHOTS:
        assert filecmp.cmp(os.path.join(work_dir, f"first-{shot}.png"), os.path.join(work_dir, f"again-{shot}.png"),
                           shallow=False), f"the same seed, a different {shot} screen"


def test_the_largest_seed_is_traced(run_script, work_dir):
    assert seed_of(seeded_run(run_script, work_dir, "other", 4294967295)) == "4294967295"


def test_without_a_seed_each_run_takes_another_from_the_clock(run_script, work_dir):
    a = seed_of(seeded_run(run_script, work_dir, "clock"))
    b = seed_of(seeded_run(run_script, work_dir, "clock2"))
    assert a != b, f"two runs without --seed took the same seed from the clock ({a})"
