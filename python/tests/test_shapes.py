"""One shape rule and one set of inputs for every analysis: a design or a
whole table, a number or a sequence (list, tuple or numpy array); lengths in
real wavelengths; the profile of a design; values shown with their digits."""
import math
import pickle

import numpy as np
import pytest

import vantorel
from conftest import SESSIONS, printed, read_csv, run_program, session_lines, table_rows

C = 0.2997925  # the programs' speed of light: a wavelength in m is C / f(GHz)


def typical_table():
    return vantorel.design("none", 1, "cassegrain", "DM", [10, 11, 12], LM=1, LS=3, TE=20)


def test_a_table_and_a_frequency_sweep_give_rows_by_frequencies():
    # The typical table (subreflectors of 2.3 to 2.4 in) at 100 and 120 GHz,
    # where every subreflector is 19 to 25 wavelengths across.
    t, f = typical_table(), [100, 120]
    p = vantorel.pattern(t, "in", f, feed=(20, 10))
    rl = vantorel.return_loss(t, "in", f, feed=(20, 10))
    e = vantorel.efficiency(t, feed=(20, 10))
    assert p.gain_dBi.shape == p.hpbw_deg.shape == p.DM_wavelengths.shape == (3, 2)
    assert p.angle_deg.ndim == 3 and p.angle_deg.shape[:2] == (3, 2) and p.gain.shape == p.angle_deg.shape
    assert p.q.shape == e.q.shape == e.aperture.shape == (3,) and list(p.frequency) == f
    assert rl.po.shape == rl.go.shape == rl.size.shape == (3, 2) and list(rl.frequency) == f
    # The size in wavelengths is DS / (C / f): the table's DS in inches.
    assert rl.size == pytest.approx(np.outer(t["DS"] * 0.0254, np.array(f) / C), rel=1e-6)
    # The gain on the axis grows as f^2 for a fixed antenna: 20 log10(1.2) from 100 to 120 GHz.
    assert p.gain_dBi[:, 1] - p.gain_dBi[:, 0] == pytest.approx(np.full(3, 20 * math.log10(1.2)), abs=1e-3)
    # Every cell is what the design alone at that frequency gives, bit for bit;
    # the samples are padded with NaN past each one's last angle.
    for i in range(3):
        for j, fj in enumerate(f):
            one = vantorel.pattern(t.row(i), "in", fj, feed=(20, 10))
            assert p.gain_dBi[i, j] == one.gain_dBi and p.first_null_deg[i, j] == one.first_null_deg
            n = len(one.angle_deg)
            assert np.array_equal(p.angle_deg[i, j, :n], one.angle_deg) and np.isnan(p.angle_deg[i, j, n:]).all()
            assert rl.po[i, j] == vantorel.return_loss(t.row(i), "in", fj, feed=(20, 10)).po
        assert e.aperture[i] == vantorel.efficiency(t.row(i), feed=(20, 10)).aperture


def test_one_design_at_one_frequency_gives_numbers_and_a_sweep_gives_arrays():
    d = typical_table().row(0)
    for f, shape in [(110, ()), ([110], (1,)), (np.array([100.0, 110.0, 120.0]), (3,))]:
        p = vantorel.pattern(d, "in", f, feed=(20, 10))
        rl = vantorel.return_loss(d, "in", f, feed=(20, 10))
        assert np.shape(p.gain_dBi) == np.shape(rl.po) == np.shape(rl.frequency) == shape
        assert isinstance(p.gain_dBi, float) == (shape == ())
        assert np.shape(p.angle_deg)[:-1] == shape
    # The return loss's feed sweeps: the sweep axis after the table's rows.
    t = typical_table()
    swept = vantorel.return_loss(t, "in", 110, edge_taper=np.array([6.0, 10.0, 14.0, 18.0]))
    assert swept.go.shape == (3, 4) and list(swept.edge_taper) == [6, 10, 14, 18]
    # A deeper taper at the same rim angle is a narrower beam: more of its
    # power meets the subreflector's centre and comes back (the GO return
    # loss falls along each row) and its own gain rises.
    assert (np.diff(swept.go, axis=1) < 0).all() and (np.diff(swept.feed_gain, axis=1) > 0).all()


