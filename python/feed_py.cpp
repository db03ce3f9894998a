// vantorel.Feed (feed_py.h).
#include "feed_py.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "analysis/feed.h"
#include "arguments.h"
#include "analysis/step.h"
#include "bindings.h"
#include "constants.h"
#include "radiation/feed_files.h"

namespace {

const char* const FEED_DOC = R"(The feed of vantorel.efficiency and vantorel.pattern (feed=).

Feed.gaussian(bw, level)      the analysis's Gaussian: full beamwidth bw
                              degrees, level dB down at half of it
Feed.edge_taper(dB)           the Gaussian dB down at each design's TE
Feed.corrugated_horn(radius, slant=None, unit=None, frequency=None)
                              a corrugated horn (HE11): aperture radius and
                              slant length (above the radius; None for a
                              flat aperture phase) in wavelengths, or in the
                              length unit "in", "cm", "ft" or "m" at
                              `frequency` GHz (None: each call's frequency)
Feed.from_file(path)          a CSV pattern or a cut file (vantorel-report's
                              --feed-pattern)
Feed.from_cuts(angle_deg, e_plane, h_plane)
                              complex E- and H-plane patterns sampled from 0
                              degrees, under the files' rules

feed.phase_centre(TE) is the phase centre in wavelengths (positive towards
the subreflector) over the cone of TE degrees.  A horn or pattern is placed
with its phase centre at each design's feed point; efficiency and pattern
results then carry "phase", "polarisation" and "cross_polar_peak_dB"
(and "phase_centre").  return_loss takes the Gaussian only.)";

PyFeed gaussian_of(const FeedChoice& c) {
    check_feed(c);
    PyFeed f;
    f.choice = c;
    f.name = "Gaussian";
    return f;
}

// A file that failed to parse raises ValueError with the reader's own error text. from_file
// replaces the name "pattern" with the path.
PyFeed table_of(const FeedFile& file) {
    if (!file.ok) throw py::value_error(file.error);
    PyFeed f;
    f.kind = PyFeed::Table;
    f.table = file.feed;
    f.name = "pattern";
    return f;
}

// forcecast lets real or integer arrays convert to complex double. A failed conversion is
// swallowed so that the error raised is always the bad_argument naming arg; a null or
// non-one-dimensional result takes that path.
std::vector<std::complex<double>> complex_array(py::handle v, const std::string& arg) {
    py::array_t<std::complex<double>, py::array::c_style | py::array::forcecast> a;
    try {
        a = py::array_t<std::complex<double>, py::array::c_style | py::array::forcecast>::ensure(v);
    } catch (const py::error_already_set&) {
    }
    if (!a || a.ndim() != 1) bad_argument(arg, "expected a one-dimensional array of complex values");
    return {a.data(), a.data() + a.size()};
}

}  // namespace

// Returns null for None and for anything that is not a Feed, leaving such arguments to
// feed_argument. The pointer refers into the Python object, so it stays usable only while that
// object lives.
const PyFeed* feed_object(py::handle feed) {
    if (feed.is_none() || !py::isinstance<PyFeed>(feed)) return nullptr;
    return &feed.cast<const PyFeed&>();
}

// A Gaussian Feed contributes its stored choice. A horn or pattern sets own and leaves the choice
// default-constructed. Without a Feed object, feed_argument parses edge_taper and feed, and
// check_feed then runs on whichever choice results.
FeedArguments feed_arguments(py::handle feed, py::handle edge_taper) {
    const PyFeed* given = feed_object(feed);
    if (given && !edge_taper.is_none()) throw py::value_error("edge_taper, feed: give one of them, not both");
    FeedArguments a;
    a.own = given && given->kind != PyFeed::Gaussian ? given : nullptr;
    a.choice = given ? (a.own ? FeedChoice{} : given->choice) : feed_argument(edge_taper, feed);
    check_feed(a.choice);
    return a;
}

// In a wavelength unit, one unit is one wavelength, C_LIGHT / f_GHz metres; otherwise it is the
// unit's fixed length in metres.
double metres_per_unit(const LengthUnit& u, double f_GHz) {
    return u.wavelengths() ? static_cast<double>(C_LIGHT) / f_GHz : u.metres;
}

