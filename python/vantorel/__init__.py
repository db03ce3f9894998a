"""Design and analysis of axially symmetric dual-reflector antennas.

The numbers of the vantorel console and of vantorel-report, reachable from
Python by name and as numpy arrays.  The compiled part is vantorel._vantorel;
everything public is re-exported here.
"""
from ._vantorel import *  # noqa: F401,F403
from ._vantorel import __doc__ as _compiled_doc
from ._vantorel import __version__, __commit__  # noqa: F401

__doc__ = _compiled_doc