def test_numpy_arrays_are_taken_wherever_a_sequence_is():
    listed = vantorel.design("none", 1, "cassegrain", "DM", [10, 11, 12], LM=1, LS=3, TE=20)
    arrayed = vantorel.design("none", 1, "cassegrain", "DM", np.array([10.0, 11.0, 12.0]), LM=np.float64(1),
                              LS=np.int64(3), TE=np.float32(20))
    assert np.array_equal(listed["FM"], arrayed["FM"])
    d = listed.row(0)
    by_tuple = vantorel.pattern(d, "in", [100, 110], feed=(20, 10))
    by_array = vantorel.pattern(d, "in", np.array([100, 110]), feed=np.array([20.0, 10.0]))
    assert by_array == by_tuple
    assert vantorel.efficiency(d, feed=np.array([20, 10])) == vantorel.efficiency(d, feed=[20, 10])
    bw = vantorel.return_loss(d, "in", 12, feed=(np.array([16.0, 20.0]), 10))
    assert list(bw.beamwidth) == [16, 20] and bw.po[1] == vantorel.return_loss(d, "in", 12, feed=(20, 10)).po
    with pytest.raises(ValueError, match="frequency: expected a number or a one-dimensional"):
        vantorel.pattern(d, "in", np.ones((2, 2)), feed=(20, 10))
    # numpy's integers are whole numbers wherever one is asked for; its bool is not.
    by_numpy = vantorel.design("none", np.int64(1), np.int32(-1), "DM", [10, 11, 12], LM=1, LS=3, TE=20)
    assert np.array_equal(by_numpy["FM"], listed["FM"]) and by_numpy.type == "cassegrain"
    assert repr(listed[np.int64(2)]) == repr(listed.row(2)) == repr(listed.row(np.uint8(2)))
    assert vantorel.pattern(d, "in", 100, feed=(20, 10), threads=np.int64(2)).gain_dBi == \
        vantorel.pattern(d, "in", 100, feed=(20, 10), threads=2).gain_dBi
    with pytest.raises(ValueError, match="case: expected a whole number from 1 to 7, found True"):
        vantorel.design("none", np.bool_(True), "cassegrain", "DM", [10], LM=1, LS=3, TE=20)


def scaled_typical(wavelengths_per_inch, scale=1):
    k = wavelengths_per_inch
    return vantorel.design("none", 1, "cassegrain", "DM", [10 * scale * k], LM=1 * scale * k, LS=3 * scale * k,
                           TE=20).row(0)


def test_wavelengths_are_real_wavelengths():
    # The typical run's design at 10 GHz, its lengths divided by the
    # wavelength (1 in = 0.0254 m; a wavelength is C / 10 m): the return
    # loss prints the session's 10 GHz row at every frequency, since the
    # antenna is the same in wavelengths.
    d = scaled_typical(0.0254 * 10 / C)
    row = table_rows(session_lines("typical-run"), " Frequency  PO Rtn Ls GO Rtn Ls  Gain dB")[0]
    for f in (10, 3, 30):
        r = vantorel.return_loss(d, "wavelengths", f, feed=(20, 10))
        assert [printed(r.po, 2), printed(r.go, 2), printed(r.gain, 2)] == row[1:], f
        assert r.size == pytest.approx(d.DS, rel=1e-6)
    # The pattern of a design ten times larger: the same gain and beamwidth at
    # any frequency, DM_wavelengths the design's DM, and within 1e-5 dB of the
    # same antenna given in inches at 10 GHz.
    big = scaled_typical(0.0254 * 10 / C, scale=10)
    inches = vantorel.pattern(scaled_typical(1, scale=10), "in", 10, feed=(20, 10))
    for f in (10, 3, 30):
        p = vantorel.pattern(big, "wavelengths", f, feed=(20, 10))
        assert p.DM_wavelengths == pytest.approx(big.DM, rel=1e-12)
        assert p.gain_dBi == pytest.approx(inches.gain_dBi, abs=1e-5)
        assert p.hpbw_deg == pytest.approx(inches.hpbw_deg, rel=1e-6)


def test_the_profile_is_the_reports_profile_csv(tmp_path):
    out = SESSIONS / "typical-run.out"
    assert run_program("VANTOREL_REPORT_EXE", [str(out), "-o", "."], tmp_path).returncode == 0
    rows = read_csv(tmp_path / "table-02-profile.csv")
    assert rows[0] == ["Surface", "rho (in)", "z (in)"]
    d = typical_table().row(0)
    p = vantorel.profile(d)
    for surface in ("main", "subreflector"):
        cells = np.array([[float(r[1]), float(r[2])] for r in rows[1:] if r[0] == surface])
        assert p[surface + "_rho"].shape == p[surface + "_z"].shape == (len(cells),) == (201,)
        # The report rebuilds the design from its four printed decimals: the
        # points agree to a few parts in 1e5 of the antenna's size.
        assert p[surface + "_rho"] == pytest.approx(cells[:, 0], abs=5e-5)
        assert p[surface + "_z"] == pytest.approx(cells[:, 1], abs=5e-5)
    # The geometry itself: the paraboloid z = rho^2 / (4 FM); the subreflector's
    # vertex at LM + LS, its rim at DS / 2, seen from the feed under TE, and on
    # the line from the main focus (z = FM) to the main reflector's rim.
    assert p.main_z == pytest.approx(p.main_rho ** 2 / (4 * d.FM), rel=1e-12)
    assert p.main_rho[-1] == d.DM / 2 and p.subreflector_rho[-1] == d.DS / 2
    assert p.subreflector_z[0] == pytest.approx(d.LM + d.LS, rel=1e-6)
    rim_rho, rim_z = p.subreflector_rho[-1], p.subreflector_z[-1]
    assert math.degrees(math.atan2(rim_rho, rim_z - d.LM)) == pytest.approx(20, abs=1e-4)
    slope = (p.main_z[-1] - d.FM) / p.main_rho[-1]
    assert rim_z - d.FM == pytest.approx(slope * rim_rho, abs=1e-5)
    # A table gives rows of profiles; a row that is no antenna gives NaN.
    whole = vantorel.profile(typical_table())
    assert whole.main_z.shape == (3, 201) and np.array_equal(whole.main_z[0], p.main_z)
    with pytest.warns(vantorel.VantorelWarning):
        bad = vantorel.design("none", 2, "gregorian", "FM", [0.5, 2], DM=3, LM=1.05, TE=12)
    assert np.isnan(vantorel.profile(bad).subreflector_z[0]).all()
    assert np.isfinite(vantorel.profile(bad).subreflector_z[1]).all()


