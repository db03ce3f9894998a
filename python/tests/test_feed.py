"""vantorel.Feed: the engineer's own feed in efficiency and pattern.

A Gaussian given as complex cuts gives the Gaussian's figures; a pattern
with a known phase-centre offset is found and placed; a corrugated horn's
phase centre against its known figures; an unbalanced feed's polarisation
efficiency against a direct integral; return_loss refuses any feed but the
Gaussian."""
import math

import numpy as np
import pytest

import vantorel


def typical():
    return vantorel.design("none", 1, "cassegrain", "DM", [10, 11, 12], LM=1, LS=3, TE=20).row(0)


def gaussian_amplitude(q, t):
    return (1 + np.cos(t)) / 2 * np.exp(-q * (1 - np.cos(t)) / 2)


ANGLES = np.arange(0, 180.0001, 0.25)
T = np.radians(ANGLES)


def test_gaussian_as_cuts_gives_the_gaussians_figures():
    row = typical()
    g = vantorel.efficiency(row, feed=(20, 10))
    q = g["q"]
    a = (0.5 + 0.25j) * gaussian_amplitude(q, T)  # any level and phase
    table = vantorel.Feed.from_cuts(ANGLES, a, a)
    t = vantorel.efficiency(row, feed=table)
    assert 10 * math.log10(t["aperture"] / g["aperture"]) == pytest.approx(0, abs=0.005)
    assert t["phase"] == pytest.approx(1, abs=1e-9)
    assert t["polarisation"] == pytest.approx(1, abs=1e-12)
    assert t["cross_polar_peak_dB"] == -math.inf
    assert "cross_polar_peak_dB" not in g and g["phase"] == 1 and g["polarisation"] == 1
    # The same through Feed.gaussian, and the pattern's gain.
    assert vantorel.efficiency(row, feed=vantorel.Feed.gaussian(20, 10))["aperture"] == g["aperture"]
    pg = vantorel.pattern(row, "in", 30.0, feed=(20, 10))
    pt = vantorel.pattern(row, "in", 30.0, feed=table)
    assert pt["gain_dBi"] == pytest.approx(pg["gain_dBi"], abs=0.005)
    assert math.isnan(pt["q"])


def test_phase_centre_found_and_placed():
    # C = sqrt(P) exp(j k d0 cos t): the phase centre d0 wavelengths in front.
    q = vantorel.efficiency(typical(), feed=(20, 10))["q"]
    for d0 in (1.5, -3.2):
        a = gaussian_amplitude(q, T) * np.exp(2j * np.pi * d0 * np.cos(T))
        f = vantorel.Feed.from_cuts(ANGLES, a, a)
        assert f.phase_centre(20) == pytest.approx(d0, abs=0.01)
        e = vantorel.efficiency(typical(), feed=f)
        assert e["phase"] == pytest.approx(1, abs=1e-6)
        assert e["phase_centre_wavelengths"] == pytest.approx(d0, abs=0.01)


def test_corrugated_horns_phase_centre():
    # Radius 2 wavelengths over a 20-degree cone: 2.12 wavelengths behind the
    # aperture with a slant length of 6 wavelengths, 1.22 with 12.
    assert vantorel.Feed.corrugated_horn(2, 6).phase_centre(20) == pytest.approx(-2.12, abs=0.006)
    assert vantorel.Feed.corrugated_horn(2, 12).phase_centre(20) == pytest.approx(-1.22, abs=0.006)
    # The same horn in inches at 30 GHz (a wavelength of 0.39344 in).
    lam = 0.2997925 / 30 / 0.0254
    h = vantorel.Feed.corrugated_horn(2 * lam, 6 * lam, unit="in", frequency=30)
    assert h.phase_centre(20) == pytest.approx(-2.12, abs=0.006)
    # In a unit without a frequency it needs the call's.
    h = vantorel.Feed.corrugated_horn(2 * lam, 6 * lam, unit="in")
    with pytest.raises(ValueError, match="feed"):
        vantorel.efficiency(typical(), feed=h)
    p = vantorel.pattern(typical(), "in", 30.0, feed=h)
    assert p["phase_centre_wavelengths"] == pytest.approx(-2.12, abs=0.006)
    assert p["cross_polar_peak_dB"] == -math.inf
    with pytest.raises(ValueError, match="slant"):
        vantorel.Feed.corrugated_horn(2, 2)


def test_unbalanced_feed_polarisation_against_a_direct_integral():
    row = typical()
    TE = math.radians(20)
    qE = vantorel.efficiency(row, feed=(20, 8))["q"]
    qH = vantorel.efficiency(row, feed=(20, 14))["q"]
    f = vantorel.Feed.from_cuts(ANGLES, gaussian_amplitude(qE, T), gaussian_amplitude(qH, T))
    e = vantorel.efficiency(row, feed=f)
    t = np.linspace(0, TE, 20001)
    C = (gaussian_amplitude(qE, t) + gaussian_amplitude(qH, t)) / 2
    X = (gaussian_amplitude(qE, t) - gaussian_amplitude(qH, t)) / 2
    CC = np.trapz(C * C * np.sin(t), t)
    XX = np.trapz(X * X * np.sin(t), t)
    # (to the interpolation between the table's quarter-degree samples)
    assert e["polarisation"] == pytest.approx(CC / (CC + XX), abs=1e-4)
    assert e["polarisation"] < 0.999
    assert math.isfinite(e["cross_polar_peak_dB"]) and e["cross_polar_peak_dB"] < 0
    p = vantorel.pattern(row, "in", 30.0, feed=f)
    assert p["cross_polar_45_dBi"][0] == -math.inf
    assert np.nanmax(p["cross_polar_45_dBi"]) < p["gain_dBi"] + p["cross_polar_peak_dB"] + 1e-6


def test_return_loss_takes_the_gaussian_only():
    row = typical()
    with pytest.raises(ValueError, match="^feed: "):
        vantorel.return_loss(row, "in", 10.0, feed=vantorel.Feed.corrugated_horn(2, 8))
    a = vantorel.return_loss(row, "in", 10.0, feed=vantorel.Feed.gaussian(20, 10))
    b = vantorel.return_loss(row, "in", 10.0, feed=(20, 10))
    assert a["po"] == b["po"]


def test_file_errors_name_the_file_and_line(tmp_path):
    p = tmp_path / "bad.csv"
    p.write_text("Angle (deg),E-plane (dB),H-plane (dB)\n0,0,0\n10,-3,-3\n5,-6,-6\n")
    with pytest.raises(ValueError, match="bad.csv: line 4: angle 5 after 10"):
        vantorel.Feed.from_file(str(p))
