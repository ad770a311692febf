"""The command line answers as a Linux program does: help and version on
standard output with 0, a mistake in one line on standard error with 2, a
script that ends before the program with 3."""
import os
import re
import subprocess

import pytest

SEEDS = ["abc", "-1", "12x", "4294967296", "99999999999"]
CASES = [
    pytest.param(0, "^Usage: numbrook", ["--help"], None, id="help"),
    pytest.param(0, r"^numbrook [0-9]+\.[0-9]+", ["--version"], None, id="version"),
    pytest.param(2, "unknown option '--colour'", ["--colour"], None, id="unknown-option"),
    pytest.param(2, "needs a value", ["--trace"], None, id="no-value"),
    pytest.param(2, "'--scale' is 'fit' or 'whole'", ["--scale", "big"], None, id="scale-unknown"),
    *[pytest.param(2, "'--seed' needs a number", ["--seed", seed], None, id=f"seed-{seed}") for seed in SEEDS],
    pytest.param(2, "cannot read the script '.*missing.txt'", ["--script", "missing.txt"], None, id="no-script"),
    pytest.param(2, "script line 2: unknown command 'jump'", ["--script"], "wait 10\njump 3 4\n", id="unknown-command"),
    pytest.param(2, "script line 1: coordinates", ["--script"], "click 700 10\n", id="outside-the-screen"),
    pytest.param(3, "script ended", ["--script"], "wait 10\n", id="script-ended"),
]


@pytest.mark.parametrize("status, pattern, args, script", CASES)
def test_the_command_line(numbrook, data_dir, work_dir, status, pattern, args, script):
    if args[0] == "--script":
        # the script in the work folder, the run headless in it
        path = os.path.join(work_dir, args[1] if len(args) > 1 else "script.txt")
        if script is not None:
            with open(path, "w") as f:
                f.write(script)
        args = ["--headless", "--script", path, "--windows-dir", os.path.join(work_dir, "windows"),
                "--data-dir", data_dir]
    done = subprocess.run([numbrook, *args], capture_output=True, text=True, timeout=60)
    out = done.stdout if status == 0 else done.stderr
    assert done.returncode == status, f"numbrook {' '.join(args)}: exit {done.returncode}: {done.stderr}"
    assert re.search(pattern, out, re.M), f"numbrook {' '.join(args)}: no '{pattern}' in: {out}"
    if status:
        assert len(out.splitlines()) <= 2, f"numbrook {' '.join(args)}: more than a line: {out}"
