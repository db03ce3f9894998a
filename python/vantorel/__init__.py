"""Design and analysis of axially symmetric dual-reflector antennas.

The numbers of the vantorel console and of vantorel-report, reachable from
Python by name and as numpy arrays:

    design(condition, case, type, vary, values, **given)   a design table
    steps(start, stop, step)                                the console's range
    efficiency(design, *, feed=None, edge_taper=None)       aperture efficiency
    pattern(design, unit, frequency, *, feed=None, edge_taper=None,
            diffraction=False, threads=None)                gain, beam, pattern
    return_loss(design, unit, frequency, *, feed=None, edge_taper=None)
                                                            the console's analysis
    profile(design)                                         z against rho
    Feed.gaussian, .edge_taper, .corrugated_horn, .from_file, .from_cuts
                                                            the feed of feed=
    budget(design, unit, frequency, *, feed=None, edge_taper=None,
           elevation=90, ...)                               T_A, G/T, surface, envelope

The analyses return one result type, vantorel.Result: a read-only mapping of
named figures (r["gain_dBi"], r.gain_dBi, dict(r)) whose names carry their
units (_dBi, _dB, _deg, ...).

Shapes, one rule for every function: a design gives one value per figure, a
design table (vantorel.design(...), the whole table) an array over its rows;
a sequence or array of frequencies (or the return loss's swept feed) adds an
axis after the rows.  Pattern samples add a last axis of angles.

Units: lengths in "in", "cm", "ft", "m" or "wavelengths" (each length
divided by the wavelength at the frequency analysed), frequency in GHz,
angles in degrees, levels in dB.

Example (the console's typical run):

    import vantorel
    t = vantorel.design("none", 1, "cassegrain", "DM", [10, 11, 12], LM=1, LS=3, TE=20)
    t["FM"]                                   # array([5.0735..., 4.9527..., 4.8563...])
    vantorel.efficiency(t, edge_taper=10).aperture     # one value per row

Bad arguments raise ValueError naming the argument; what the console
accepts with a warning arrives as a VantorelWarning (warnings.warn).
Designs, design tables and results pickle.
"""
from __future__ import annotations

import warnings as _warnings
from collections.abc import Callable
from typing import Any

import numpy as _np

from . import _vantorel
from ._result import Result
from ._vantorel import Design, DesignTable, Feed, VantorelWarning, design, steps  # noqa: F401
from ._vantorel import __commit__, __version__  # noqa: F401

__all__ = ["Design", "DesignTable", "Feed", "Result", "VantorelWarning", "budget", "design", "efficiency",
           "pattern", "profile", "return_loss", "steps",
           "optimise", "optimum_subreflector"]


# The return loss's figures keep the console's short names; their units.
_RETURN_LOSS_UNITS = {"po": "dB", "go": "dB", "gain": "dB", "feed_gain": "dB", "size": "wavelengths",
                      "beamwidth": "deg", "edge_taper": "dB"}


def _designs(design: Any) -> tuple[list[Any], bool]:
    """The designs of a `design` argument and whether it was a whole table."""
    if isinstance(design, DesignTable):
        if len(design) == 0:
            raise ValueError("design: the design table has no rows")
        return design.rows(), True
    return [design], False


def _each(designs: list[Any], table: bool, call: Callable[[Any], Any]) -> list[Any]:
    """call(d) for every design.  A table's rows without a real root give
    NaN without a warning of their own: design() warned when it made them."""
    out = []
    for d in designs:
        if table and not d.real:
            with _warnings.catch_warnings():
                _warnings.simplefilter("ignore", VantorelWarning)
                out.append(call(d))
        else:
            out.append(call(d))
    return out


