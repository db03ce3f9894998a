"""vantorel.budget: the antenna noise temperature, G/T, surface loss and
sidelobe envelope margin, equal to vantorel-report's cells for the same
analysis, and the Ruze and sky models in closed form."""
import math

import numpy as np
import pytest

import vantorel
from conftest import SESSIONS, printed, read_csv, run_program

TITLES = ["Antenna noise temperature (K)", "G/T (dB/K)", "Surface loss (dB)", "Surface rms for 0.1 dB (in)",
          "Sidelobe envelope margin (dB)", "Sidelobe envelope worst angle (deg)"]


def typical():
    return vantorel.design("none", 1, "cassegrain", "DM", [10, 11, 12], LM=1, LS=3, TE=20).row(0)


def test_equals_the_reports_cells(tmp_path):
    # The recorded analysis of the typical design at 490 and 508 GHz (the
    # horn 20 degrees wide at 10 dB; some 415 wavelengths across), its
    # report with options, and the module with the same.
    out = SESSIONS / "analysis-100-wavelengths.out"
    args = ["--elevation", "25", "--receiver-temperature", "40", "--zenith-opacity", "0.03",
            "--ground-temperature", "300", "--surface-rms", "0.0002,0.0001"]
    assert run_program("VANTOREL_REPORT_EXE", [str(out), "-o", ".", *args], tmp_path).returncode == 0
    analysis = read_csv(tmp_path / "table-02-analysis.csv")
    titles, rows = analysis[0], analysis[1:]
    results = vantorel.budget(typical(), "in", [float(r[0]) for r in rows], feed=(20, 10), elevation=25,
                              receiver_temperature=40, zenith_opacity=0.03, ground_temperature=300,
                              surface_rms=(0.0002, 0.0001))
    assert len(rows) == 2 and results["antenna_temperature_K"].shape == (2,)
    for k, row in enumerate(rows):
        cells = [row[titles.index(t)] for t in TITLES]
        assert printed(results["antenna_temperature_K"][k], 3) == cells[0]
        assert printed(results["g_over_t_dBK"][k], 3) == cells[1]
        assert printed(results["surface_loss_dB"][k], 3) == cells[2]
        assert f"{results['surface_rms_for_0_1_dB'][k]:.6g}" == cells[3]
        assert printed(results["envelope_margin_dB"][k], 3) == cells[4]
        assert f"{results['envelope_worst_angle_deg'][k]:.6g}" == cells[5]
        # What the budget took: the PO's gain and spillovers.
        assert printed(results["gain_dBi"][k], 3) == row[titles.index("Antenna gain, PO subreflector (dBi)")]
        assert printed(results["main_spillover"][k], 6) == row[titles.index("Main spillover, PO")]
    assert results.unit("surface_rms_for_0_1_dB") == "in"
    assert results.unit("g_over_t_dBK") == "dB/K"


def test_closed_forms_and_the_zenith():
    f = 118.0295  # DM = 10 in is 100 wavelengths
    lam_in = 0.2997925 / f / 0.0254
    b = vantorel.budget(typical(), "in", f, edge_taper=12, surface_rms=lam_in / 16, diffraction=False)
    # Ruze: sigma = lambda / 16 costs 10 log10(e) (pi / 4)^2 = 2.679 dB (the
    # inch and c' as the analysis holds them, in single precision: 1e-7).
    assert b["surface_loss_dB"] == pytest.approx(10 * math.log10(math.e) * (math.pi / 4) ** 2, rel=1e-6)
    assert b["surface_rms_for_0_1_dB"] == pytest.approx(lam_in * math.sqrt(0.01 * math.log(10)) / (4 * math.pi),
                                                        rel=1e-6)
    assert b["main_spillover"] == 0
    assert b["g_over_t_dBK"] == pytest.approx(b["gain_dBi"] - b["surface_loss_dB"]
                                              - 10 * math.log10(b["antenna_temperature_K"]), abs=1e-9)
    assert b["envelope_theta_min_deg"] == pytest.approx(1.0, abs=1e-3)
    assert b["envelope_margin_dB"] < 0  # blockage lifts the first sidelobes over the envelope
    # No spillover at all (a taper so steep nothing passes TE): the sky at the zenith.
    steep = vantorel.budget(typical(), "in", f, edge_taper=200, diffraction=False)
    assert steep["antenna_temperature_K"] == pytest.approx(2.725 * math.exp(-0.01) + 275 * (1 - math.exp(-0.01)),
                                                          abs=1e-6)


def test_elevation_array_and_small_antennas():
    el = np.array([0.0, 10.0, 30.0, 90.0])
    b = vantorel.budget(typical(), "in", 118.0295, edge_taper=12, elevation=el, diffraction=False)
    T = b["antenna_temperature_K"]
    assert isinstance(T, np.ndarray) and T.shape == (4,)
    # Each element is the scalar call's, and the antenna warms towards the horizon.
    for e, t in zip(el, T):
        one = vantorel.budget(typical(), "in", 118.0295, edge_taper=12, elevation=float(e), diffraction=False)
        assert one["antenna_temperature_K"] == t
    assert np.all(np.diff(T) < 0)
    # 10 wavelengths: no envelope.
    small = vantorel.budget(typical(), "in", 11.8, edge_taper=12, diffraction=False)
    assert small["envelope_margin_dB"] is None and small["envelope_worst_angle_deg"] is None
    assert small["surface_loss_dB"] is None


@pytest.mark.parametrize("kwargs, arg", [
    ({"elevation": 91}, "elevation"),
    ({"elevation": [10, -95]}, "elevation"),
    ({"zenith_opacity": -0.1}, "zenith_opacity"),
    ({"receiver_temperature": -1}, "receiver_temperature"),
    ({"ground_temperature": float("nan")}, "ground_temperature"),
    ({"surface_rms": -0.001}, "surface_rms"),
    ({"surface_rms": (0.001, 0.001, 0.001)}, "surface_rms"),
])
def test_bad_arguments(kwargs, arg):
    with pytest.raises(ValueError, match=arg):
        vantorel.budget(typical(), "in", 12, edge_taper=10, **kwargs)


def test_a_feed_object_is_the_same_feed():
    # vantorel.Feed.edge_taper(12) is edge_taper=12; a corrugated horn (a
    # pattern feed) spills past the subreflector into the warmer sky.
    f = 118.0295
    a = vantorel.budget(typical(), "in", f, edge_taper=12, diffraction=False)
    b = vantorel.budget(typical(), "in", f, feed=vantorel.Feed.edge_taper(12), diffraction=False)
    assert dict(a) == dict(b)
    horn = vantorel.budget(typical(), "in", f, feed=vantorel.Feed.corrugated_horn(1.5), diffraction=False)
    sky = 2.725 * math.exp(-0.01) + 275 * (1 - math.exp(-0.01))
    assert horn["subreflector_spillover"] > 0.01
    assert sky < horn["antenna_temperature_K"] < sky + horn["subreflector_spillover"] * (290 - sky)
