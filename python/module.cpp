// The Python module `vantorel`: the design tables, the return-loss analysis,
// the aperture efficiency and the radiation pattern of vantorel's
// dual-reflector antennas, by name and as numpy arrays.
#include <pybind11/pybind11.h>

#include "bindings.h"
#include "feed_py.h"

namespace {

const char* const MODULE_DOC = R"(Design and analysis of axially symmetric dual-reflector antennas.

The numbers of the vantorel console and of vantorel-report, reachable from
Python by name and as numpy arrays:

    design(condition, case, type, vary, values, **given)   the design table
    efficiency(design, edge_taper=dB | feed=(BW, level))   the report's efficiency
    pattern(design, unit, frequency, edge_taper=dB | feed=(BW, level))
                                                           gain, beamwidth, sidelobe, pattern

Example (the console's typical run):

    import vantorel
    t = vantorel.design("none", 1, "cassegrain", "DM", [10, 11, 12], LM=1, LS=3, TE=20)
    t["FM"]          # array([5.0735..., 4.9527..., 4.8563...])
    vantorel.efficiency(t.row(0), edge_taper=10)["aperture"]

Bad arguments raise ValueError naming the argument; what the console accepts
with a warning arrives as a VantorelWarning (warnings.warn).)";

}  // namespace

PYBIND11_MODULE(vantorel, m) {
    m.doc() = MODULE_DOC;
    // Each docstring starts with its own signature, in Python's terms.
    py::options options;
    options.disable_function_signatures();
    m.attr("VantorelWarning") = py::reinterpret_steal<py::object>(
        PyErr_NewExceptionWithDoc("vantorel.VantorelWarning",
                                  "Input the console accepts with a warning: it makes no antenna, or a result "
                                  "is not what it seems.",
                                  PyExc_UserWarning, nullptr));
    bind_design(m);
    bind_feed(m);
    bind_efficiency(m);
    bind_pattern(m);
    bind_return_loss(m);
}
