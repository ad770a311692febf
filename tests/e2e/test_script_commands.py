"""The README and the manual page list the headless script's commands as
--help does, which lists them from the parser's own table."""
import os
import re
import subprocess

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def from_help(numbrook):
    out = subprocess.run([numbrook, "--help"], capture_output=True, text=True, timeout=30, check=True).stdout
    listed = out.split("The commands of a headless script")[1].splitlines()[1:]
    # "  word ARGS    what it does": the usage is the words before the wide gap
    return [" ".join(row.strip().split("  ")[0].split()) for row in listed if row.strip()]


def from_readme():
    section = read("README.md").split("## Running headless")[1].split("\n## ")[0]
    paragraph = section.split("The script is read")[1].split("Coordinates")[0]
    return re.findall(r"`([a-z]+(?: [A-Z]+)*)`", paragraph)


def from_manual():
    section = read("packaging/numbrook.6").split(".SH HEADLESS RUNS")[1].split("\n.PP")[0]
    commands = []
    for line in section.splitlines():
        if (m := re.match(r'^\.BI (\w+) "(.*)"$', line)):
            commands.append(f"{m.group(1)} {m.group(2).strip()}")
        elif (m := re.match(r"^\.B (\w+)$", line)) and m.group(1) != "ok":
            commands.append(m.group(1))
    return commands


def test_every_list_of_the_script_commands_is_the_programs(numbrook):
    commands = from_help(numbrook)
    assert "wait MS" in commands and "close" in commands, commands
    for where, listed in (("README.md", from_readme()), ("packaging/numbrook.6", from_manual())):
        assert listed == commands, f"{where} lists {listed}, the program has {commands}"