// DM, FM and DS are scaled into metres, while TE is an angle and passes through unchanged. q is
// used only when there is no horn or pattern.
Antenna antenna_at(const DesignSet& d, const LengthUnit& u, double f_GHz, const PyFeed* own, double q) {
    const double m = metres_per_unit(u, f_GHz);
    return {.DM = d.DM * m,
            .FM = d.FM * m,
            .DS = d.DS * m,
            .TE = d.TE,
            .gregorian = ellipsoid_subreflector(d.FS, d.A),
            .wavelength = static_cast<double>(C_LIGHT) / f_GHz,
            .feed = own ? antenna_feed_at(*own, f_GHz) : AntennaFeed(GaussianFeedPattern{q})};
}

// Horn dimensions stored in metres are turned into wavelengths by dividing by C_LIGHT / GHz. For
// example, a 0.05 m radius at a 0.025 m wavelength gives a scale of 40 and 2 wavelengths. An
// infinite slant stays infinite under scaling.
AntennaFeed antenna_feed_at(const PyFeed& f, double frequency_GHz) {
    if (f.kind == PyFeed::Table) return sampled_feed_value(f.table, f.name);
    if (f.kind != PyFeed::Horn) bad_argument("feed", "the Gaussian has no pattern of its own");
    double scale = 1;
    if (f.metres) {
        // The horn's own frequency wins over the call's. A call frequency of 0 with none stored
        // fails the check below.
        const double GHz = f.frequency_GHz > 0 ? f.frequency_GHz : frequency_GHz;
        if (!(GHz > 0))
            bad_argument("feed",
                         "a corrugated horn given in a length unit needs a frequency (Feed.corrugated_horn("
                         "..., frequency=) or the call's)");
        scale = 1 / (static_cast<double>(C_LIGHT) / GHz);  // per metre
    }
    return horn_feed(f.radius * scale, f.slant * scale, "corrugated horn");
}