def _analysed(design: Any, frequency: Any, diffraction: Any) -> tuple[list[Any], bool, bool]:
    """The designs of a pattern or budget call, whether a table gave them
    and whether the frequency is swept; ValueError naming `diffraction` or
    `frequency` where they are not what the call takes."""
    if not isinstance(diffraction, (bool, _np.bool_)):
        raise ValueError(f"diffraction: expected True or False, found {diffraction!r}")
    designs, table = _designs(design)
    swept = not _np.isscalar(frequency) and _np.ndim(frequency) > 0
    if swept and _np.size(frequency) == 0:
        raise ValueError("frequency: expected at least one frequency in GHz, found an empty sequence")
    return designs, table, swept


def _stacked(cells: list[Any]) -> Any:
    """One figure's values, nested rows x sweep, as one array: floats as
    float64, texts as str, sample arrays along a last axis padded with NaN
    past each one's end."""
    flat = [c for row in cells for c in row]
    if flat and isinstance(flat[0], _np.ndarray):
        n = max(len(c) for c in flat)
        kind = complex if any(_np.iscomplexobj(c) for c in flat) else float
        out = _np.full((len(cells), len(cells[0]), n), _np.nan, dtype=kind)
        for i, row in enumerate(cells):
            for j, c in enumerate(row):
                out[i, j, :len(c)] = c
        return out
    if flat and isinstance(flat[0], str):
        return _np.array(cells, dtype=str)
    return _np.array(cells, dtype=float)


def _shaped(value: Any, table: bool, swept: bool) -> Any:
    """Drops the rows axis of a single design and the sweep axis of a
    single value; what is left of no axis is a Python float or str."""
    if not swept:
        value = value[:, 0]
    if not table:
        value = value[0]
    if isinstance(value, _np.ndarray) and value.ndim == 0:
        return value.item()
    if isinstance(value, (_np.floating, _np.str_)):
        return value.item()
    return value


def efficiency(design: Any, *, feed: Any = None, edge_taper: Any = None) -> Result:
    """The aperture efficiency of a design fed by a Gaussian feed, as
    vantorel-report computes it for a geometry row (double precision, from
    the design's single-precision values).

    design      a vantorel.Design (t.row(i)) or a whole vantorel.DesignTable
    feed        (BW, level): a Gaussian horn of full beamwidth BW degrees,
                level dB down at half of it (the report's --feed); or a
                vantorel.Feed: a corrugated horn or a pattern (the report's
                --corrugated-horn and --feed-pattern), placed with its phase
                centre at the design's feed point
    edge_taper  dB: the feed pattern is that many dB down at the design's
                feed angle TE (the report's --edge-taper); give one of the two

    Returns a vantorel.Result:
        spillover, taper, blockage, aperture
                            fractions from 0 to 1, aperture their product
        first_sidelobe_dB   the first sidelobe relative to the peak, dB, in the
                            limit of a large aperture (NaN without a null)
        q                   the exponent of the feed pattern
                            ((1 + cos t)/2)^2 exp(-q (1 - cos t)) (NaN for a
                            horn or pattern)
        phase, polarisation the phase and polarisation efficiency (1 for the
                            Gaussian; included in aperture)
    and with a horn or pattern
        cross_polar_peak_dB the 45-degree cross-polar peak relative to the
                            gain on the axis, in the limit of a large
                            aperture (-inf for a balanced feed)
        phase_centre_wavelengths
                            the feed's phase centre over the cone of TE
                            (positive towards the subreflector)
    Each a float for a design, an array over the rows for a table; NaN for a
    row that is no antenna (its valid False).  The efficiency does not depend
    on the unit or the frequency.
    """
    return Result(_vantorel.efficiency(design, feed=feed, edge_taper=edge_taper))


