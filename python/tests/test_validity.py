"""Rows that solve but are no dual-reflector antenna: t.valid, the one
warning of design(), NaN from efficiency, pattern and return_loss; and the
pattern's warning where the aperture model is out of its range."""
import math
import warnings

import numpy as np
import pytest

import vantorel


def caught_texts(call):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = call()
    return result, [str(w.message) for w in caught if issubclass(w.category, vantorel.VantorelWarning)]


def gregorian_fm():
    # Gregorian, DM 3, LM 1.05, TE 12 degrees.  At FM 0.5 the main focus lies
    # 0.55 in front of the feed, so the interfocal half-distance
    # FS = (FM - LM)/2 = -0.275 is negative and no ellipse joins the foci the
    # right way round: the subreflector comes out with a negative diameter.
    return caught_texts(lambda: vantorel.design("none", 2, "gregorian", "FM", [0.5, 2], DM=3, LM=1.05, TE=12))


def test_a_solved_row_without_an_antenna_is_not_valid_and_warned_once():
    t, texts = gregorian_fm()
    assert list(t.real) == [True, True]
    assert list(t.valid) == [False, True]
    assert t.row(0).valid is False and t.row(1).valid is True and t.row(0).real is True
    assert t["FS"][0] == pytest.approx(-0.275, abs=1e-6) and t["DS"][0] < 0
    assert texts == ["row 0 (FM = 0.5): the values give no dual-reflector antenna (DS = -0.2148); its figures are NaN"]
    assert f"{t['DS'][0]:.4g}" == "-0.2148"


@pytest.mark.parametrize("values, valid, named", [
    # a negative main diameter (its subreflector 1.87 across is positive)
    ([-10, 10], [False, True], "(DM = -10)"),
    # DM 1 and 2 around subreflectors 2.09 and 2.11 across
    ([1, 2, 10], [False, False, True], "(DS = 2.09, not below DM = 1)"),
    # DM 0: the subreflector's diameter is not a number
    ([0, 10], [False, True], "(DS = nan)"),
    ([10, 11, 12], [True, True, True], None),
])
def test_each_part_of_the_rule_names_the_quantity_that_breaks_it(values, valid, named):
    t, texts = caught_texts(lambda: vantorel.design("none", 1, "cassegrain", "DM", values, LM=1, LS=3, TE=20))
    assert list(t.real) == [True] * len(values)
    assert list(t.valid) == valid
    ours = [s for s in texts if "no dual-reflector antenna" in s]
    if named is None:
        assert ours == []
    else:
        assert len(ours) == 1 and named in ours[0] and ours[0].startswith("row 0 (DM = ")
        assert (" such rows" in ours[0]) == (valid.count(False) > 1)


def test_the_figures_of_a_row_that_is_no_antenna_are_nan():
    t, _ = gregorian_fm()
    bad, good = t.row(0), t.row(1)
    with warnings.catch_warnings():
        warnings.simplefilter("error")  # nothing to warn about for these rows
        e = vantorel.efficiency(bad, edge_taper=10)
        assert all(math.isnan(v) for v in e.values())
        table = vantorel.efficiency(t, edge_taper=10)
        for key, v in table.items():
            assert np.isnan(v[0]) and np.isfinite(v[1]), key
        assert 0 < table["aperture"][1] < 1
        p = vantorel.pattern(bad, "m", [30, 40], edge_taper=10)
        assert list(p["frequency"]) == [30, 40]
        assert np.isnan(p["gain_dBi"]).all() and np.isnan(p["hpbw_deg"]).all() and p["gain"].shape == (2, 0)
        assert math.isfinite(vantorel.pattern(good, "m", 30, edge_taper=10)["gain_dBi"])
        r = vantorel.return_loss(bad, "m", 30, edge_taper=10)
        for key in ("po", "go", "gain", "size"):
            assert math.isnan(r[key]), key
        sweep = vantorel.return_loss(bad, "m", [30, 40], feed=(20, 10))
        assert np.all(np.isnan(sweep["go"])) and list(sweep["frequency"]) == [30, 40]
    # A row without a real root is no antenna either: a table's figures are
    # NaN there, and so are the row's alone, with a warning.
    none, _ = caught_texts(lambda: vantorel.design("minimum_blockage", 5, "cassegrain", "DM", [50], DS=4, TE=30, DF=3))
    assert not none.real[0] and not none.valid[0]
    assert np.isnan(vantorel.efficiency(none, edge_taper=10)["aperture"][0])
    with pytest.warns(vantorel.VantorelWarning, match="row 0 of its table has no real root: its figures are NaN"):
        r = vantorel.return_loss(none.row(0), "m", 30, edge_taper=10)
    assert all(math.isnan(r[k]) for k in ("po", "go", "gain", "size"))


C = 0.2997925  # the programs' speed of light, m/ns: a wavelength in m is C / f(GHz)


@pytest.mark.parametrize("size_of, wavelengths, warned", [
    ("DS", 4.9, "the subreflector is 4.9 wavelengths across, under 5"),
    ("DS", 5.1, None),
    ("DM", 0.99e6, None),
    ("DM", 1.01e6, "the main reflector is 1.01e+06 wavelengths across, above 1e6"),
])
def test_pattern_warns_where_the_aperture_model_is_not_to_be_trusted(size_of, wavelengths, warned):
    t, _ = gregorian_fm()
    good = t.row(1)
    metres = getattr(good, size_of)  # the design's lengths read as metres
    f = wavelengths * C / metres
    p, texts = caught_texts(lambda: vantorel.pattern(good, "m", f, edge_taper=10))
    assert p["DM_wavelengths"] == pytest.approx(good.DM * f / C, rel=1e-6)
    if warned is None:
        assert texts == []
    else:
        assert len(texts) == 1 and warned in texts[0] and "not to be trusted" in texts[0]
