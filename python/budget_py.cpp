// vantorel.budget: the antenna noise temperature, G/T, surface loss and
// sidelobe envelope margin of a design, as vantorel-report's budget columns.
#include <cmath>
#include <limits>

#include "analysis/fused_step.h"
#include "analysis/step.h"
#include "arguments.h"
#include "bindings.h"
#include "feed_py.h"
#include "constants.h"
#include "radiation/antenna_budget.h"

namespace {

const char* const BUDGET_DOC = R"(budget(design, unit, frequency, *, feed=None, edge_taper=None, elevation=90, receiver_temperature=0, zenith_opacity=0.01, ground_temperature=290, surface_rms=None, diffraction=True, threads=None)
--

The antenna noise temperature, G/T, surface loss and sidelobe envelope
margin of one design (a dict, or a list of dicts over a sequence of
frequencies).  vantorel.budget is the public function: see its help.)";

// None leaves the count to analysis_threads(); a bool is refused although Python treats it as an
// int, so threads=True is not one thread.
int threads_of(py::handle threads) {
    if (threads.is_none()) return analysis_threads();
    if (py::isinstance<py::bool_>(threads) || !py::isinstance<py::int_>(threads))
        bad_argument("threads", "expected None or a whole number from 1 to 64, found " + shown(threads));
    const long long n = threads.cast<long long>();
    if (n < 1 || n > 64) bad_argument("threads", "expected a whole number from 1 to 64, found " + shown(threads));
    return static_cast<int>(n);
}

double at_least_zero(py::handle value, const char* arg, const char* what) {
    const double v = number(value, arg);
    // The negated test also refuses NaN; zero is allowed, infinity is not.
    if (!(v >= 0) || !std::isfinite(v)) bad_argument(arg, std::string("expected ") + what + ", 0 or above, found " + shown(value));
    return v;
}

// A non-finite figure becomes None in the result dict rather than a float.
py::object maybe(double v) { return std::isfinite(v) ? py::object(py::float_(v)) : py::object(py::none()); }

}  // namespace

