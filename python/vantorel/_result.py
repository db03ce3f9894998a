"""The one result type of the module's analyses: a read-only mapping of
named figures with attribute access and a readable repr."""
from __future__ import annotations

import math
from collections.abc import Iterator, Mapping
from typing import Any

import numpy as np

# The unit a figure carries, read from the end of its name (the longest
# matching suffix wins), and the units of the names that carry none.
_SUFFIX_UNITS = (
    ("_wavelengths", "wavelengths"),
    ("_dBi", "dBi"),
    ("_dBK", "dB/K"),
    ("_deg", "deg"),
    ("_GHz", "GHz"),
    ("_dB", "dB"),
    ("_K", "K"),
    ("_m", "m"),
)
_NAMED_UNITS = {
    "frequency": "GHz",
    "gain": "dBi",
}


def unit_of(name: str, units: Mapping[str, str] | None = None) -> str:
    """The unit of a figure from its name ("" for a pure number)."""
    if units is not None and name in units:
        return units[name]
    for suffix, unit in _SUFFIX_UNITS:
        if name.endswith(suffix):
            return unit
    return _NAMED_UNITS.get(name, "")


def _number(v: Any) -> str:
    if isinstance(v, (bool, np.bool_)):
        return str(bool(v))
    if isinstance(v, (int, np.integer)):
        return str(int(v))
    x = float(v)
    if math.isnan(x) or math.isinf(x):
        return repr(x)
    # The digits the value carries: a single-precision number (the console's
    # figures) as the shortest text that reads back to the same float32, a
    # double as Python's shortest text for it.
    single = np.float32(x)
    text = str(single) if float(single) == x else repr(x)
    return text[:-2] if text.endswith(".0") else text


def _shown(value: Any, unit: str) -> str:
    def with_unit(text: str) -> str:
        return f"{text} {unit}" if unit else text

    if isinstance(value, np.ndarray):
        if value.dtype.kind in "fiu" and value.size:
            finite = value[np.isfinite(value)] if value.dtype.kind == "f" else value
            if not finite.size:
                return f"array{value.shape}, no finite value"
            low, high = (f"{float(x):.6g}" for x in (finite.min(), finite.max()))
            return f"array{value.shape}, " + with_unit(f"{low} to {high}")
        return f"array{value.shape} of {value.dtype}"
    if isinstance(value, Result):
        return "Result(" + ", ".join(value.keys()) + ")"
    if isinstance(value, (float, int, np.floating, np.integer)) and not isinstance(value, (bool, np.bool_)):
        return with_unit(_number(value))
    text = repr(value)
    return text if len(text) <= 60 else text[:57] + "..."


class Result(Mapping[str, Any]):
    """The figures of an analysis by name.

    A read-only mapping: ``r["gain_dBi"]``, ``dict(r)``, ``list(r)``,
    ``len(r)`` and ``"gain_dBi" in r`` work as for a dict, and every figure
    is also an attribute, ``r.gain_dBi``.  A figure's unit is the end of its
    name: _dBi, _dB, _deg (degrees), _K (kelvin), _dBK (dB/K), _wavelengths,
    _GHz, _m; frequency is GHz; r.unit(name) gives it (the return loss's
    po, go, gain and feed_gain are dB, its size wavelengths).  See each
    function's help for its figures.  The repr shows every number with its
    unit and summarises each array by its shape and range.

    Results pickle (with the module's version) and come back equal figure
    for figure, bit for bit.
    """

    __slots__ = ("_figures", "_units")
    _figures: dict[str, Any]
    _units: dict[str, str]

    def __init__(self, figures: Mapping[str, Any] | None = None, /, **more: Any) -> None:
        data = dict(figures) if figures is not None else {}
        data.update(more)
        object.__setattr__(self, "_figures", data)
        object.__setattr__(self, "_units", {})

    @classmethod
    def _of(cls, figures: Mapping[str, Any], units: Mapping[str, str]) -> Result:
        """A result whose figures named in `units` carry those units (names
        that do not end in their unit)."""
        r = cls(figures)
        object.__setattr__(r, "_units", dict(units))
        return r

    def unit(self, name: str) -> str:
        """The unit of a figure: "dBi", "dB", "deg", "K", "dB/K", "GHz",
        "wavelengths", "m"..., or "" for a fraction or a pure number."""
        if name not in self._figures:
            raise KeyError(name)
        return unit_of(name, self._units)

    def __getitem__(self, name: str) -> Any:
        return self._figures[name]

    def __iter__(self) -> Iterator[str]:
        return iter(self._figures)

    def __len__(self) -> int:
        return len(self._figures)

    def __getattr__(self, name: str) -> Any:
        try:
            return object.__getattribute__(self, "_figures")[name]
        except KeyError:
            raise AttributeError(f"this vantorel.Result has no figure {name!r}; it has "
                                 + ", ".join(object.__getattribute__(self, "_figures"))) from None

    def __setattr__(self, name: str, value: Any) -> None:
        raise AttributeError("a vantorel.Result is read-only")

    def __delattr__(self, name: str) -> None:
        raise AttributeError("a vantorel.Result is read-only")

    def __dir__(self) -> list[str]:
        return sorted(set(super().__dir__()) | set(self._figures))

    def __eq__(self, other: object) -> bool:
        """Equal names and, figure by figure, equal values (arrays element by
        element, NaN equal to NaN)."""
        if not isinstance(other, Mapping) or set(self) != set(other):
            return False
        for name, mine in self._figures.items():
            theirs = other[name]
            if isinstance(mine, np.ndarray) or isinstance(theirs, np.ndarray):
                a, b = np.asarray(mine), np.asarray(theirs)
                if a.shape != b.shape or a.dtype.kind != b.dtype.kind:
                    return False
                if not np.array_equal(a, b, equal_nan=a.dtype.kind in "fc"):
                    return False
            elif isinstance(mine, float) and isinstance(theirs, float) and math.isnan(mine):
                if not math.isnan(theirs):
                    return False
            elif mine != theirs:
                return False
        return True

    __hash__ = None  # type: ignore[assignment]

    def __repr__(self) -> str:
        if not self._figures:
            return "vantorel.Result()"
        width = max(len(k) for k in self._figures)
        lines = [f"  {k:<{width}}  {_shown(v, unit_of(k, self._units))}" for k, v in self._figures.items()]
        return "vantorel.Result(\n" + "\n".join(lines) + "\n)"

    def __reduce__(self) -> tuple[Any, ...]:
        from . import __version__
        return (_restore, (__version__, dict(self._figures), dict(self._units)))


def _restore(version: str, figures: dict[str, Any], units: dict[str, str] | None = None) -> Result:
    """A pickled result: its figures (plain values and arrays) and units;
    `version` is the module's version that pickled it."""
    return Result._of(figures, units or {})
