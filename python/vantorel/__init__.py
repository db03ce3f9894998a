"""Design and analysis of axially symmetric dual-reflector antennas.

The numbers of the vantorel console and of vantorel-report, reachable from
Python by name and as numpy arrays.  The compiled part is vantorel._vantorel;
everything public is re-exported here, the analyses returning one result
type, vantorel.Result.
"""
from typing import Any

from . import _vantorel
from ._vantorel import *  # noqa: F401,F403
from ._vantorel import __doc__ as _compiled_doc
from ._vantorel import __version__, __commit__  # noqa: F401
from ._result import Result

__doc__ = _compiled_doc


def _result(figures: Any) -> Any:
    if isinstance(figures, list):
        return [Result(f) for f in figures]
    return Result(figures)


def pattern(design, unit, frequency, *, edge_taper=None, feed=None, diffraction=False, threads=None):  # type: ignore[no-untyped-def]
    return _result(_vantorel.pattern(design, unit, frequency, edge_taper=edge_taper, feed=feed,
                                     diffraction=diffraction, threads=threads))


def return_loss(design, unit, frequency, *, feed=None, edge_taper=None):  # type: ignore[no-untyped-def]
    return _result(_vantorel.return_loss(design, unit, frequency, feed=feed, edge_taper=edge_taper))


def efficiency(design, *, edge_taper=None, feed=None):  # type: ignore[no-untyped-def]
    return _result(_vantorel.efficiency(design, edge_taper=edge_taper, feed=feed))


pattern.__doc__ = _vantorel.pattern.__doc__
return_loss.__doc__ = _vantorel.return_loss.__doc__
efficiency.__doc__ = _vantorel.efficiency.__doc__

from ._optimum import optimise, optimum_subreflector  # noqa: E402
