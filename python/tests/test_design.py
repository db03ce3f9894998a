"""vantorel.design and vantorel.efficiency against the recorded sessions and
the report's CSV."""
import os
import warnings

import numpy as np
import pytest

import vantorel
from conftest import SESSIONS, printed, read_csv, run_program, session_lines, table_rows


def assert_table_prints(t, rows, decimals):
    """Every value of t's columns prints as the session's row does."""
    assert len(t) == len(rows)
    for i, row in enumerate(rows):
        mine = [printed(t[name][i], d) for name, d in zip(t.columns, decimals)]
        assert mine == row, f"row {i}"


def test_typical_run_table_prints_the_recorded_rows():
    t = vantorel.design("none", 1, "cassegrain", "DM", [10, 11, 12], LM=1, LS=3, TE=20)
    assert t.columns == ["DM", "FM", "DS", "A", "FS", "TL"]
    rows = table_rows(session_lines("typical-run"), " Diameter   Length    Diameter       A       Focal    Length")
    assert_table_prints(t, rows, [4] * 6)
    # Single precision: each value is a float32 exactly.
    assert np.array_equal(t["FM"], t["FM"].astype(np.float32).astype(np.float64))
    assert t.row(-1).FM == t["FM"][2] and t.row(0).type == "cassegrain" and t.row(0).TE == 20


def test_minimum_blockage_table_with_phase_centre_behind_the_aperture():
    # mb-case1-cassegrain, third table: FM stepped 38 to 42 by 2, the phase
    # centre 1 behind a feed aperture of diameter 3.
    t = vantorel.design("minimum_blockage", 1, -1, "FM", vantorel.steps(38, 42, 2), DM=100, LM=10, DF=3, LP=1)
    rows = table_rows(session_lines("mb-case1-cassegrain"),
                      "   Focal   Subrefl  Diameter    A      Focal   Subtend  Length")
    assert t.columns == ["FM", "LS", "DS", "A", "FS", "TE", "TL"]
    assert_table_prints(t, rows, [4, 4, 4, 4, 4, 3, 4])
    assert (t["DF"] == 3).all() and (t["LP"] == 1).all()
    # Without LP the phase centre lies in the aperture: the first table.
    t0 = vantorel.design("minimum_blockage", 1, "cassegrain", "DM", [100], FM=40, LM=10, DF=3)
    assert [printed(t0[n][0], 4) for n in ("LS", "DS")] == ["28.4344", "4.0000"]


def test_rows_without_a_real_root_are_nan_and_masked():
    # mb-case5, second table: no main diameter has a real root.
    with pytest.warns(vantorel.VantorelWarning, match="no real solution for main reflector diameter 50"):
        t = vantorel.design("minimum_blockage", 5, "cassegrain", "DM", [50, 100, 150], DS=4, TE=30, DF=3)
    assert not t.real.any()
    assert np.isnan(t["FM"]).all() and np.isnan(t["TL"]).all()
    assert (t["DM"] == [50, 100, 150]).all() and (t["DS"] == 4).all()
    # Alone, such a row gives NaN figures, with a warning naming it.
    with pytest.warns(vantorel.VantorelWarning, match="design: row 0 of its table has no real root: its figures are NaN"):
        e = vantorel.efficiency(t.row(0), edge_taper=10)
    assert np.isnan(list(e.values())).all()


def test_feed_angle_as_effective_f_over_d():
    # nc-angle-and-type, first table: effective f/D 0.5 given as -0.5.
    t = vantorel.design("none", 1, "gregorian", "DM", [10], LM=1, LS=3, FD=0.5)
    assert [printed(t[n][0], 4) for n in t.columns] == "10.0000 2.5000 4.0000 2.2500 0.7500 4.0000".split()
    assert t["FD"][0] == np.float32(0.5)


def test_what_the_console_warns_about_arrives_as_warnings_with_its_text():
    # The texts of tests/sessions/warn-length.err and warn-angle.err.
    cases = [
        (("none", 1, "cassegrain", "DM", [-10, 0, 10]), dict(LM=1, LS=3, TE=20),
         ["main reflector diameter -10 (row 1) is not positive",
          # the module's own: the rows that solve but make no antenna
          "row 0 (DM = -10): the values give no dual-reflector antenna (DM = -10); its figures are NaN"
          " (2 such rows in the table)"]),
        (("none", 1, "cassegrain", "DM", [10]), dict(LM=1, LS=-3, TE=95),
         ["distance from feed to subreflector vertex -3 is not positive",
          "feed half subtended angle 95 degrees is outside 0 to 90 degrees",
          "row 0 (DM = 10): the values give no dual-reflector antenna (DS = -3.155); its figures are NaN"]),
        (("none", 1, "cassegrain", "FD", [0.5, 0.1, -1]), dict(DM=10, LM=1, LS=3),
         ["effective f/D 0.1 (row 2) gives a feed half subtended angle of 136.4 degrees, outside 0 to 90 degrees",
          "row 1 (FD = 0.1): the values give no dual-reflector antenna (FM = -2); its figures are NaN"
          " (2 such rows in the table)"]),
    ]
    for args, given, texts in cases:
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            vantorel.design(*args, **given)
        assert [str(w.message) for w in caught if issubclass(w.category, vantorel.VantorelWarning)] == texts
        assert all(w.filename == __file__ for w in caught)


