"""The platform's and the program's unit tests built for WebAssembly (32-bit
sizes) and run under node, but for those that need what the machine there
has not: other processes (fork, the PDF readers run through popen) and the
user database."""
import os
import subprocess

import pytest

import browser

NEED_THE_DESKTOP = {
    "platform": ["PrintPdfTest.*", "PrintFileTest.*",  # read their PDF with pdfinfo and pdftotext
                 "Kernel/DefaultFolderTest.ComesFromTheHomeAndAnAbsoluteDataHome/*"],  # getpwuid
    "program": ["PrintedPages.*",  # pdftotext
                "Files/RecordsKillTest.*"],  # kills a child process
}


@pytest.mark.parametrize("tests", sorted(NEED_THE_DESKTOP))
def test_the_unit_tests_pass_in_webassembly(tests, tmp_path):
    program = os.path.join(browser.ROOT, "build-web", "tests", tests, f"{tests}_tests.js")
    left_out = ":".join(NEED_THE_DESKTOP[tests])
    run = subprocess.run(["node", program, "--gtest_brief=1", f"--gtest_filter=-{left_out}"], cwd=tmp_path,
                         env={**os.environ, "TEST_TMPDIR": str(tmp_path)}, capture_output=True, text=True,
                         timeout=900)
    assert run.returncode == 0, run.stdout[-4000:] + run.stderr[-2000:]
    assert "[  PASSED  ]" in run.stdout, run.stdout[-2000:]
