// vantorel.profile: the cross-section of a design, the points of the
// report's profile CSV.
#include <limits>

#include "arguments.h"
#include "bindings.h"
#include "report/profile.h"

namespace {

const char* const PROFILE_DOC = R"(profile(design)
--

The cross-section of one design (a dict of arrays).  vantorel.profile is
the public function: see its help.)";

}  // namespace

void bind_profile(py::module_& m) {
    m.def(
        "profile",
        [](py::handle design) -> py::dict {
            const TableRow& row = design_argument(design);
            const DesignSet& s = row.d();
            // The report's design of a row, from the row's own values.
            Design d;
            d.DM = s.DM, d.FM = s.FM, d.LM = s.LM, d.DS = s.DS, d.LS = s.LS, d.TE = s.TE, d.A = s.A, d.FS = s.FS;
            d.TL = s.TL, d.DF = s.DF, d.LP = s.LP;
            // Only a T of exactly -1 stays -1; any other value, 0 and NaN included, becomes 1.
            d.T = s.T == -1.0f ? -1 : 1;
            SurfaceProfile main, sub;
            // A row that is not valid, or a design that drawable rejects, still returns the four
            // keys: each is PROFILE_POINTS NaNs, so callers get the same shape either way.
            if (row.valid() && drawable(d)) {
                main = main_profile(d);
                sub = subreflector_profile(d);
            } else {
                const std::vector<double> none(PROFILE_POINTS, std::numeric_limits<double>::quiet_NaN());
                main = sub = {none, none};
            }
            py::dict out;
            out["main_rho"] = array_of(main.rho);
            out["main_z"] = array_of(main.z);
            out["subreflector_rho"] = array_of(sub.rho);
            out["subreflector_z"] = array_of(sub.z);
            return out;
        },
        py::arg("design"), PROFILE_DOC);
}