@pytest.mark.parametrize("args, given, message", [
    (("nothing", 1, "cassegrain", "DM", [10]), dict(LM=1, LS=3, TE=20), "condition: expected"),
    (("none", 8, "cassegrain", "DM", [10]), dict(LM=1, LS=3, TE=20), "case: expected a whole number from 1 to 7"),
    (("none", 1, "newtonian", "DM", [10]), dict(LM=1, LS=3, TE=20), "type: expected"),
    (("none", 1, 2, "DM", [10]), dict(LM=1, LS=3, TE=20), "type: expected"),
    (("none", 1, "cassegrain", "FM", [10]), dict(LM=1, LS=3, TE=20), "vary: case 1 .* varies DM, LM, LS or TE"),
    (("none", 1, "cassegrain", "DM", [10]), dict(LM=1, TE=20), "LS: missing"),
    (("none", 1, "cassegrain", "DM", [10]), dict(LM=1, LS=3, TE=20, FM=5), "FM: not a given quantity"),
    (("none", 1, "cassegrain", "DM", [10]), dict(LM=1, LS=3, TE=20, FD=2), "TE: give the feed angle once"),
    (("none", 1, "cassegrain", "DM", [10]), dict(LM=1, LS=3, TE=-20), "TE: the feed half subtended angle"),
    (("none", 1, "cassegrain", "DM", "10"), dict(LM=1, LS=3, TE=20), "values: expected"),
    (("none", 1, "cassegrain", "DM", [[10]]), dict(LM=1, LS=3, TE=20), "values: expected"),
    (("minimum_blockage", 1, "cassegrain", "DM", [10]), dict(FM=4, LM=1), "DF: missing"),
    (("none", 1, "cassegrain", "DM", [10]), dict(LM=1, LS=3, TE=20, DF=3), "DF: not a given quantity"),
])
def test_bad_design_arguments_raise_value_error_naming_them(args, given, message):
    with pytest.raises(ValueError, match=message):
        vantorel.design(*args, **given)


@pytest.mark.parametrize("call, message", [
    (lambda d: vantorel.efficiency(d), "feed: give the feed"),
    (lambda d: vantorel.efficiency(d, edge_taper=10, feed=(20, 10)), "edge_taper, feed: give one of them"),
    (lambda d: vantorel.efficiency(d, edge_taper=-1), "edge_taper: expected 0 dB or more"),
    (lambda d: vantorel.efficiency(d, feed=(400, 10)), "feed: the beamwidth must lie between 0 and 360"),
    (lambda d: vantorel.efficiency(d, feed=(170, 1)), "feed: no Gaussian beam is only 1 dB down at 85 degrees"),
    (lambda d: vantorel.efficiency(d, feed=20), "feed: expected \\(BW, level\\)"),
    (lambda d: vantorel.efficiency("the design", edge_taper=10), "design: expected a vantorel.Design"),
    (lambda d: vantorel.efficiency(d, edge_taper=float("inf")), "edge_taper: expected a finite number"),
])
def test_bad_efficiency_arguments_raise_value_error_naming_them(call, message):
    d = vantorel.design("none", 1, "cassegrain", "DM", [10], LM=1, LS=3, TE=20).row(0)
    with pytest.raises(ValueError, match=message):
        call(d)


def test_efficiency_and_pattern_equal_the_reports_csv(tmp_path):
    script = (SESSIONS / "typical-run.in").read_text()
    assert run_program("VANTOREL_EXE", [], tmp_path, script).returncode == 0
    assert run_program("VANTOREL_REPORT_EXE", [], tmp_path).returncode == 0
    geometry = read_csv(tmp_path / "table-01-geometry.csv")
    analysis = read_csv(tmp_path / "table-02-analysis.csv")
    t = vantorel.design("none", 1, "cassegrain", "DM", [10, 11, 12], LM=1, LS=3, TE=20)
    whole = vantorel.efficiency(t, edge_taper=10)
    names = ["spillover", "taper", "blockage", "aperture", "first_sidelobe_dB"]
    column = {n: geometry[0].index(title) for n, title in zip(names, [
        "Spillover efficiency", "Taper efficiency", "Blockage efficiency", "Aperture efficiency",
        "First sidelobe (dB)"])}
    for i, row in enumerate(geometry[1:]):
        e = vantorel.efficiency(t.row(i), edge_taper=10)
        # Spillover and taper depend on the feed angle alone (20 degrees,
        # exact in both): the CSV's six decimals.  The report rebuilds the
        # diameters from their four printed decimals, which moves the
        # blockage by a few parts in 1e5 and the sidelobe by less than 0.002 dB.
        assert [printed(e[n], 6) for n in names[:2]] == [row[column[n]] for n in names[:2]]
        assert [e[n] for n in names[2:4]] == pytest.approx([float(row[column[n]]) for n in names[2:4]], abs=2e-5)
        assert e["first_sidelobe_dB"] == pytest.approx(float(row[column["first_sidelobe_dB"]]), abs=2e-3)
        assert e["aperture"] == pytest.approx(e["spillover"] * e["taper"] * e["blockage"], rel=1e-14)
        assert [whole[n][i] for n in names] == [e[n] for n in names]
    # The analysed design (DM 10) is rebuilt from exact values, the feed from
    # its line (20 degrees at 10 dB): the report's printed digits exactly.
    titles = analysis[0]
    p = vantorel.pattern(t.row(0), "in", [10, 11, 12], feed=(20, 10))
    assert p.gain_dBi.shape == (3,)
    for i, row in enumerate(analysis[1:]):
        assert printed(p["gain_dBi"][i], 3) == row[titles.index("Antenna gain (dBi)")]
        assert f"{p['hpbw_deg'][i]:.6g}" == row[titles.index("Half-power beamwidth (deg)")]
        assert printed(p["first_sidelobe_dB"][i], 3) == row[titles.index("First sidelobe (dB)")]


