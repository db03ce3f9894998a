"""vantorel.optimum_subreflector and vantorel.optimise: the design that
maximises a figure, checked against a brute-force scan of the same family
of designs made here with design() and pattern() alone."""
import math
import warnings

import numpy as np
import pytest

import vantorel

# The typical Cassegrain (case 1: LM 1, LS 3, TE 20 degrees) with a main
# reflector 12 m across, in metres at 10 GHz: 400 wavelengths across.
FREQUENCY = 10.0
TAPER = 12.0
BOUNDS = (0.25, 2.5)


def typical():
    return vantorel.design("none", 1, "cassegrain", "DM", [12], LM=1, LS=3, TE=20).row(0)


def family(DS):
    """The designs of case 6 (DM, FM, TE of the typical Cassegrain held) at
    these subreflector diameters."""
    d = typical()
    return vantorel.design("none", 6, "cassegrain", "DS", DS, DM=d.DM, FM=d.FM, TE=d.TE)


def scan(figure, DS):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", vantorel.VantorelWarning)
        t = family(DS)
        return t["DS"], np.array([figure(t.row(i)) for i in range(len(t))])


def gain_po(row):
    return vantorel.pattern(row, "m", FREQUENCY, edge_taper=TAPER, diffraction=True)["gain_po_dBi"]


def gain(row):
    return vantorel.pattern(row, "m", FREQUENCY, edge_taper=TAPER)["gain_dBi"]


def brute_force(figure, low, high):
    """The best of 19 points evenly in log DS, then of 41 evenly spaced
    between that point's neighbours (steps of under 0.7 %), with the scan's
    roughness there: the largest departure of the fine scan from a
    parabola fitted to it."""
    DS, value = scan(figure, np.geomspace(low, high, 19))
    k = int(np.nanargmax(value))
    lo, hi = DS[max(k - 1, 0)], DS[min(k + 1, len(DS) - 1)]
    fine_DS, fine_value = scan(figure, np.linspace(lo, hi, 41))
    j = int(np.nanargmax(fine_value))
    fit = np.polyval(np.polyfit(fine_DS, fine_value, 2), fine_DS)
    return fine_DS[j], fine_value[j], float(np.max(np.abs(fine_value - fit)))


@pytest.fixture(scope="module")
def po_optimum():
    with warnings.catch_warnings():
        warnings.simplefilter("error", vantorel.VantorelWarning)
        return vantorel.optimum_subreflector(typical(), "m", FREQUENCY, edge_taper=TAPER, bounds=BOUNDS)


def test_the_po_optimum_is_the_brute_force_scans_best(po_optimum):
    r = po_optimum
    best_DS, best_value, roughness = brute_force(gain_po, *BOUNDS)
    # The scan's best lies inside the bounds, and so does the optimum.
    assert BOUNDS[0] * 1.01 < best_DS < BOUNDS[1] * 0.99
    assert r.on_bound is None and r.by == "gain_po"
    assert abs(r.DS - best_DS) <= 0.005 * best_DS or r.value >= best_value - roughness
    # Never worse than the scan beyond the scan's own roughness.
    assert r.value >= best_value - roughness - 1e-9
    # A case-6 design on the held main reflector and feed angle.
    d = typical()
    assert (r.design.case, r.design.condition, r.design.type) == (6, "none", "cassegrain")
    assert (r.design.DM, r.design.FM, r.design.TE) == (d.DM, d.FM, d.TE)
    assert r.design.DS == r.DS