void bind_budget(py::module_& m) {
    m.def(
        "budget",
        [](py::handle design, py::handle unit, py::handle frequency, py::handle edge_taper, py::handle feed,
           py::handle elevation, py::handle receiver_temperature, py::handle zenith_opacity,
           py::handle ground_temperature, py::handle surface_rms, bool diffraction, py::handle threads) -> py::object {
            // A row that is not valid is still accepted here; the radiation and budget work below
            // is skipped for it.
            const TableRow& row = design_argument(design);
            const LengthUnit u = unit_argument(unit);
            bool scalar = false, elevation_scalar = false;
            // The frequency is read twice: as typed single-precision values for the electrical
            // size, and as doubles for the antenna and the reported frequency; both reads set
            // scalar the same way.
            const std::vector<float> typed = frequency_argument(frequency, scalar);
            const std::vector<double> freqs = numbers(frequency, "frequency", scalar);
            // A vantorel.Feed (Gaussian, horn or pattern) or (BW, level) or edge_taper, as pattern() takes them.
            const FeedArguments fa = feed_arguments(feed, edge_taper);
            const PyFeed* own = fa.own;
            const FeedChoice& f = fa.choice;
            const std::vector<double> elevations = numbers(elevation, "elevation", elevation_scalar);
            for (double e : elevations)
                if (!(e >= -90 && e <= 90))
                    bad_argument("elevation", "expected degrees from -90 to 90, found " + shown(py::float_(e)));
            // An empty elevation sequence is refused because elevations[0] is read below; the
            // negated range test above also refuses NaN.
            if (elevations.empty()) bad_argument("elevation", "expected at least one elevation");
            BudgetInputs in;
            in.receiver_K = at_least_zero(receiver_temperature, "receiver_temperature", "kelvin");
            in.sky.zenith_opacity = at_least_zero(zenith_opacity, "zenith_opacity", "nepers");
            in.sky.ground_K = at_least_zero(ground_temperature, "ground_temperature", "kelvin");
            if (!surface_rms.is_none()) {
                bool one = false;
                // One number is the main reflector's rms with the subreflector's 0; a pair such as
                // (0.5, 0.2) gives main 0.5 and sub 0.2, both in the design's unit; three values
                // are refused.
                const std::vector<double> rms = numbers(surface_rms, "surface_rms", one);
                if (rms.empty() || rms.size() > 2)
                    bad_argument("surface_rms", "expected a number or (main, sub), found " + shown(surface_rms));
                for (double r : rms)
                    if (!(r >= 0) || !std::isfinite(r))
                        bad_argument("surface_rms", "expected rms errors of 0 or above, found " + shown(surface_rms));
                // In the design's unit, scaled per frequency below.
                in.surface = true;
                in.rms_main = rms[0];
                in.rms_sub = rms.size() > 1 ? rms[1] : 0;
            }
            in.elevation_deg = elevations[0];
            in.elevations_deg = elevations;
            const int workers = threads_of(threads);
            const DesignSet& d = row.d();
            const double nan = std::numeric_limits<double>::quiet_NaN();
            std::vector<Antenna> antennas;
            std::vector<RadiateOptions> options;
            // The feed exponent is computed and checked only for a valid row; otherwise it stays
            // NaN, and the antennas below are still built though nothing radiates them.
            const double q = row.valid() ? feed_exponent(f, d) : nan;
            if (row.valid() && !(q >= 0 && std::isfinite(q)))
                bad_argument("edge_taper", "a taper below the obliquity factor's own at the feed angle gives no "
                                           "Gaussian feed (pattern exponent " + shown(py::float_(q)) + ")");
            std::vector<double> scale;  // metres per design unit at each frequency
            // Each frequency gets its own antenna, scale and options in the order of freqs, so
            // index i matches across all these vectors and budgets.
            for (size_t i = 0; i < freqs.size(); ++i) {
                antennas.push_back(antenna_at(d, u, freqs[i], own, q));
                scale.push_back(metres_per_unit(u, freqs[i]));
                // Without the PO, the aperture method's pattern is not
                // returned: only the samples that decide its envelope.
                options.push_back({.samples = true,
                                   .envelope = true,
                                   .envelope_only = !diffraction,
                                   .diffraction = diffraction,
                                   .po_within_size = po_within_size(electrical_size(d.DS, u.metres_at(typed[i]), typed[i])),
                                   .threads = workers});
            }
            // Budgets start default-constructed; for a row that is not valid they stay so and are
            // reported as they are.
            std::vector<AntennaBudget> budgets(antennas.size());
            if (row.valid()) {
                // The GIL is released for the radiation and budget work so other Python threads
                // can run, and retaken when free leaves scope, before any Python object is built.
                py::gil_scoped_release free;
                for (size_t i = 0; i < antennas.size(); ++i) {
                    BudgetInputs at = in;
                    // The rms errors are in design units: scaling by metres per unit at this
                    // frequency gives metres for the budget, and rms_tenth comes back in metres
                    // and is divided back; with s metres per unit, an rms of 0.5 becomes 0.5 s
                    // metres.
                    at.rms_main *= scale[i], at.rms_sub *= scale[i];
                    budgets[i] = antenna_budget(antennas[i], radiate(antennas[i], options[i]), at);
                    budgets[i].rms_tenth /= scale[i];
                }
            }
            py::list out;
            for (size_t i = 0; i < budgets.size(); ++i) {
                const AntennaBudget& b = budgets[i];
                py::dict r;
                // A single elevation gives plain numbers; a sequence gives arrays, filled with NaN
                // when the budget's per-elevation results do not hold one value per elevation, as
                // in a default budget.
                if (elevation_scalar) {
                    r["antenna_temperature_K"] = b.T_A;
                    r["g_over_t_dBK"] = b.g_over_t_dBK;
                } else {
                    r["antenna_temperature_K"] = array_of(b.T_A_at.size() == elevations.size()
                                                              ? b.T_A_at
                                                              : std::vector<double>(elevations.size(), nan));
                    r["g_over_t_dBK"] = array_of(b.g_over_t_at.size() == elevations.size()
                                                     ? b.g_over_t_at
                                                     : std::vector<double>(elevations.size(), nan));
                }
                r["surface_loss_dB"] = maybe(b.surface_loss_dB);
                r["surface_rms_for_0_1_dB"] = b.rms_tenth;
                r["envelope_margin_dB"] = maybe(b.envelope.margin_dB);
                r["envelope_worst_angle_deg"] = maybe(b.envelope.worst_deg);
                // theta_min is None unless the envelope was checked.
                r["envelope_theta_min_deg"] = b.envelope_checked ? maybe(b.envelope.theta_min_deg) : py::none();
                r["gain_dBi"] = b.gain_dBi;
                r["subreflector_spillover"] = b.sub_spillover;
                r["main_spillover"] = b.main_spillover;
                // NaN for a row that is not valid, whose antenna was never radiated.
                r["DM_wavelengths"] = row.valid() ? antennas[i].DM / antennas[i].wavelength : nan;
                r["frequency"] = freqs[i];
                out.append(r);
            }
            // A scalar frequency returns its one dict; a sequence returns the list, one dict per
            // frequency.
            return scalar ? py::object(out[0]) : py::object(out);
        },
        py::arg("design"), py::arg("unit"), py::arg("frequency"), py::kw_only(), py::arg("edge_taper") = py::none(),
        py::arg("feed") = py::none(), py::arg("elevation") = 90, py::arg("receiver_temperature") = 0,
        py::arg("zenith_opacity") = 0.01, py::arg("ground_temperature") = 290, py::arg("surface_rms") = py::none(),
        py::arg("diffraction") = true, py::arg("threads") = py::none(), BUDGET_DOC);
}
