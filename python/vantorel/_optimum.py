"""The design that maximises a figure: the optimum subreflector of a main
reflector, and the general search over one or two design variables.

The search is plain and deterministic.  One variable: 15 points spaced
evenly in log x (evenly in x where the bounds are not both positive), then
scipy's bounded Brent search (minimize_scalar, method "bounded") between the
best point's two neighbours, to 1e-6 of the span.  Two variables: a 5 x 5
grid the same way, then Nelder-Mead within the bounds from the best grid
point.  The optimum is the best of every evaluation, so the answer is never
worse than the grid's best.  Each evaluation is one call of the analysis;
nothing is cached, so the curve holds every call in order.
"""
from __future__ import annotations

import importlib
import math
import numbers
import warnings
from collections.abc import Callable
from typing import Any

import numpy as np

from ._result import Result

_package: Any = importlib.import_module(__package__ or "vantorel")

GRID_POINTS = 15          # points of the first pass over one variable
GRID_POINTS_2D = 5        # per variable over two
RELATIVE_XTOL = 1e-6      # the search's tolerance, as a fraction of the span
ON_BOUND = 1e-3           # an optimum this close to a bound (fraction of the span) lies on it
BY = ("gain_po", "gain", "g_over_t")
VALUE_UNITS = {"gain_po": "dBi", "gain": "dBi", "g_over_t": "dB/K"}
BUDGET_ARGUMENTS = ("elevation", "receiver_temperature", "zenith_opacity", "ground_temperature", "surface_rms")


def _warning() -> type[Warning]:
    category: type[Warning] = _package.VantorelWarning
    return category


def _finite_number(value: Any) -> bool:
    return (isinstance(value, (numbers.Real, np.floating, np.integer)) and not isinstance(value, (bool, np.bool_))
            and math.isfinite(float(value)))


def _interval(bounds: Any, name: str = "bounds") -> tuple[float, float]:
    """(low, high) from a pair of finite numbers, low below high."""
    try:
        low, high = bounds
    except (TypeError, ValueError):
        raise ValueError(f"{name}: expected (low, high), two numbers, found {bounds!r}") from None
    if not (_finite_number(low) and _finite_number(high) and float(low) < float(high)):
        raise ValueError(f"{name}: expected (low, high), two finite numbers with low below high, found {bounds!r}")
    return float(low), float(high)


def _one_frequency(frequency: Any) -> float:
    if not (_finite_number(frequency) and float(frequency) > 0):
        raise ValueError(f"frequency: one frequency in GHz, above 0, found {frequency!r}")
    return float(frequency)


def _grid(low: float, high: float, n: int) -> np.ndarray:
    """n points from low to high, evenly in log x when both are positive,
    the ends exact."""
    points = np.geomspace(low, high, n) if low > 0 else np.linspace(low, high, n)
    points[0], points[-1] = low, high
    return points


def _on_bound(x: float, low: float, high: float) -> str | None:
    span = high - low
    if x - low <= ON_BOUND * span:
        return "lower"
    if high - x <= ON_BOUND * span:
        return "upper"
    return None


def _score(value: float) -> float:
    """What the minimisers minimise: minus the figure, a large finite
    number where the figure is NaN (no antenna there)."""
    return -value if math.isfinite(value) else 1e300


class _Evaluations:
    """Every evaluation of the figure, in order."""

    def __init__(self, figure: Callable[[Any], float]) -> None:
        self.figure = figure
        self.x: list[Any] = []
        self.value: list[float] = []

    def __call__(self, x: Any) -> float:
        with warnings.catch_warnings():
            # The search passes designs the engineer never asked for: their
            # warnings (a subreflector too small for the model, no antenna)
            # are not the caller's.  The optimum is analysed again without this.
            warnings.simplefilter("ignore", _warning())
            value = float(self.figure(x))
        self.x.append(x)
        self.value.append(value)
        return value

    def best(self) -> int:
        values = np.array(self.value)
        finite = np.isfinite(values)
        if not finite.any():
            return -1
        return int(np.flatnonzero(finite)[np.argmax(values[finite])])


