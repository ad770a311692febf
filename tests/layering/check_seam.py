#!/usr/bin/env python3
"""Compiles one-line files with the compile commands of a program module and
of the Linux entry: win16.h and the program's own headers compile, every
other platform header fails as not found (the entry also sees start-up)."""
import json
import os
import shlex
import subprocess
import sys
import tempfile

build, source = sys.argv[1], sys.argv[2]
commands = {os.path.realpath(c["file"]): c for c in json.load(open(os.path.join(build, "compile_commands.json")))}

# (whose compile command, header, compiles)
CASES = [
    ("src/shell/nbk.cpp", "win16.h", True),
    ("src/shell/nbk.cpp", "shell/globals.h", True),
    ("src/shell/nbk.cpp", "picture/pictutil.h", True),
    ("src/shell/nbk.cpp", "history.h", True),
    ("src/shell/nbk.cpp", "kernel/storage.h", False),
    ("src/shell/nbk.cpp", "core/bridge.h", False),
    ("src/shell/nbk.cpp", "core/host.h", False),
    ("src/shell/nbk.cpp", "host/startup.h", False),
    ("src/shell/nbk.cpp", "gdi/gdi_internal.h", False),
    ("src/shell/nbk.cpp", "user/window_internal.h", False),
    ("src/shell/nbk.cpp", "platform/win16.h", False),
    ("src/shell/nbk.cpp", "platform/core/bridge.h", False),
    ("src/main.cpp", "host/startup.h", True),
    ("src/main.cpp", "shell/nbk.h", True),
    ("src/main.cpp", "core/host.h", False),
    ("src/main.cpp", "host/headless/headless_host.h", False),
    ("src/main.cpp", "core/bridge.h", False),
]


def syntax_check(command, probe):
    """The compile command of another file, run on probe for syntax only."""
    args = shlex.split(command["command"]) if "command" in command else list(command["arguments"])
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
        elif a not in ("-MD", "-MMD"):
            out.append(a)
    return subprocess.run(out + ["-fsyntax-only", probe], cwd=command["directory"],
                          capture_output=True, text=True)


passed, failed = 0, 0
with tempfile.TemporaryDirectory() as tmp:
    for owner, header, compiles in CASES:
        command = commands.get(os.path.realpath(os.path.join(source, owner)))
        if command is None:
            print(f"FAIL: no compile command for {owner} in {build}")
            failed += 1
            continue
        probe = os.path.join(tmp, "probe.cpp")
        with open(probe, "w") as f:
            f.write(f'#include "{header}"\n')
        r = syntax_check(command, probe)
        ok = r.returncode == 0 if compiles else (r.returncode != 0 and header in r.stderr
                                                  and "No such file" in r.stderr)
        if ok:
            passed += 1
        else:
            failed += 1
            want = "compiles" if compiles else "fails as not found"
            print(f"FAIL: #include \"{header}\" with the flags of {owner} should be {want}:\n{r.stderr[:600]}")
print(f"seam: {passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
