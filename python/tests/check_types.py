#!/usr/bin/python3
"""Type-checks the examples against the package's stub:
    python3 -m mypy --strict --ignore-missing-imports examples/
from the source tree, with the built package (its __init__.pyi) first on
MYPYPATH and mypy's cache in the build tree.

    check_types.py SOURCE_DIR PACKAGE_PARENT CACHE_DIR

Exits 77 (ctest: skipped) when mypy is not installed, except under CI
(CI=true), where scripts/deps test has installed python3-mypy.
"""
import importlib.util
import os
import subprocess
import sys

source, package_parent, cache = sys.argv[1:4]
if importlib.util.find_spec("mypy") is None:
    if os.environ.get("CI") == "true":
        sys.exit("check_types: python3-mypy is missing (scripts/deps test installs it)")
    print("check_types: skipped, python3-mypy is not installed (scripts/deps test installs it)")
    sys.exit(77)
env = dict(os.environ, MYPYPATH=package_parent)
run = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--ignore-missing-imports", "--cache-dir", cache,
                      "examples/"], cwd=source, env=env)
sys.exit(run.returncode)