def pattern(design: Any, unit: str, frequency: Any, *, feed: Any = None, edge_taper: Any = None,
            diffraction: bool = False, threads: int | None = None) -> Result:
    """The radiation of a design fed by a Gaussian feed, by the aperture-field
    method (the model of vantorel-report's pattern columns: the equivalent
    paraboloid, spillover, illumination taper, central blockage by the
    subreflector and the Huygens obliquity factor; no diffraction at the
    subreflector's rim unless asked, no struts, no surface errors).

    design      a vantorel.Design (t.row(i)) or a whole vantorel.DesignTable
    unit        the unit of the design's lengths: "in", "cm", "ft", "m" or
                "wavelengths" (each length divided by the wavelength at each
                frequency analysed: the same antenna in wavelengths at every
                frequency)
    frequency   GHz, above 0: a number, or a sequence or array of numbers
    feed        (BW, level): a Gaussian horn, full beamwidth BW degrees,
                level dB down at half of it; or a vantorel.Feed (a corrugated
                horn or a pattern, placed at its phase centre)
    edge_taper  dB: the feed pattern is that many dB down at the feed angle
                TE; give one of feed and edge_taper
    diffraction True: also the antenna with its subreflector by physical
                optics (vantorel-report's "PO subreflector" columns)
    threads     the workers of the physical optics: None for the programs'
                count, else a whole number from 1 to 64; every count gives
                the same numbers bit for bit

    Returns a vantorel.Result:
        gain_dBi            the gain on the axis, dBi
        hpbw_deg            the full half-power beamwidth, degrees
        first_null_deg      the first null off the axis, degrees
        first_sidelobe_dB   the first sidelobe relative to the peak, dB
        first_sidelobe_deg  its angle off the axis, degrees
        angle_deg, gain     the pattern: angles from 0 in equal steps of at
                            most a twentieth of the beamwidth, out to at least
                            the fifth null or 90 degrees, and the gain there,
                            dBi
        DM_wavelengths      the main reflector's diameter in wavelengths
        q                   the feed pattern's exponent (one per design)
        frequency           the frequencies, GHz, as given
        phase, polarisation the feed's phase and polarisation efficiency
        cross_polar_45_dBi  the 45-degree cross-polar pattern at angle_deg,
                            dBi (-inf for a balanced feed)
        cut_co_0, cut_cross_0, cut_co_45, cut_cross_45, cut_co_90, cut_cross_90
                            the pattern's cuts in the planes phi = 0, 45 and
                            90 degrees as the report's cut file holds them:
                            complex co- and cross-polar fields (Ludwig 3)
                            at angle_deg, |co|^2 + |cross|^2 the gain as a
                            power ratio, phase about the aperture's centre
    with a horn or pattern also cross_polar_peak_dB (relative to gain_dBi)
    and phase_centre_wavelengths; with diffraction=True also
        gain_po_dBi         the gain on the axis with the subreflector by
                            physical optics, dBi
        subreflector_spillover_po, main_spillover_po
                            the feed's power that misses the subreflector,
                            and that the subreflector sends past the main
                            reflector (fractions)
        gain_e_po, gain_h_po, cross_polar_45_po
                            the pattern at angle_deg, dBi (-inf where the
                            field is zero)
        po_cut_co_0, po_cut_cross_0, ... po_cut_cross_90
                            the same cuts with the subreflector by physical
                            optics
        po_status           "computed", "below 5 wavelengths", "above 400
                            wavelengths" or "above the pair cap"; when not
                            computed the figures above are NaN and a
                            VantorelWarning says why

    Shapes: each figure is a float for one design at one frequency; a table
    adds a first axis over its rows, a sequence of frequencies an axis over
    them; the pattern samples (angle_deg, gain, gain_e_po, ...) add a last
    axis, padded with NaN past the last angle of each frequency (the angles
    depend on the beamwidth).  NaN where a feature does not exist below 90
    degrees; every figure NaN for a design that is no antenna.  A
    VantorelWarning says when the main reflector is more than 1e6
    wavelengths across or the subreflector less than 5, where the model is
    not to be trusted.  The computation runs without the GIL.
    """
    designs, table, swept = _analysed(design, frequency, diffraction)

    def one(d: Any) -> list[dict[str, Any]]:
        r = _vantorel.pattern(d, unit, frequency, feed=feed, edge_taper=edge_taper, diffraction=diffraction,
                              threads=threads)
        return r if isinstance(r, list) else [r]

    cells = _each(designs, table, one)
    figures: dict[str, Any] = {}
    for name in cells[0][0]:
        if name == "frequency":
            given = [r["frequency"] for r in cells[0]]
            figures[name] = _np.array(given, dtype=float) if swept else float(given[0])
        elif name == "q":
            q = _np.array([row[0]["q"] for row in cells], dtype=float)
            figures[name] = q if table else float(q[0])
        else:
            figures[name] = _shaped(_stacked([[r[name] for r in row] for row in cells]), table, swept)
    return Result(figures)