void bind_feed(py::module_& m) {
    py::class_<PyFeed>(m, "Feed", FEED_DOC)
        .def_static(
            "gaussian",
            [](double bw, double level) {
                // The comma expression sets all three fields; the Horn kind selects the
                // beamwidth-and-level rules in check_feed rather than the edge-taper rule.
                FeedChoice c;
                c.kind = FeedChoice::Horn, c.BW_deg = bw, c.level_dB = level;
                if (!std::isfinite(bw) || !std::isfinite(level)) bad_argument("feed", "expected finite numbers");
                return gaussian_of(c);
            },
            py::arg("bw"), py::arg("level"),
            "gaussian(bw, level)\n--\n\nThe analysis's Gaussian feed: full beamwidth bw degrees, level dB down at half "
            "of it.")
        .def_static(
            "edge_taper",
            [](double dB) {
                // The finiteness check is needed because check_feed accepts +infinity, which
                // passes taper_dB >= 0.
                FeedChoice c;
                c.kind = FeedChoice::EdgeTaper, c.taper_dB = dB;
                if (!std::isfinite(dB)) bad_argument("edge_taper", "expected a finite number of decibels");
                return gaussian_of(c);
            },
            py::arg("dB"), "edge_taper(dB)\n--\n\nThe analysis's Gaussian feed dB down at each design's feed angle TE.")
        .def_static(
            "corrugated_horn",
            [](double radius, py::handle slant, py::handle unit, py::handle frequency) {
                PyFeed f;
                f.kind = PyFeed::Horn;
                f.name = "corrugated horn";
                f.radius = radius;
                // A slant of None becomes infinity, which gives a flat aperture phase and always
                // passes the check that slant exceeds the radius.
                f.slant = slant.is_none() ? std::numeric_limits<double>::infinity() : number(slant, "slant");
                if (!(std::isfinite(radius) && radius > 0)) bad_argument("radius", "expected a positive number");
                if (!(f.slant > radius)) bad_argument("slant", "expected a slant length above the radius");
                // A unit whose code is not 5 converts radius and slant to metres and marks the
                // horn metric; code 5 leaves them as given.
                if (!unit.is_none()) {
                    const LengthUnit u = unit_argument(unit);
                    if (u.code != 5) {
                        f.metres = true;
                        f.radius *= u.metres;
                        f.slant *= u.metres;
                    }
                }
                if (!frequency.is_none()) {
                    f.frequency_GHz = number(frequency, "frequency");
                    if (!(f.frequency_GHz > 0) || !std::isfinite(f.frequency_GHz))
                        bad_argument("frequency", "expected a frequency in GHz above 0");
                }
                // A frequency is accepted only together with a metric unit, since a horn in
                // wavelengths needs none.
                if (!f.metres && f.frequency_GHz > 0)
                    bad_argument("frequency", "a horn in wavelengths takes no frequency");
                return f;
            },
            py::arg("radius"), py::arg("slant") = py::none(), py::arg("unit") = py::none(),
            py::arg("frequency") = py::none(),
            "corrugated_horn(radius, slant=None, unit=None, frequency=None)\n--\n\n"
            "A corrugated horn (HE11): aperture radius and slant length (above the radius; None for a flat "
            "aperture phase) in wavelengths, or in the length unit \"in\", \"cm\", \"ft\" or \"m\" at "
            "`frequency` GHz (None: each call's frequency).")
        .def_static(
            "from_file",
            [](const std::string& path) {
                // The whole file is read in binary mode into one string. read_feed_file gets the
                // path as well, and the feed is then named by that path, which __repr__ shows.
                std::ifstream in(path, std::ios::binary);
                if (!in) bad_argument("path", "cannot open " + path);
                std::stringstream s;
                s << in.rdbuf();
                PyFeed f = table_of(read_feed_file(s.str(), path));
                f.name = path;
                return f;
            },
            py::arg("path"),
            "from_file(path)\n--\n\nA CSV pattern or a cut file (vantorel-report's --feed-pattern); ValueError "
            "naming the file and the line when it is bad.")
        .def_static(
            "from_cuts",
            [](py::handle angle, py::handle e, py::handle h) {
                // scalar is an out-flag of numbers and is not used here. feed_from_arrays applies
                // the same sampling rules as pattern files.
                bool scalar = false;
                const std::vector<double> a = numbers(angle, "angle_deg", scalar);
                return table_of(feed_from_arrays(a, complex_array(e, "e_plane"), complex_array(h, "h_plane"), "cuts"));
            },
            py::arg("angle_deg"), py::arg("e_plane"), py::arg("h_plane"),
            "from_cuts(angle_deg, e_plane, h_plane)\n--\n\nComplex E- and H-plane patterns sampled at angle_deg "
            "degrees from 0, under the files' rules.")
        .def(
            "phase_centre",
            [](const PyFeed& f, double TE_deg) {
                // TE must lie in (0, 180] degrees. A Gaussian is placed at its own feed point, so
                // it returns 0 before any pattern is built.
                if (!(TE_deg > 0 && TE_deg <= 180)) bad_argument("TE", "expected degrees above 0, at most 180");
                const double TE = TE_deg * RAD_PER_DEG_DOUBLE;
                if (f.kind == PyFeed::Gaussian) return 0.0;  // a real pattern: its own feed point
                // Built at frequency 0, so a metric horn without its own frequency raises here.
                const AntennaFeed a = antenna_feed_at(f, 0);
                const PhaseCentre pc = phase_centre(*a.pattern, TE);
                if (!pc.ok) bad_argument("feed", "the pattern has no co-polar field within TE");
                // on_bound means the search ended at its 20-wavelength limit, and that result is
                // refused rather than returned.
                if (pc.on_bound) bad_argument("feed", "no phase centre within 20 wavelengths");
                return pc.d;
            },
            py::arg("TE"),
            "phase_centre($self, TE)\n--\n\nThe phase centre in wavelengths (positive towards the subreflector) "
            "over the cone of TE degrees.")
        .def("__repr__", [](const PyFeed& f) {
            if (f.kind == PyFeed::Horn) return std::string("vantorel.Feed.corrugated_horn(...)");
            if (f.kind == PyFeed::Table) return "vantorel.Feed(" + f.name + ")";
            return std::string("vantorel.Feed.gaussian(...)");
        });
}