def _search_1d(evaluate: _Evaluations, low: float, high: float, known: dict[float, float] | None = None) -> None:
    """The grid, then the bounded Brent search between the best point's
    neighbours.  `known` are the values at grid points already evaluated."""
    from scipy.optimize import minimize_scalar

    grid = _grid(low, high, GRID_POINTS)
    values = dict(known or {})
    for x in grid:
        if float(x) not in values:
            values[float(x)] = evaluate(float(x))
    scores = [_score(values[float(x)]) for x in grid]
    k = int(np.argmin(scores))
    if scores[k] >= 1e300:
        return
    a, b = grid[max(k - 1, 0)], grid[min(k + 1, GRID_POINTS - 1)]
    minimize_scalar(lambda x: _score(evaluate(float(x))), bounds=(a, b), method="bounded",
                    options={"xatol": RELATIVE_XTOL * (high - low)})


def _search_2d(evaluate: _Evaluations, intervals: list[tuple[float, float]]) -> None:
    """The 5 x 5 grid, then Nelder-Mead within the bounds from its best point,
    the first simplex half a grid step across toward the inside."""
    from scipy.optimize import minimize

    axes = [_grid(lo, hi, GRID_POINTS_2D) for lo, hi in intervals]
    best, best_score = None, math.inf
    for u in axes[0]:
        for v in axes[1]:
            s = _score(evaluate((float(u), float(v))))
            if s < best_score:
                best, best_score = (float(u), float(v)), s
    if best is None or best_score >= 1e300:
        return
    start = np.array(best)
    simplex = [start.copy()]
    for i, axis in enumerate(axes):
        j = int(np.flatnonzero(axis == start[i])[0])
        other = axis[j + 1] if j + 1 < len(axis) else axis[j - 1]
        corner = start.copy()
        corner[i] += (other - start[i]) / 2
        simplex.append(corner)
    spans = [hi - lo for lo, hi in intervals]
    minimize(lambda p: _score(evaluate((float(p[0]), float(p[1])))), start, method="Nelder-Mead",
             bounds=intervals,
             options={"initial_simplex": np.array(simplex), "xatol": RELATIVE_XTOL * min(spans),
                      "fatol": 1e-9, "maxfev": 200})


def _bound_warning(what: str, x: float, side: str, low: float, high: float, unit: str) -> None:
    warnings.warn(f"{what} = {x:.7g} {unit} lies on the {side} bound of bounds ({low:.7g} to {high:.7g} {unit}): "
                  f"the best design may lie beyond it", _warning(), stacklevel=3)


def _g_over_t(row: Any, unit: Any, frequency: float, feed: Any, edge_taper: Any, threads: Any,
              budget: dict[str, Any]) -> Any:
    """The figures of the antenna's receiving budget, G/T among them
    (g_over_t_dBK)."""
    analysis = getattr(_package, "budget", None)
    if analysis is None:
        raise ValueError('by: "g_over_t" needs vantorel.budget, which this build of the module lacks; '
                         'use "gain_po" or "gain"')
    return analysis(row, unit, frequency, feed=feed, edge_taper=edge_taper, threads=threads, **budget)


def _case6(design: Any, DS: float) -> Any:
    """The no-condition case-6 design of the design's type with its DM, FM
    and feed angle TE and this subreflector diameter."""
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", _warning())
        table = _package.design("none", 6, design.type, "DS", [DS], DM=design.DM, FM=design.FM, TE=design.TE)
    return table.row(0)