def test_the_value_and_figures_are_the_patterns_at_the_optimum(po_optimum):
    r = po_optimum
    p = vantorel.pattern(r.design, "m", FREQUENCY, edge_taper=TAPER, diffraction=True)
    assert r.value == p["gain_po_dBi"] == r.figures["gain_po_dBi"]
    assert r.figures["gain_dBi"] == p["gain_dBi"]
    # The curve: every evaluation, the optimum among them and the best.
    assert len(r.curve.DS) == len(r.curve.value) > 15
    assert r.value == np.nanmax(r.curve.value)
    assert r.DS in r.curve.DS
    assert np.all((r.curve.DS >= BOUNDS[0]) & (r.curve.DS <= BOUNDS[1]))
    # DS in the design's unit, the PO gain in dBi, as the repr shows them.
    assert (r.unit("DS"), r.unit("value"), r.curve.unit("DS")) == ("m", "dBi", "m")
    shown = dict(line.split(None, 1) for line in repr(r).splitlines()[1:-1])
    assert shown["DS"].endswith(" m") and float(shown["DS"][:-2]) == pytest.approx(r.DS, rel=1e-6)
    assert shown["value"].endswith(" dBi")


def test_the_aperture_gain_optimum_is_the_lower_bound():
    # With the feed fixed at the rim angle the blockage only grows with DS:
    # the aperture gain falls all the way, the scan's best is the lower bound.
    best_DS, best_value, _ = brute_force(gain, *BOUNDS)
    assert best_DS == BOUNDS[0]
    with pytest.warns(vantorel.VantorelWarning, match="lower bound of bounds"):
        r = vantorel.optimum_subreflector(typical(), "m", FREQUENCY, edge_taper=TAPER, by="gain", bounds=BOUNDS)
    assert r.on_bound == "lower" and r.by == "gain"
    assert r.DS - BOUNDS[0] <= 0.001 * (BOUNDS[1] - BOUNDS[0])
    assert r.value == pytest.approx(best_value, abs=1e-4)
    assert r.value == vantorel.pattern(r.design, "m", FREQUENCY, edge_taper=TAPER)["gain_dBi"]
    order = np.argsort(r.curve.DS)
    assert np.all(np.diff(r.curve.value[order]) <= 0)


def test_an_optimum_beyond_the_upper_bound_ends_on_it():
    # At 2.5 GHz (the main reflector 100 wavelengths across) and six
    # wavelengths across, the PO gain ripples with DS (the rim's
    # diffraction, a period of about a wavelength) about a nearly level
    # trend: from 0.71 to 0.765 m it rises all the way (the scan here says so).
    bounds, frequency = (0.71, 0.765), 2.5
    DS, value = scan(lambda row: vantorel.pattern(row, "m", frequency, edge_taper=TAPER,
                                                  diffraction=True)["gain_po_dBi"], np.linspace(*bounds, 10))
    assert np.all(np.diff(value) > 0)
    with pytest.warns(vantorel.VantorelWarning, match="upper bound of bounds"):
        r = vantorel.optimum_subreflector(typical(), "m", frequency, edge_taper=TAPER, bounds=bounds)
    assert r.on_bound == "upper"
    assert bounds[1] - r.DS <= 0.001 * (bounds[1] - bounds[0])
    assert r.value >= value[-1]


def test_optimise_over_one_variable_finds_the_same_optimum():
    # The main reflector 100 wavelengths across (2.5 GHz), DS from 5.5 to
    # 40 wavelengths: the general search over the same family is the same
    # search.
    d = typical()
    bounds, frequency = (0.66, 4.8), 2.5

    def design_of(DS):
        return vantorel.design("none", 6, "cassegrain", "DS", [DS], DM=d.DM, FM=d.FM, TE=d.TE).row(0)

    def gain_po_dBi(result):
        return result.gain_po_dBi

    r = vantorel.optimise(gain_po_dBi, design_of, bounds, unit="m", frequency=frequency, edge_taper=TAPER,
                          diffraction=True)
    s = vantorel.optimum_subreflector(d, "m", frequency, edge_taper=TAPER, bounds=bounds)
    assert r.by == "gain_po_dBi" and r.on_bound is None is s.on_bound
    assert r.design.DS == s.DS and r.value == s.value
    assert sorted(r.curve.value) == sorted(s.curve.value)


