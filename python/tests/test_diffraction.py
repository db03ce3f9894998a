"""vantorel.pattern(..., diffraction=True): the antenna with its subreflector
by physical optics, as vantorel-report computes its "PO subreflector"
columns."""
import math
import warnings

import numpy as np
import pytest

import vantorel
from conftest import SESSIONS, printed, read_csv, run_program

# The typical run's Cassegrain (DM 10 in, LM 1, LS 3, TE 20 degrees): its
# subreflector is DS = 2.3173 in = 0.058859 m across.
DS_METRES = 2.3173 * 0.0254


def typical():
    return vantorel.design("none", 1, "cassegrain", "DM", [10, 11, 12], LM=1, LS=3, TE=20).row(0)


def frequency_for(wavelengths):
    """The frequency (GHz) at which the subreflector is that many wavelengths across."""
    return wavelengths * 0.2997925 / DS_METRES


def test_equals_the_reports_cells(tmp_path):
    # The recorded analysis of the typical design at about 100 wavelengths
    # (490 and 508 GHz, the horn 20 degrees wide at 10 dB): the report's
    # PO cells to their printed digits.
    out = SESSIONS / "analysis-100-wavelengths.out"
    assert run_program("VANTOREL_REPORT_EXE", [str(out), "-o", "."], tmp_path).returncode == 0
    analysis = read_csv(tmp_path / "table-02-analysis.csv")
    pattern = read_csv(tmp_path / "table-02-pattern.csv")
    titles = analysis[0]
    rows = analysis[1:]
    every = vantorel.pattern(typical(), "in", [float(r[0]) for r in rows], feed=(20, 10), diffraction=True)
    for i, row in enumerate(rows):
        # One frequency of the sweep, its samples up to the padding.
        n = np.count_nonzero(~np.isnan(every["angle_deg"][i]))
        p = {k: (v[i][:n] if np.ndim(v) == 2 else v[i]) for k, v in every.items() if k != "q"}
        assert p["po_status"] == "computed"
        assert printed(p["gain_po_dBi"], 3) == row[titles.index("Antenna gain, PO subreflector (dBi)")]
        assert printed(p["subreflector_spillover_po"], 6) == row[titles.index("Subreflector spillover, PO")]
        assert printed(p["main_spillover_po"], 6) == row[titles.index("Main spillover, PO")]
        # The pattern CSV's E- and H-plane cells wherever the aperture gain
        # is within 30 dB of the peak.
        samples = [s for s in pattern[1:] if s[0] == row[0]]
        assert len(samples) == len(p["angle_deg"])
        compared = 0
        for k, s in enumerate(samples):
            assert printed(p["angle_deg"][k], 3) == s[1]
            if p["gain"][k] < p["gain_dBi"] - 30:
                continue
            assert printed(p["gain_e_po"][k], 3) == s[3]
            assert printed(p["gain_h_po"][k], 3) == s[4]
            compared += 1
        assert compared > 20
        # On the axis the cross-polar field is zero: -inf dBi.
        assert p["cross_polar_45_po"][0] == -math.inf
        # Below the co-polar gain wherever that is within 30 dB of the peak
        # (in the co-polar nulls far out the cross-polar field may be larger).
        lit = p["gain"][1:] >= p["gain_dBi"] - 30
        assert np.count_nonzero(lit) > 20
        assert np.all(p["cross_polar_45_po"][1:][lit] < p["gain_e_po"][1:][lit])
        # The cuts: those of the report's cut file (11 significant digits),
        # the aperture method's three then the PO's, at the same samples.
        cuts = read_cuts(tmp_path / "table-02-pattern.cut")[6 * i:6 * i + 6]
        expected = [("", 0), ("", 45), ("", 90), ("po_", 0), ("po_", 45), ("po_", 90)]
        for (phi, co, cross), (prefix, plane) in zip(cuts, expected):
            assert phi == plane
            m = len(co)
            assert m >= len(p["angle_deg"]) - 1
            for mine, theirs in ((p[f"{prefix}cut_co_{plane}"][:m], co), (p[f"{prefix}cut_cross_{plane}"][:m], cross)):
                assert np.allclose(mine, theirs, rtol=1e-9, atol=1e-9 * np.max(np.abs(co)))
        # |co|^2 + |cross|^2 is the gain: at 45 degrees the aperture method's.
        g45 = 10 * np.log10(np.abs(p["cut_co_45"]) ** 2 + np.abs(p["cut_cross_45"]) ** 2)
        assert np.allclose(g45, p["gain"], atol=1e-9)
        near = p["gain"] >= p["gain_dBi"] - 30
        po_e = 10 * np.log10(np.abs(p["po_cut_co_0"][near]) ** 2)
        assert np.allclose(po_e, p["gain_e_po"][near], atol=1e-9)


