"""What the module's tests share: the recorded sessions, the built programs
(run in a temporary directory), and the fields of a printed table.

Run by ctest with /usr/bin/python3 and PYTHONPATH at the built module;
VANTOREL_EXE, VANTOREL_REPORT_EXE and VANTOREL_SOURCE_DIR name the programs
and the source tree.
"""
import csv
import os
import pathlib
import subprocess

import pytest

SOURCE = pathlib.Path(os.environ.get("VANTOREL_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
SESSIONS = SOURCE / "tests" / "sessions"


def session_lines(name):
    """The lines of a recorded session's vantorel.out."""
    return (SESSIONS / f"{name}.out").read_text().splitlines()


def table_rows(lines, heading_line2):
    """The rows under the first heading whose second line is heading_line2,
    split into their printed fields, up to the next line that is not a row."""
    start = lines.index(heading_line2) + 1
    while lines[start] == "":
        start += 1
    rows = []
    for line in lines[start:]:
        fields = line.split()
        try:
            [float(f) for f in fields]
        except ValueError:
            break
        if not fields:
            break
        rows.append(fields)
    return rows


def printed(value, decimals):
    """A value as the console prints it in a field with these decimals."""
    return f"{value:.{decimals}f}"


def run_program(env_name, args, cwd, stdin=None):
    exe = os.environ.get(env_name)
    if not exe:
        pytest.skip(f"{env_name} is not set (run the tests through ctest)")
    return subprocess.run([exe, *args], cwd=cwd, input=stdin, capture_output=True, text=True, timeout=600)


def read_csv(path):
    with open(path, newline="") as f:
        return list(csv.reader(f))


def example_environment():
    """The environment for running an example in another directory: the
    module's PYTHONPATH made absolute."""
    env = os.environ.copy()
    if env.get("PYTHONPATH"):
        env["PYTHONPATH"] = os.pathsep.join(str(pathlib.Path(p).resolve())
                                            for p in env["PYTHONPATH"].split(os.pathsep) if p)
    return env