def optimum_subreflector(design: Any, unit: Any, frequency: Any, *, feed: Any = None, edge_taper: Any = None,
                         by: str = "gain_po", bounds: Any = None, threads: Any = None,
                         **budget: Any) -> Result:
    """The subreflector diameter DS that maximises a figure of the antenna, the
    main reflector (DM, FM) and the feed angle TE of `design` held: the
    designs of no-condition case 6 of the design's type, LM and LS following
    DS.  The feed is the same at every DS (its taper at TE does not change).

    design      a vantorel.Design (t.row(i)), of any case and condition
    unit        the unit of the design's lengths and of the bounds: "in",
                "cm", "ft", "m" or "wavelengths" (as pattern() takes it)
    frequency   GHz, one number above 0
    feed, edge_taper
                the feed, as pattern() takes it
    by          the figure maximised:
                "gain_po"  the gain with the subreflector's diffraction by
                           physical optics (pattern's gain_po_dBi, dBi): the
                           bounds must lie within the PO's size limits
                           (5 to 400 wavelengths across at the frequency)
                "gain"     the aperture-method gain (gain_dBi, dBi).  With the
                           feed fixed at the rim angle, this gain only falls
                           as DS grows (the blockage grows, nothing else
                           changes), so its optimum is the lower bound.
                "g_over_t" G/T (g_over_t_dBK, dB/K) of vantorel.budget
    bounds      (DS_min, DS_max) in `unit`, 0 < DS_min < DS_max: required
    threads     the workers of each analysis, as pattern() takes it
    **budget    for by="g_over_t", budget()'s elevation,
                receiver_temperature, zenith_opacity, ground_temperature and
                surface_rms

    Search: 15 values of DS spaced evenly in log DS from DS_min to DS_max,
    then scipy.optimize.minimize_scalar (method "bounded") between the
    best value's two neighbours, to 1e-6 of the span; the optimum is the
    best of all evaluations.

    Returns a vantorel.Result:
        design    the optimum, a case-6 vantorel.Design
        DS        its subreflector diameter, in `unit`
        value     the figure there, exactly what pattern() (or budget())
                  gives at `design`
        figures   everything pattern() (or budget()) gives at `design`
        curve     a Result of arrays "DS" and "value": every evaluation of
                  the search, in order (NaN where there is no antenna)
        by        the figure's name
        on_bound  "lower" or "upper" when DS lies within 0.1 % of the span
                  from that bound (a VantorelWarning then says so), else None

    Raises ValueError naming the argument: `bounds` missing, not positive,
    holding no valid design, or (for "gain_po") outside the PO's size
    limits; `by` unknown; `frequency` not one positive number; a budget
    argument given with another figure.
    """
    if not isinstance(design, _package.Design):
        raise ValueError(f"design: expected a vantorel.Design (a row of vantorel.design(...)), found {design!r}")
    if by not in BY:
        raise ValueError(f"by: expected \"gain_po\", \"gain\" or \"g_over_t\", found {by!r}")
    for name in budget:
        if by != "g_over_t" or name not in BUDGET_ARGUMENTS:
            raise ValueError(f"{name}: not an argument of optimum_subreflector with by={by!r}; by=\"g_over_t\" "
                             f"takes {', '.join(BUDGET_ARGUMENTS)}")
    if "elevation" in budget and not _finite_number(budget["elevation"]):
        raise ValueError(f"elevation: one elevation in degrees for the optimum, found {budget['elevation']!r}")
    if bounds is None:
        raise ValueError("bounds: missing: give (DS_min, DS_max) in the design's unit")
    low, high = _interval(bounds)
    if low <= 0:
        raise ValueError(f"bounds: a subreflector diameter above 0, found {bounds!r}")
    f_GHz = _one_frequency(frequency)

    def analyse(row: Any) -> tuple[Any, float]:
        if by == "g_over_t":
            figures = _g_over_t(row, unit, f_GHz, feed, edge_taper, threads, budget)
            return figures, float(figures["g_over_t_dBK"])
        figures = _package.pattern(row, unit, f_GHz, feed=feed, edge_taper=edge_taper,
                                   diffraction=by == "gain_po", threads=threads)
        return figures, float(figures["gain_po_dBi" if by == "gain_po" else "gain_dBi"])

    status: dict[float, str] = {}
    designed: list[float] = []

    def figure(DS: float) -> float:
        row = _case6(design, DS)
        designed.append(row.DS)
        figures, value = analyse(row)
        if by == "gain_po":
            status[DS] = figures["po_status"]
        return value

    evaluate = _Evaluations(figure)
    if by == "gain_po":
        # The bounds first: a bound outside the PO's size limits costs no
        # PO and ends the search at once.
        known = {}
        for DS in (low, high):
            known[DS] = evaluate(DS)
            if status[DS] not in ("computed", "not an antenna"):
                raise ValueError(f"bounds: at DS = {DS:.7g} {unit} the subreflector is {status[DS]} at "
                                 f"{f_GHz:g} GHz, where the physical optics gives no gain; keep the bounds "
                                 f"within its size limits (5 to 400 wavelengths across)")
        _search_1d(evaluate, low, high, known)
    else:
        _search_1d(evaluate, low, high)
    k = evaluate.best()
    if k < 0:
        raise ValueError(f"bounds: no valid design of case 6 with DS from {low:.7g} to {high:.7g} {unit} "
                         f"(DM {design.DM:.7g}, FM {design.FM:.7g}, TE {design.TE:.7g} degrees)")
    best = _case6(design, evaluate.x[k])
    figures, value = analyse(best)
    side = _on_bound(best.DS, low, high)
    if side is not None:
        _bound_warning("DS", best.DS, side, low, high, str(unit))
    units = {"DS": str(unit), "value": VALUE_UNITS[by]}
    return Result._of(dict(design=best, DS=best.DS, value=value, figures=figures,
                           curve=Result._of(dict(DS=np.array(designed), value=np.array(evaluate.value)), units),
                           by=by, on_bound=side), units)


