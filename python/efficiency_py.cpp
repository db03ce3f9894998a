// vantorel.efficiency: the report's aperture efficiency of a design.
#include <cmath>

#include "analysis/feed.h"
#include "arguments.h"
#include "bindings.h"
#include "feed_py.h"
#include "radiation/antenna.h"

namespace {

// The first line and the "--" line under it follow the CPython docstring convention, so help()
// shows that line as the call signature and the rest as the body.
const char* const EFFICIENCY_DOC = R"(efficiency(design, *, feed=None, edge_taper=None)
--

The aperture efficiency of a design or a design table (a dict of floats, or
of arrays over the table's rows).  vantorel.efficiency is the public
function: see its help.)";

// The figures of one design. q is the Gaussian exponent and stays NaN when a horn or pattern is
// used. cross_polar_peak_dB and phase_centre are set only for such a feed and default to NaN
// otherwise.
struct Row {
    double q;
    Efficiency e;
    double sidelobe_dB;
    double cross_polar_peak_dB = NAN, phase_centre = NAN;
};

// The figures of a row that is no antenna.
const Row NO_ROW{NAN, {NAN, NAN, NAN, NAN, NAN, NAN}, NAN};

// The report's feed, efficiency and large-aperture sidelobe for one design;
// with a horn or pattern (feed_py.h) that feed instead.
Row row_efficiency(const DesignSet& d, const FeedChoice& f, const PyFeed* own) {
    // A horn or pattern feed is built at frequency 0, so a horn given in a length unit must carry
    // its own frequency or antenna_feed_at raises.
    if (own) {
        const Radiation r = radiate({.DM = d.DM, .FM = d.FM, .DS = d.DS, .TE = d.TE, .feed = antenna_feed_at(*own, 0)},
                                    {.large_aperture_sidelobe = true});
        // No Gaussian exponent applies to a horn or pattern, so q is reported as NaN; the phase
        // centre distance comes from the radiation result.
        return {NAN, r.efficiency, r.large_aperture_sidelobe_dB, r.cross_polar_peak_dB, r.phase_centre.d};
    }
    // The exponent depends on the design's TE, so an edge-taper choice gives each row of a table
    // its own q.
    const double q = feed_exponent(f, d);
    const Radiation r = radiate({.DM = d.DM, .FM = d.FM, .DS = d.DS, .TE = d.TE, .feed = GaussianFeedPattern{q}},
                                {.large_aperture_sidelobe = true});
    // Brace initialisation leaves cross_polar_peak_dB and phase_centre at their NaN defaults.
    return {q, r.efficiency, r.large_aperture_sidelobe_dB};
}

}  // namespace

// Widens the design's single-precision TE and defers to the double overload.
double feed_exponent(const FeedChoice& f, const DesignSet& d) {
    return feed_exponent(f, static_cast<double>(d.TE));
}

// Raises on a bad choice and returns normally otherwise. Comparisons are written as !(x >= 0) so
// that NaN is rejected too.
void check_feed(const FeedChoice& f) {
    if (f.kind == FeedChoice::EdgeTaper) {
        if (!(f.taper_dB >= 0)) bad_argument("edge_taper", "expected 0 dB or more");
        return;
    }
    if (!(f.BW_deg > 0 && f.BW_deg < 360)) bad_argument("feed", "the beamwidth must lie between 0 and 360 degrees");
    // A level that no Gaussian exponent can reach gives a negative or NaN q. The message then
    // quotes the level's magnitude, the half beamwidth and the obliquity loss at that angle; for
    // example, bw 20 with level -10 reads "10 dB down at 10 degrees".
    if (!(q_of_beamwidth(f.BW_deg, f.level_dB) >= 0)) {
        const double obliquity_dB = obliquity_loss_of_beamwidth(f.BW_deg);
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "no Gaussian beam is only %g dB down at %g degrees; the obliquity factor alone gives %.2f dB "
                      "there",
                      std::fabs(f.level_dB), f.BW_deg / 2, obliquity_dB);
        bad_argument("feed", buf);
    }
}

void bind_efficiency(py::module_& m) {
    m.def(
        "efficiency",
        [](py::handle design, py::handle feed, py::handle edge_taper) -> py::dict {
            // feed_arguments rejects feed and edge_taper given together and validates the choice;
            // own is non-null only for a horn or pattern.
            const FeedArguments fa = feed_arguments(feed, edge_taper);
            const PyFeed* own = fa.own;
            const FeedChoice& f = fa.choice;
            py::dict out;
            // A DesignTable gives arrays with one element per row. Any other design goes through
            // design_argument and gives plain floats.
            if (py::isinstance<DesignTable>(design)) {
                const DesignTable& t = design.cast<const DesignTable&>();
                std::vector<double> q, s, ta, b, a, sl, ph, po, xp, pc;
                for (const DesignRow& r : t.rows) {
                    // An invalid row gives NaN in every array, so each array stays aligned with
                    // the table's rows.
                    const Row e = r.valid ? row_efficiency(r.d, f, own) : NO_ROW;
                    ph.push_back(e.e.phase);
                    po.push_back(e.e.polarisation);
                    xp.push_back(e.cross_polar_peak_dB);
                    pc.push_back(e.phase_centre);
                    q.push_back(e.q);
                    sl.push_back(e.sidelobe_dB);
                    s.push_back(e.e.spillover);
                    ta.push_back(e.e.taper);
                    b.push_back(e.e.blockage);
                    a.push_back(e.e.aperture);
                }
                out["spillover"] = array_of(s);
                out["taper"] = array_of(ta);
                out["blockage"] = array_of(b);
                out["aperture"] = array_of(a);
                out["first_sidelobe_dB"] = array_of(sl);
                out["q"] = array_of(q);
                out["phase"] = array_of(ph);
                out["polarisation"] = array_of(po);
                // These keys appear only with a horn or pattern feed; for a Gaussian they would
                // hold nothing but NaN.
                if (own) {
                    out["cross_polar_peak_dB"] = array_of(xp);
                    out["phase_centre_wavelengths"] = array_of(pc);
                }
                return out;
            }
            const TableRow& row = design_argument(design);
            // A single design that is not valid also gives NaN in every entry of the dict.
            const Row e = row.valid() ? row_efficiency(row.d(), f, own) : NO_ROW;
            out["spillover"] = e.e.spillover;
            out["taper"] = e.e.taper;
            out["blockage"] = e.e.blockage;
            out["aperture"] = e.e.aperture;
            out["first_sidelobe_dB"] = e.sidelobe_dB;
            out["q"] = e.q;
            out["phase"] = e.e.phase;
            out["polarisation"] = e.e.polarisation;
            if (own) {
                out["cross_polar_peak_dB"] = e.cross_polar_peak_dB;
                out["phase_centre_wavelengths"] = e.phase_centre;
            }
            return out;
        },
        py::arg("design"), py::kw_only(), py::arg("feed") = py::none(), py::arg("edge_taper") = py::none(),
        EFFICIENCY_DOC);
}