@pytest.mark.parametrize("target, on_bound", [
    ((0.31, 0.66), None),
    ((0.31, 1.4), (None, "upper")),
    ((0.05, 0.66), ("lower", None)),
])
def test_optimise_over_two_variables_finds_a_known_top(target, on_bound):
    # A figure with its top at a known point: the search sees x only
    # through the design it asks for and the figure of its pattern.
    d = typical()
    asked = []

    def design_of(u, v):
        asked.append((u, v))
        return d

    def bowl(result):
        u, v = asked[-1]
        return result.gain_dBi - (u - target[0]) ** 2 - 4 * (v - target[1]) ** 2

    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        r = vantorel.optimise(bowl, design_of, ((0.1, 0.5), (0.2, 1.2)), unit="m", frequency=FREQUENCY,
                              edge_taper=TAPER)
    expected = (min(max(target[0], 0.1), 0.5), min(max(target[1], 0.2), 1.2))
    assert r.x == pytest.approx(expected, abs=2e-4)
    assert r.on_bound == on_bound
    assert r.value == pytest.approx(r.figures.gain_dBi - (r.x[0] - target[0]) ** 2 - 4 * (r.x[1] - target[1]) ** 2,
                                    abs=0)
    assert r.curve.x.shape == (len(r.curve.value), 2)
    bound_warnings = [w for w in caught if issubclass(w.category, vantorel.VantorelWarning)
                      and "bound of bounds" in str(w.message)]
    assert len(bound_warnings) == (0 if on_bound is None else 1)


@pytest.mark.parametrize("bounds, match", [
    ((-1.0, 2.5), "bounds: a subreflector diameter above 0"),
    ((2.5, 0.25), "bounds: expected"),
    ((0.25, math.inf), "bounds: expected"),
    ((0.25,), "bounds: expected"),
    (None, "bounds: missing"),
    ((13.0, 20.0), "bounds: no valid design"),           # DS above DM: no antenna anywhere
    ((0.01, 0.5), "bounds: at DS = 0.01 m the subreflector is below 5 wavelengths"),
])
def test_bounds_without_an_answer_are_a_value_error(bounds, match):
    with pytest.raises(ValueError, match=match):
        vantorel.optimum_subreflector(typical(), "m", FREQUENCY, edge_taper=TAPER, bounds=bounds)


def test_bounds_beyond_the_pos_largest_subreflector_are_a_value_error():
    # At 60 GHz DS = 2.5 m is 500 wavelengths across, above the PO's 400.
    with pytest.raises(ValueError, match="bounds: at DS = 2.5 m the subreflector is above 400 wavelengths"):
        vantorel.optimum_subreflector(typical(), "m", 60, edge_taper=TAPER, bounds=(0.1, 2.5))
    # The aperture method has no such limit.
    r = vantorel.optimum_subreflector(typical(), "m", 60, edge_taper=TAPER, by="gain", bounds=(0.1, 2.5))
    assert math.isfinite(r.value)


@pytest.mark.parametrize("kwargs, match", [
    ({"by": "gain_dBi"}, "by: expected"),
    ({"elevation": 30}, "elevation: not an argument"),
    ({"frequency": [10, 11]}, "frequency: one frequency"),
    ({"frequency": -10}, "frequency: one frequency"),
    ({"design": "typical"}, "design: expected a vantorel.Design"),
])
def test_other_arguments_are_named(kwargs, match):
    args = {"design": typical(), "frequency": FREQUENCY, **kwargs}
    with pytest.raises(ValueError, match=match):
        vantorel.optimum_subreflector(args.pop("design"), "m", args.pop("frequency"), edge_taper=TAPER,
                                      bounds=BOUNDS, **args)