def test_values_are_shown_with_the_digits_they_carry():
    t = vantorel.design("none", 2, "gregorian", "FM", [2.1], DM=3, LM=1.05, TE=12)
    d = t.row(0)
    shown = d.as_dict()
    # The attribute is the single-precision value; as_dict its shortest text.
    assert d.LM != 1.05 and np.float32(d.LM) == np.float32(1.05)
    assert shown["LM"] == 1.05 and shown["FM"] == 2.1 and shown["FS"] == 0.525 and shown["DM"] == 3
    assert "LM=1.05," in repr(d) and "FM=2.1," in repr(d) and "0.52499998" not in repr(d)
    # Every value shown reads back to the same single-precision number.
    for name, value in shown.items():
        assert np.float32(value) == np.float32(getattr(d, name)), name
        assert len(repr(value)) <= len(repr(float(np.float32(getattr(d, name))))), name
    again = vantorel.design("none", 2, "gregorian", "FM", [shown["FM"]], DM=shown["DM"], LM=shown["LM"],
                            TE=shown["TE"])
    assert all(again[n][0] == t[n][0] for n in t.keys())


def test_warnings_point_at_the_callers_line():
    # Through the package's functions, a table's rows and the compiled part,
    # the warning names this file: the line that called.
    t = typical_table()
    for call in (lambda: vantorel.pattern(t.row(0), "in", 10, feed=(20, 10)),
                 lambda: vantorel.pattern(t, "in", [10, 12], feed=(20, 10)),
                 lambda: vantorel.return_loss(t.row(0), "in", 10, feed=(170, 1))):
        with pytest.warns(vantorel.VantorelWarning) as caught:
            call()
        assert {w.filename for w in caught} == {__file__}


def test_a_row_without_a_real_root_alone_gives_nan_with_a_warning():
    with pytest.warns(vantorel.VantorelWarning, match="no real solution"):
        t = vantorel.design("minimum_blockage", 5, "cassegrain", "DM", [50], DS=4, TE=30, DF=3)
    for call in (lambda d: vantorel.pattern(d, "m", 30, edge_taper=10).gain_dBi,
                 lambda d: vantorel.efficiency(d, edge_taper=10).aperture,
                 lambda d: vantorel.return_loss(d, "m", 30, edge_taper=10).po):
        with pytest.warns(vantorel.VantorelWarning, match="design: row 0 of its table has no real root"):
            assert math.isnan(call(t.row(0)))
    # The whole table gives its NaN without a second warning.
    import warnings
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert np.isnan(vantorel.pattern(t, "m", [30, 40], edge_taper=10).gain_dBi).all()


@pytest.mark.parametrize("call, message", [
    (lambda t: vantorel.pattern(t, "in", [], feed=(20, 10)), "frequency: expected at least one frequency in GHz"),
    (lambda t: vantorel.pattern(t, "in", 100, feed=(20, 10), diffraction="yes"),
     "diffraction: expected True or False, found 'yes'"),
    (lambda t: vantorel.pattern(t, "wavelength", 100, feed=(20, 10)),
     'unit: expected "in", "cm", "ft", "m" or "wavelengths", found \'wavelength\''),
    (lambda t: vantorel.return_loss(t, "in", 100, edge_taper=[[6, 8]]), "edge_taper: expected a number or a one-dim"),
    (lambda t: vantorel.profile({"DM": 10}), "design: expected a vantorel.Design"),
    (lambda t: vantorel.pattern(vantorel.design("none", 1, "cassegrain", "DM", [], LM=1, LS=3, TE=20), "in", 100,
                                feed=(20, 10)), "design: the design table has no rows"),
    (lambda t: vantorel.pattern(t, "in", 100, feed=(20, 10), threads=0), "threads: expected a whole number from 1 to 64"),
])
def test_bad_arguments_to_a_table_raise_value_error_naming_them(call, message):
    with pytest.raises(ValueError, match=message.replace("(", r"\(").replace(")", r"\)")):
        call(typical_table())