def return_loss(design: Any, unit: str, frequency: Any, *, feed: Any = None, edge_taper: Any = None) -> Result:
    """The return-loss analysis of a design, as the console's analysis prints
    it after " Feed reflection coefficient? ": the power the subreflector
    reflects back into the Gaussian-beam feed by physical optics (PO) and by
    the geometrical-optics estimate (GO), and the feed's gain at the
    subreflector vertex.

    design      a vantorel.Design (t.row(i)) or a whole vantorel.DesignTable
    unit        the unit of the design's lengths: "in", "cm", "ft", "m" or
                "wavelengths" (each length divided by the wavelength at each
                frequency analysed)
    frequency   GHz, above 0: a number, or a sequence or array (the
                console's frequency sweep)
    feed        (BW, level): the feed's full beamwidth in degrees and the
                level in dB at half of it (the console's feed choice 1); BW
                may be a sequence or array at one frequency (the beamwidth
                sweep)
    edge_taper  dB at the design's feed angle: the feed's beamwidth is twice
                the feed half subtended angle (feed choice 2); a sequence or
                array at one frequency is the edge-taper sweep

    At most one of frequency, BW and edge_taper is a sequence.  Returns a
    vantorel.Result:
        po          PO return loss, dB: NaN where the subreflector is more
                    than 400 wavelengths across (the console prints 0.00)
        go          GO return loss, dB
        gain        feed gain at the subreflector vertex, dB
        feed_gain   the feed's analytic gain, dB (the console's "Gain dB:")
        size        the subreflector's diameter in wavelengths
    and the swept value, as given, under its name: frequency (GHz),
    beamwidth (degrees) or edge_taper (dB).  Shapes as for pattern: a float
    for one design and one value, a table's rows first, the sweep after.
    The numbers are the single-precision numbers of the console's rows bit
    for bit before rounding; NaN for a design that is no antenna.  Nothing
    is written to the working directory; the GIL is released while the rows
    are computed.
    """
    designs, table = _designs(design)
    cells = _each(designs, table,
                  lambda d: _vantorel.return_loss(d, unit, frequency, feed=feed, edge_taper=edge_taper))
    figures: dict[str, Any] = {}
    for name, first in cells[0].items():
        if name in ("frequency", "beamwidth", "edge_taper"):
            figures[name] = first
        elif table:
            figures[name] = _np.array([c[name] for c in cells], dtype=float)
        else:
            figures[name] = first
    return Result._of(figures, _RETURN_LOSS_UNITS)


def profile(design: Any) -> Result:
    """The cross-section of a design, as vantorel-report's profile CSV
    (table-NN-profile.csv) gives it: the main reflector and the
    subreflector as z against rho, in the design's own length unit, with the
    origin at the main vertex and z along the axis towards the main focus.
    Each surface runs from the axis to its rim, the rim included, in 201
    points equally spaced in rho.

    design      a vantorel.Design (t.row(i)) or a whole vantorel.DesignTable

    Returns a vantorel.Result of arrays: main_rho, main_z, subreflector_rho,
    subreflector_z (201 points; a table adds a first axis over its rows).
    NaN for a design that is no antenna.
    """
    designs, table = _designs(design)
    cells = _each(designs, table, _vantorel.profile)
    return Result({name: _np.stack([c[name] for c in cells]) if table else cells[0][name] for name in cells[0]})