def read_cuts(path):
    """The cuts of a cut file: (phi, co, cross) each, complex arrays."""
    lines = path.read_text().splitlines()
    cuts, k = [], 0
    while k < len(lines):
        v_ini, v_inc, v_num, phi, icomp, icut, ncomp = lines[k + 1].split()
        n = int(v_num)
        values = np.array([[float(x) for x in line.split()] for line in lines[k + 2:k + 2 + n]])
        cuts.append((float(phi), values[:, 0] + 1j * values[:, 1], values[:, 2] + 1j * values[:, 3]))
        k += 2 + n
    return cuts


def test_every_worker_count_gives_the_same_numbers_bit_for_bit():
    f = frequency_for(12)
    results = [vantorel.pattern(typical(), "in", f, edge_taper=12, diffraction=True, threads=n) for n in (1, 2, 3)]
    assert results[0]["po_status"] == "computed"
    for r in results[1:]:
        for key in ("gain_po_dBi", "subreflector_spillover_po", "main_spillover_po"):
            assert r[key] == results[0][key]
        for key in ("gain_e_po", "gain_h_po", "cross_polar_45_po"):
            assert np.array_equal(r[key], results[0][key])


def test_energy_and_gain_of_a_computed_row():
    # The feed's power splits into what misses the subreflector, what the
    # subreflector sends past the main reflector and what the main
    # reflector collects: both spillovers are small fractions; the gain with
    # the subreflector's diffraction stays below the aperture model's (the
    # diffraction only loses power from the main beam here) and within 1 dB.
    p = vantorel.pattern(typical(), "in", frequency_for(20), edge_taper=12, diffraction=True)
    assert 0 < p["subreflector_spillover_po"] < 0.2
    assert abs(p["main_spillover_po"]) < 0.2
    assert p["gain_dBi"] - 1 < p["gain_po_dBi"] < p["gain_dBi"] + 0.1
    assert p["gain_e_po"][0] == p["gain_po_dBi"] == p["gain_h_po"][0]


@pytest.mark.parametrize("wavelengths, status, note", [
    (2, "below 5 wavelengths", "less than 5 wavelengths across"),
    (400.5, "above 400 wavelengths", "more than 400 wavelengths across"),
])
def test_rows_not_computed_are_nan_with_the_reports_note(wavelengths, status, note):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        p = vantorel.pattern(typical(), "in", frequency_for(wavelengths), edge_taper=12, diffraction=True)
    assert p["po_status"] == status
    for key in ("gain_po_dBi", "subreflector_spillover_po", "main_spillover_po"):
        assert math.isnan(p[key])
    for key in ("gain_e_po", "gain_h_po", "cross_polar_45_po"):
        assert len(p[key]) == len(p["angle_deg"]) and np.all(np.isnan(p[key]))
    assert math.isfinite(p["gain_dBi"])
    texts = [str(w.message) for w in caught if issubclass(w.category, vantorel.VantorelWarning)
             and str(w.message).startswith("PO subreflector not computed")]
    assert len(texts) == 1 and note in texts[0]


def test_without_diffraction_there_are_no_po_fields():
    p = vantorel.pattern(typical(), "in", 10, edge_taper=12)
    assert not any(k.endswith("_po") or k.endswith("_po_dBi") or k == "po_status" for k in p)


@pytest.mark.parametrize("threads", [0, 65, -1, 2.5, True, "2"])
def test_threads_must_be_a_whole_number_from_1_to_64(threads):
    with pytest.raises(ValueError, match="threads: expected"):
        vantorel.pattern(typical(), "in", 10, edge_taper=12, diffraction=True, threads=threads)
