"""vantorel.return_loss against the recorded sessions' analysis rows, and the
working directory left as it was."""
import os
import pathlib
import re
import subprocess
import sys
import threading
import warnings

import numpy as np
import pytest

import vantorel
from conftest import SOURCE, printed, session_lines, table_rows


def typical_design():
    return vantorel.design("none", 1, "cassegrain", "DM", [10, 11, 12], LM=1, LS=3, TE=20).row(0)


def assert_rows_print(r, swept, rows):
    """The swept value and the three numbers print as the session's rows do
    (the console's fields: 4 decimals, then 2)."""
    for i, row in enumerate(rows):
        mine = [printed(r[swept][i], 4), printed(r["po"][i], 2), printed(r["go"][i], 2), printed(r["gain"][i], 2)]
        assert mine == row, f"row {i}"


def test_typical_run_rows(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    r = vantorel.return_loss(typical_design(), "in", [10, 11, 12], feed=(20, 10))
    rows = table_rows(session_lines("typical-run"), " Frequency  PO Rtn Ls GO Rtn Ls  Gain dB")
    assert_rows_print(r, "frequency", rows)
    # The feed line: " Beamwidth:    20.000 Level dB:   10.00 Gain dB:   24.82".
    assert printed(r["feed_gain"][0], 2) == "24.82"
    # Each row alone is the same row, a float.
    one = vantorel.return_loss(typical_design(), "in", 11, feed=(20, 10))
    assert isinstance(one["po"], float) and one["po"] == r["po"][1] and one["go"] == r["go"][1]
    # Nothing written where the program runs: no subrf.cur, no vantorel.out.
    assert list(tmp_path.iterdir()) == []


@pytest.mark.parametrize("session, design, kwargs, swept, heading", [
    # Minimum blockage, case 1, FM 40, LM 5, DM 100 in, edge taper 6 to 20 dB at 10 GHz.
    ("analysis-edge-taper-sweep",
     lambda: vantorel.design("minimum_blockage", 1, "cassegrain", "DM", [100], FM=40, LM=5, DF=6).row(0),
     dict(unit="in", frequency=10, edge_taper=vantorel.steps(6, 20, 2)), "edge_taper",
     " Edge Taper PO Rtn Ls GO Rtn Ls  Gain dB"),
    # A Gregorian of case 2 swept in narrow beamwidths (2 to 8 degrees at 10 dB, 12 GHz).
    ("analysis-narrow-gregorian",
     lambda: vantorel.design("none", 2, "gregorian", "DM", [100], FM=40, LM=10, TE=12).row(0),
     dict(unit="in", frequency=12, feed=(vantorel.steps(2, 8, 2), 10)), "beamwidth",
     " Beamwidth  PO Rtn Ls GO Rtn Ls  Gain dB"),
    # A feed of 6 degrees at 10 dB on the typical design.
    ("analysis-narrow-beam", typical_design, dict(unit="in", frequency=[10, 11, 12], feed=(6, 10)), "frequency",
     " Frequency  PO Rtn Ls GO Rtn Ls  Gain dB"),
])
def test_sweeps_print_the_recorded_rows(session, design, kwargs, swept, heading):
    r = vantorel.return_loss(design(), **kwargs)
    assert_rows_print(r, swept, table_rows(session_lines(session), heading))


def test_po_is_nan_above_400_wavelengths_where_the_console_prints_zero():
    # DS = 2.3173 in is 400 wavelengths near 2039 GHz.
    with pytest.warns(vantorel.VantorelWarning, match=r"wavelengths \(row 2\) is more than 400 wavelengths across"):
        r = vantorel.return_loss(typical_design(), "in", [2030, 2050], feed=(20, 10))
    assert r["size"][0] < 400 < r["size"][1]
    assert np.isfinite(r["po"][0]) and np.isnan(r["po"][1]) and np.isfinite(r["go"]).all()


def test_the_consoles_sweep_warnings_arrive_as_warnings():
    # tests/sessions/warn-feed.err: a feed 1 dB down at 170 degrees cannot
    # exist; unit 5 away from 0.2997925 GHz.
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        r = vantorel.return_loss(typical_design(), "in", [10, 11], feed=(170, 1))
        # Lengths in wavelengths are real wavelengths here: nothing to warn
        # about (the console's unit 5 warns).
        vantorel.return_loss(typical_design(), "wavelengths", 1, feed=(20, 10))
    assert [str(w.message) for w in caught] == [
        "no feed is 1 dB down at a beamwidth of 170 degrees (row 1), where its obliquity factor alone is 5.29 dB "
        "down: such rows are not finite"]
    assert np.isnan(r["po"]).all()


def test_the_analysis_runs_without_the_gil():
    # Two threads analyse at once; each gets the rows it gets alone.
    d = typical_design()
    alone = vantorel.return_loss(d, "in", [10, 12], feed=(20, 10))
    results = [None, None]

    def run(i):
        results[i] = vantorel.return_loss(d, "in", [10, 12], feed=(20, 10))

    threads = [threading.Thread(target=run, args=(i,)) for i in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for r in results:
        assert (r["po"] == alone["po"]).all() and (r["go"] == alone["go"]).all()


@pytest.mark.parametrize("kwargs, message", [
    (dict(unit="yards", frequency=10, feed=(20, 10)), "unit: expected"),
    (dict(unit="in", frequency=-10, feed=(20, 10)), "frequency: expected a frequency in GHz above 0"),
    (dict(unit="in", frequency=10), "feed: give the feed"),
    (dict(unit="in", frequency=10, feed=(20,)), "feed: expected \\(BW, level\\)"),
    (dict(unit="in", frequency=[10, 11], feed=([20, 30], 10)), "feed: sweep the frequency or the feed, not both"),
])
def test_bad_analysis_arguments_raise_value_error_naming_them(kwargs, message):
    with pytest.raises(ValueError, match=message):
        vantorel.return_loss(typical_design(), **kwargs)


def test_readme_example_and_trade_study_run_as_written(tmp_path):
    readme = (SOURCE / "README.md").read_text()
    example = re.search(r"## From Python\n.*?```python\n(.*?)```", readme, re.S).group(1)
    assert len(example.strip().splitlines()) <= 10
    env = dict(os.environ)
    run = subprocess.run([sys.executable, "-c", example], cwd=tmp_path, env=env, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert list(tmp_path.iterdir()) == []
    png = tmp_path / "study.png"
    run = subprocess.run([sys.executable, str(SOURCE / "examples" / "trade_study.py"), str(png)], cwd=tmp_path,
                         env=env, capture_output=True, text=True, timeout=600)
    assert run.returncode == 0, run.stderr
    assert png.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["study.png"]
