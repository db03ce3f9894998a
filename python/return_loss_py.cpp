// vantorel.return_loss: the console's analysis rows, in memory.
#include <cmath>
#include <limits>

#include "analysis/step.h"
#include "arguments.h"
#include "bindings.h"
#include "feed_py.h"
#include "constants.h"
#include "analysis/sweep.h"

namespace {

const char* const RETURN_LOSS_DOC = R"(return_loss(design, unit, frequency, *, feed=None, edge_taper=None)
--

The return loss of one design (a dict of floats, or of arrays over the one
swept argument).  vantorel.return_loss is the public function: see its help.)";

// The sweep of one call, as the console's analysis runs it.
struct Sweep {
    SweepKind kind = SweepKind::frequency;
    std::vector<float> values;  // the swept values
    bool scalar = true;         // one row, given as a number
    float f = 0;                // the frequency of kinds 2 and 3
    GaussianFeed feed{};        // the feed of kind 1; the level of kind 2
};

// The feed of a row, as the console forms it for the swept value x.
GaussianFeed row_feed(const Sweep& s, const DesignSet& d, float x) {
    return ::row_feed(s.kind, s.feed, d.TE, x);
}

}  // namespace

void bind_return_loss(py::module_& m) {
    m.def(
        "return_loss",
        [](py::handle design, py::handle unit, py::handle frequency, py::handle feed,
           py::handle edge_taper) -> py::dict {
            const TableRow& row = design_argument(design);
            const LengthUnit u = unit_argument(unit);
            const DesignSet& d = row.d();
            Sweep s;
            bool f_scalar = true;
            const std::vector<float> freqs = frequency_argument(frequency, f_scalar);
            // A vantorel.Feed: the Gaussian only (the console's near field).
            py::object gaussian_feed;
            if (const PyFeed* own = feed_object(feed)) {
                if (own->kind != PyFeed::Gaussian)
                    bad_argument("feed", "return_loss takes the console's Gaussian feed only: feed=(BW, level), "
                                         "Feed.gaussian or edge_taper=dB");
                // This check has to come before the rewrite: rewriting an edge-taper Feed
                // overwrites edge_taper, which would otherwise discard the caller's value without
                // an error.
                if (!edge_taper.is_none()) throw py::value_error("edge_taper, feed: give one of them, not both");
                // A Gaussian vantorel.Feed is turned back into the plain arguments. An edge-taper
                // choice becomes edge_taper=dB with feed cleared, and a (BW, level) choice becomes
                // that tuple. The checks and parsing below then treat it exactly like a call that
                // gave those values directly.
                if (own->choice.kind == FeedChoice::EdgeTaper) {
                    gaussian_feed = py::float_(own->choice.taper_dB);
                    edge_taper = gaussian_feed, feed = py::none();
                } else {
                    gaussian_feed = py::make_tuple(own->choice.BW_deg, own->choice.level_dB);
                    feed = gaussian_feed;
                }
            }
            if (!edge_taper.is_none() && !feed.is_none())
                throw py::value_error("edge_taper, feed: give one of them, not both");
            if (edge_taper.is_none() && feed.is_none())
                throw py::value_error(
                    "feed: give the feed as feed=(BW, level), its full beamwidth in degrees and "
                    "the level in dB at half of it, or as edge_taper=dB");
            std::vector<float> swept_feed;
            bool feed_scalar = true;
            if (!edge_taper.is_none()) {
                // edge_taper may be one number or a sequence. Each value is rounded to single
                // precision by as_typed, as the console's analysis reads it, and the first value
                // seeds the feed's level.
                for (double v : numbers(edge_taper, "edge_taper", feed_scalar)) swept_feed.push_back(as_typed(v));
                s.feed.level = swept_feed[0];
                // With one taper, the beamwidth is twice the feed angle TE in degrees; e.g. TE =
                // 0.5236 rad gives BW = 60. When the taper is swept, BW is left as it is here, and
                // each row uses the feed that row_feed returns.
                if (feed_scalar) s.feed.BW = 2.0f * d.TE / DEG_TO_RAD;
            } else {
                py::sequence seq;
                // A Python str is itself a sequence, so it is excluded explicitly. Otherwise a
                // two-character string would pass the length check.
                if (py::isinstance<py::sequence>(feed) && !py::isinstance<py::str>(feed))
                    seq = py::reinterpret_borrow<py::sequence>(feed);
                if (!seq || py::len(seq) != 2)
                    bad_argument("feed",
                                 "expected (BW, level): the full beamwidth in degrees and the level in dB "
                                 "at half of it, found " +
                                     shown(feed));
                // Only the beamwidth, seq[0], may be swept; the level, seq[1], must be a single
                // number.
                for (double v : numbers(seq[0], "feed", feed_scalar)) swept_feed.push_back(as_typed(v));
                s.feed = {swept_feed[0], as_typed(number(seq[1], "feed"))};
            }
            if (!f_scalar && !feed_scalar)
                bad_argument(edge_taper.is_none() ? "feed" : "edge_taper",
                             "sweep the frequency or the feed, not both (the console's sweeps vary one of them)");
            // For a swept feed, the frequency must have been a single number (checked above).
            // freqs[0] is therefore the one fixed frequency for every row.
            if (!feed_scalar) {
                s.kind = edge_taper.is_none() ? SweepKind::beamwidth : SweepKind::edge_taper;
                s.values = swept_feed;
                s.scalar = false;
                s.f = freqs[0];
            } else {
                // The frequency sweep is also the path when neither argument is swept. The result
                // is then scalar only when the frequency was given as a number.
                s.kind = SweepKind::frequency;
                s.values = freqs;
                s.scalar = f_scalar;
            }

            const AnalysisDesign ad{d.DM, d.FM, d.FS, d.A, d.TE, d.LS, d.DS};
            const size_t n = s.values.size();
            // A design that is no antenna: every figure NaN.
            const double nan = std::numeric_limits<double>::quiet_NaN();
            // Every figure starts as NaN, so an invalid row returns NaN values with the same
            // length and keys as a computed one.
            std::vector<double> po(n, nan), go(n, nan), gain(n, nan), feed_gain(n, nan), size(n, nan);
            std::vector<std::string> warnings;
            if (row.valid()) {
                // The GIL is released for the whole loop. Because warnings go to Python, they are
                // only gathered as strings here and issued after the GIL is held again.
                py::gil_scoped_release free;
                // One workspace is reused by every row of the sweep.
                StepWorkspace ws;
                SweepWarnings given;  // each kind once a sweep, as the console gives them
                for (size_t i = 0; i < n; ++i) {
                    const float x = s.values[i];
                    // In a feed sweep x is the beamwidth or taper, so the row's frequency comes
                    // from s.f instead.
                    const float f = s.kind == SweepKind::frequency ? x : s.f;
                    const GaussianFeed gf = row_feed(s, d, x);
                    // In wavelengths every length is a fraction of this
                    // row's wavelength: metres_at(f) metres per unit, and
                    // GO's wavelength exactly 1 unit.
                    const float metres = u.metres_at(f);
                    for (std::string& w : sweep_row_warnings(
                             given, {static_cast<long>(i + 1), f, u.wavelengths() ? 4 : u.code, metres, d.DS, d.T,
                                     gf, true}))
                        warnings.push_back(std::move(w));
                    const StepResult r = analysis_step(ad, metres, u.wavelengths(), f, gf, ws);
                    const float DS_wavelengths = r.size;
                    // The PO return loss is NaN on rows where analysis_step did not compute it;
                    // the GO figure is always taken.
                    po[i] = r.po_computed ? r.po_rl : std::numeric_limits<double>::quiet_NaN();
                    go[i] = r.go_rl;
                    gain[i] = r.gain;
                    // The feed's own gain in dB, from its analytic gain as a power ratio; e.g. 100
                    // gives 20 dB.
                    feed_gain[i] = 10.0f * std::log10(analytic_gain(gf));
                    size[i] = DS_wavelengths;
                }
            }
            for (const std::string& w : warnings) warn(w);
            py::dict out;
            auto put = [&](const char* name, const std::vector<double>& v) {
                // A scalar call gets plain floats, and a sweep gets numpy arrays of n values.
                if (s.scalar)
                    out[name] = v[0];
                else
                    out[name] = array_of(v);
            };
            std::vector<double> x(s.values.begin(), s.values.end());
            // The first key names the swept argument and holds its values as single-precision
            // floats widened to double.
            put(s.kind == SweepKind::frequency ? "frequency" : s.kind == SweepKind::beamwidth ? "beamwidth" : "edge_taper", x);
            put("po", po);
            put("go", go);
            put("gain", gain);
            put("feed_gain", feed_gain);
            put("size", size);
            return out;
        },
        py::arg("design"), py::arg("unit"), py::arg("frequency"), py::kw_only(), py::arg("feed") = py::none(),
        py::arg("edge_taper") = py::none(), RETURN_LOSS_DOC);
}