def test_pattern_gain_is_the_aperture_efficiency_times_the_uniform_gain():
    # G(0) = (pi DM / lambda)^2 x aperture efficiency, the same integrals;
    # DM = 10 in at 10 GHz: 0.254 m over 0.02997925 m.
    d = vantorel.design("none", 1, "cassegrain", "DM", [10], LM=1, LS=3, TE=20).row(0)
    p = vantorel.pattern(d, "in", 10, edge_taper=10)
    size = 10 * 0.0254 / (0.2997925 / 10)
    assert p["DM_wavelengths"] == pytest.approx(size, rel=1e-6)
    e = vantorel.efficiency(d, edge_taper=10)["aperture"]
    assert p["gain_dBi"] == pytest.approx(10 * np.log10((np.pi * size) ** 2 * e), abs=1e-6)
    assert p["gain"][0] == pytest.approx(p["gain_dBi"], abs=1e-9) and p["angle_deg"][0] == 0
    # Half the power at half the beamwidth, between the samples around it.
    half = np.interp(p["hpbw_deg"] / 2, p["angle_deg"], p["gain"])
    assert half == pytest.approx(p["gain_dBi"] - 10 * np.log10(2), abs=0.05)
    several = vantorel.pattern(d, "in", [10, 20], edge_taper=10)
    assert several["gain_dBi"][0] == p["gain_dBi"]
    assert several["gain_dBi"][1] == pytest.approx(p["gain_dBi"] + 20 * np.log10(2), abs=1e-4)


@pytest.mark.parametrize("kwargs, message", [
    (dict(unit="mm", frequency=10, edge_taper=10), "unit: expected"),
    (dict(unit="in", frequency=0, edge_taper=10), "frequency: expected a frequency in GHz above 0"),
    (dict(unit="in", frequency=[10, -1], edge_taper=10), "frequency: expected a frequency in GHz above 0"),
    (dict(unit="in", frequency=10, edge_taper=0.1), "edge_taper: a taper below the obliquity factor"),
])
def test_bad_pattern_arguments_raise_value_error_naming_them(kwargs, message):
    d = vantorel.design("none", 1, "cassegrain", "DM", [10], LM=1, LS=3, TE=20).row(0)
    with pytest.raises(ValueError, match=message):
        vantorel.pattern(d, **kwargs)


def test_feeds_at_the_edge_of_what_is_accepted():
    """The narrowest beams are feeds like any other; a feed whose exponent is
    exactly 0 (the level at half the beamwidth is the obliquity factor's
    alone: 24 degrees at 0.0954260407... dB) is accepted by the pattern as
    by the efficiency; a whole table's efficiency carries each row's q, the
    exponent whose pattern is 10 dB down at the row's feed angle."""
    t = vantorel.design("none", 1, "cassegrain", "DM", [10, 12, 1], LM=1, LS=3, TE=20)
    d = t.row(0)
    for feed in [(0.5, 10), (1, 10)]:
        assert vantorel.efficiency(d, feed=feed)["aperture"] >= 0
    flat = (24.0, 0.09542604072936847)
    assert vantorel.efficiency(d, feed=flat)["q"] == 0.0
    assert np.isfinite(vantorel.pattern(d, "in", 10.0, feed=flat)["gain_dBi"])
    q = vantorel.efficiency(t, edge_taper=10)["q"]
    assert len(q) == 3
    TE = np.radians(20)
    # P(TE) / P(0) = ((1 + cos TE)/2)^2 exp(-q (1 - cos TE)) is -10 dB.
    # The third row (DM 1 around a subreflector 2.09 across) is no antenna.
    assert list(t.valid) == [True, True, False] and np.isnan(q[2])
    level = 10 * np.log10(((1 + np.cos(TE)) / 2) ** 2 * np.exp(-q[:2] * (1 - np.cos(TE))))
    assert np.allclose(level, -10, atol=1e-9)