_BUDGET_NONE = ("surface_loss_dB", "envelope_margin_dB", "envelope_worst_angle_deg", "envelope_theta_min_deg")


def budget(design: Any, unit: str, frequency: Any, *, feed: Any = None, edge_taper: Any = None,
           elevation: Any = 90, receiver_temperature: float = 0, zenith_opacity: float = 0.01,
           ground_temperature: float = 290, surface_rms: Any = None, diffraction: bool = True,
           threads: int | None = None) -> Result:
    """What decides a receive antenna beyond its gain, as vantorel-report's
    budget columns give it: the antenna noise temperature and G/T, the
    surface loss and the tolerance for 0.1 dB, the sidelobe envelope margin.

    design, unit, frequency, feed, edge_taper, threads
                as for pattern()
    diffraction True (the default): the PO subreflector's gain and
                spillovers where its physical optics runs, else the aperture
                method's (its subreflector spillover, no main spillover)
    elevation   the elevation of the antenna's axis, degrees from -90 to 90:
                a number, or a sequence or array (T_A and G/T then arrays)
    receiver_temperature
                kelvin added to T_A in G/T (0: the antenna's own G/T)
    zenith_opacity, ground_temperature
                the atmosphere's zenith opacity (nepers) and the ground's
                brightness (kelvin)
    surface_rms the effective rms surface error in the design's unit: a
                number (the main reflector) or (main, sub); its Ruze loss is
                taken off G/T, the gains stay ideal

    Returns a vantorel.Result:
        antenna_temperature_K   T_A, kelvin (an array over the elevations)
        g_over_t_dBK            G/T, dB/K (likewise)
        surface_loss_dB         the Ruze loss; None without surface_rms
        surface_rms_for_0_1_dB  the combined rms that costs 0.1 dB, in the
                                design's unit
        envelope_margin_dB      the smallest margin of the gain under
                                29 - 25 log10(theta) dBi from theta_min to
                                20 degrees (negative: exceeded); None below
                                50 wavelengths and above 1000
        envelope_worst_angle_deg, envelope_theta_min_deg
                                where it occurs, and max(1, 100 lambda/DM)
        gain_dBi, subreflector_spillover, main_spillover
                                what the budget took
        DM_wavelengths, frequency
    For one design at one frequency the figures as they are (None where
    not computed); a table or a sequence of frequencies adds axes as for
    pattern(), None becoming NaN.  The computation runs without the GIL.
    """
    designs, table, swept = _analysed(design, frequency, diffraction)
    units = {"surface_rms_for_0_1_dB": unit, "subreflector_spillover": "", "main_spillover": ""}

    def one(d: Any) -> list[dict[str, Any]]:
        r = _vantorel.budget(d, unit, frequency, feed=feed, edge_taper=edge_taper, elevation=elevation,
                             receiver_temperature=receiver_temperature, zenith_opacity=zenith_opacity,
                             ground_temperature=ground_temperature, surface_rms=surface_rms,
                             diffraction=diffraction, threads=threads)
        return r if isinstance(r, list) else [r]

    cells = _each(designs, table, one)
    if not table and not swept:
        return Result._of(cells[0][0], units)
    figures: dict[str, Any] = {}
    for name in cells[0][0]:
        if name == "frequency":
            given = [r["frequency"] for r in cells[0]]
            figures[name] = _np.array(given, dtype=float) if swept else float(given[0])
        else:
            values = [[_np.nan if r[name] is None else r[name] for r in row] for row in cells]
            figures[name] = _shaped(_stacked(values), table, swept)
    return Result._of(figures, units)


from ._optimum import optimise as optimise, optimum_subreflector as optimum_subreflector  # noqa: E402