def test_the_readmes_optimum_prints_what_it_says(tmp_path):
    import re
    import subprocess
    import sys

    from conftest import SOURCE, example_environment

    readme = (SOURCE / "README.md").read_text()
    block = re.search(r"### The optimum subreflector\n.*?```python\n(.*?)```", readme, re.S).group(1)
    done = subprocess.run([sys.executable, "-c", block], cwd=tmp_path, capture_output=True, text=True, timeout=600,
                          env=example_environment())
    assert done.returncode == 0, done.stderr
    said = [line[2:] for line in block.splitlines() if line.startswith("# ")]
    assert done.stdout.splitlines() == said


def test_the_size_study_runs_and_the_readme_shows_its_numbers(tmp_path):
    import re
    import subprocess
    import sys

    from conftest import SOURCE, example_environment

    done = subprocess.run([sys.executable, str(SOURCE / "examples" / "subreflector_optimum.py"), "chart.png",
                           "--sizes", "50,100"], cwd=tmp_path, capture_output=True, text=True, timeout=600,
                          env=example_environment())
    assert done.returncode == 0, done.stderr
    rows = {line.split()[0]: line.split() for line in done.stdout.splitlines() if re.match(r"\s+\d", line)}
    assert set(rows) == {"50", "100"}
    # The 100-wavelength row is optimum_subreflector's between 6 and 40
    # wavelengths (0.4 DM) at the frequency that makes the typical main 100
    # wavelengths across.
    wavelength = 12 / 100
    r = vantorel.optimum_subreflector(typical(), "m", 100 * 0.2997925 / 12, edge_taper=TAPER,
                                      bounds=(6 * wavelength, 0.4 * 12))
    assert rows["100"][1:4] == [f"{r.DS / wavelength:.2f}", f"{r.DS / 12:.4f}", f"{r.value:.3f}"]
    # The PO optimum beats the typical DS/DM = 0.198 and the aperture
    # method's smallest subreflector (a gain of 0 at most: the same design).
    assert float(rows["100"][4]) > 0 and float(rows["100"][6]) > 0 and float(rows["50"][6]) >= 0
    # The README's table shows these rows to its digits.
    readme = (SOURCE / "README.md").read_text()
    for size, row in rows.items():
        cells = re.search(rf"^\| {size} \| (.*) \|$", readme, re.M).group(1).split(" | ")
        assert cells[0].split()[0] == row[1] and cells[1] == f"{float(row[2]):.3f}"
        assert cells[2:] == row[3:5] + row[6:7]
    assert (tmp_path / "chart.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


@pytest.mark.skipif(not hasattr(vantorel, "budget"), reason="the module has no receiving budget")
def test_the_g_over_t_optimum_is_the_budgets_best():
    # G/T at 30 degrees elevation with a 50 K receiver at 1 GHz (the main
    # reflector 40 wavelengths across, below the envelope's 50, so the
    # budget runs no pattern out to 20 degrees), DS 5.3 to 13 wavelengths:
    # the budget's own scan of the family against the optimum, and the
    # value the budget's.
    frequency, bounds = 1.0, (1.6, 4.0)

    def g_over_t(row):
        return vantorel.budget(row, "m", frequency, edge_taper=TAPER, elevation=30,
                               receiver_temperature=50)["g_over_t_dBK"]

    DS, value = scan(g_over_t, np.geomspace(*bounds, 10))
    r = vantorel.optimum_subreflector(typical(), "m", frequency, edge_taper=TAPER, by="g_over_t", bounds=bounds,
                                      elevation=30, receiver_temperature=50)
    assert r.by == "g_over_t"
    assert r.value == g_over_t(r.design) == r.figures["g_over_t_dBK"]
    # No worse than the scan's best but for the PO gain's ripple with DS
    # (about 0.01 dB, the rim's diffraction), which can put a scan point on
    # a peak the search passes by.
    assert r.value >= np.nanmax(value) - 0.01
    with pytest.raises(ValueError, match="elevation: one elevation"):
        vantorel.optimum_subreflector(typical(), "m", frequency, edge_taper=TAPER, by="g_over_t", bounds=bounds,
                                      elevation=[30, 60])