def optimise(objective: Callable[[Any], float], design_of: Callable[..., Any], bounds: Any, *, unit: Any,
             frequency: Any, feed: Any = None, edge_taper: Any = None, diffraction: bool = False,
             threads: Any = None) -> Result:
    """Maximises objective(pattern(design_of(x), unit, frequency, ...)) over x
    within `bounds`, for one variable or two.

    objective   a function of pattern()'s Result giving the figure to
                maximise, e.g. lambda r: r.gain_po_dBi (NaN: no antenna)
    design_of   a function of x (one number, or two for two variables)
                giving a vantorel.Design
    bounds      (low, high) for one variable, ((low1, high1), (low2, high2))
                for two
    unit, frequency (GHz, one number), feed, edge_taper, diffraction, threads
                as pattern() takes them

    Search: one variable as optimum_subreflector (15 points, evenly in log
    x when both bounds are positive, else evenly in x, then the bounded
    Brent search between the best point's neighbours to 1e-6 of the span);
    two variables a 5 x 5 grid, then Nelder-Mead within the bounds from its
    best point.  The optimum is the best of all evaluations.

    Returns a vantorel.Result: design, x (a float, or a tuple of two), value
    (objective at the optimum), figures (pattern's Result there), curve (a
    Result of arrays "x" and "value", every evaluation in order), by (the
    objective's name) and on_bound ("lower", "upper" or None; for two
    variables a pair of them, or None when neither is on a bound; a
    VantorelWarning when on a bound).

    Raises ValueError naming `bounds` for malformed bounds or when no x in
    them gives an antenna, and `frequency` for anything but one frequency.
    """
    if not callable(objective):
        raise ValueError(f"objective: expected a function of a pattern() result, found {objective!r}")
    if not callable(design_of):
        raise ValueError(f"design_of: expected a function of x giving a vantorel.Design, found {design_of!r}")
    two = (isinstance(bounds, (tuple, list)) and len(bounds) == 2
           and all(isinstance(b, (tuple, list, np.ndarray)) for b in bounds))
    intervals = [_interval(b) for b in bounds] if two else [_interval(bounds)]
    f_GHz = _one_frequency(frequency)

    def analyse(x: Any) -> tuple[Any, Any, float]:
        row = design_of(*x) if two else design_of(x)
        figures = _package.pattern(row, unit, f_GHz, feed=feed, edge_taper=edge_taper, diffraction=diffraction,
                                   threads=threads)
        return row, figures, float(objective(figures))

    evaluate = _Evaluations(lambda x: analyse(x)[2])
    if two:
        _search_2d(evaluate, intervals)
    else:
        _search_1d(evaluate, *intervals[0])
    k = evaluate.best()
    if k < 0:
        raise ValueError(f"bounds: no x within {bounds!r} gives an antenna with a finite objective")
    x = evaluate.x[k]
    row, figures, value = analyse(x)
    if two:
        sides = tuple(_on_bound(x[i], *intervals[i]) for i in range(2))
        on_bound: Any = sides if any(s is not None for s in sides) else None
        for i, side in enumerate(sides):
            if side is not None:
                _bound_warning(f"x[{i}]", x[i], side, *intervals[i], "")
    else:
        on_bound = _on_bound(x, *intervals[0])
        if on_bound is not None:
            _bound_warning("x", x, on_bound, *intervals[0], "")
    name = getattr(objective, "__name__", repr(objective))
    return Result(design=row, x=x, value=value, figures=figures,
                  curve=Result(x=np.array(evaluate.x), value=np.array(evaluate.value)), by=name,
                  on_bound=on_bound)
