// The Python module `vantorel`: the design tables, the return-loss analysis,
// the aperture efficiency and the radiation pattern of vantorel's
// dual-reflector antennas, by name and as numpy arrays.
#include <pybind11/pybind11.h>

#include "analysis/workers.h"
#include "bindings.h"
#include "feed_py.h"
#include "version.h"

namespace {

const char* const MODULE_DOC = R"(The compiled part of the vantorel package.

The package vantorel re-exports design, steps, Design, DesignTable and
VantorelWarning from here and wraps efficiency, pattern, return_loss and
profile (one design each here) into its functions of designs and whole
tables that return vantorel.Result: use those.)";

}  // namespace

PYBIND11_MODULE(_vantorel, m) {
    keep_working_memory();
    m.doc() = MODULE_DOC;
    m.attr("__version__") = VANTOREL_VERSION;
    m.attr("__commit__") = VANTOREL_COMMIT;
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
    bind_profile(m);
    bind_budget(m);
}
