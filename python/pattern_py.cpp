// vantorel.pattern: the far field of a design by the aperture-field method.
#include <cmath>
#include <cstdio>
#include <limits>

#include "arguments.h"
#include "bindings.h"
#include "feed_py.h"
#include "constants.h"
#include "analysis/fused_step.h"
#include "analysis/step.h"
#include "radiation/antenna.h"

namespace {

const char* const PATTERN_DOC = R"(pattern(design, unit, frequency, *, edge_taper=None, feed=None, diffraction=False, threads=None) -> dict or list

The radiation of a design fed by the analysis's Gaussian feed, by the
aperture-field method (the model of vantorel-report's pattern columns: the
equivalent paraboloid, spillover, illumination taper, central blockage by
the subreflector and the Huygens obliquity factor; no diffraction at the
subreflector's rim, no struts, no surface errors, no cross-polarisation).

design      a vantorel.Design (t.row(i))
unit        the unit of the design's lengths: "in", "cm", "ft", "m", or
            "wavelengths", which means what unit code 5 means at the console:
            the lengths are read as metres at the given frequency
frequency   GHz, above 0: a number, or a sequence or array of numbers
edge_taper  dB: the feed pattern is that many dB down at the feed angle TE
feed        (BW, level): a Gaussian horn, full beamwidth BW degrees, level
            dB down at half of it; or a vantorel.Feed (a corrugated horn
            or a pattern, placed at its phase centre; each result then
            also holds "cross_polar_peak_dB" and "phase_centre"; every
            result holds "phase", "polarisation" and the 45-degree
            cross-polar samples "cross_polar_45", dBi, -inf for a balanced
            feed)
diffraction True: also the antenna with its subreflector by physical
            optics (vantorel-report's "PO subreflector" columns): the
            subreflector's diffraction, the E- and H-plane patterns and the
            cross-polar pattern in the 45-degree plane
threads     the workers of the physical optics: None for the programs'
            count, else a whole number from 1 to 64; every count gives the
            same numbers bit for bit

For one frequency a dict:
    "gain_dBi"            the antenna's gain on the axis, dBi
    "hpbw_deg"            the full half-power beamwidth, degrees
    "first_null_deg"      the first null off the axis, degrees
    "first_sidelobe_dB"   the first sidelobe relative to the peak (negative)
    "first_sidelobe_deg"  its angle off the axis
    "angle_deg", "gain"   the pattern: angles from 0 in equal steps of at most
                          a twentieth of the beamwidth, out to at least the
                          fifth null or 90 degrees, and the gain there in dBi
    "DM_wavelengths", "q", "frequency"
With diffraction=True also
    "gain_po_dBi"                the gain on the axis, dBi
    "subreflector_spillover_po"  the feed's power that misses the subreflector
    "main_spillover_po"          the power the subreflector sends past the
                                 main reflector (fractions of the feed's power)
    "gain_e_po", "gain_h_po", "cross_polar_45_po"
                                 the pattern at "angle_deg", dBi (-inf where
                                 the field is zero)
    "po_status"                  "computed", "below 5 wavelengths", "above 400
                                 wavelengths" or "above the pair cap"; when not
                                 computed the six are NaN and a VantorelWarning
                                 says why
NaN where a feature does not exist below 90 degrees.  For a design that is
no antenna (its valid False) every figure is NaN and the pattern empty.  A
VantorelWarning says when the main reflector is more than 1e6 wavelengths
across or the subreflector less than 5, where the model is not to be
trusted.  For a sequence of
frequencies, a list of such dicts.  The computation runs without the GIL.)";

}  // namespace

namespace {

const char* status_name(DiffractionStatus s) {
    switch (s) {
        case DiffractionStatus::computed: return "computed";
        case DiffractionStatus::too_small: return "below 5 wavelengths";
        case DiffractionStatus::too_large: return "above 400 wavelengths";
        case DiffractionStatus::over_pair_cap: return "above the pair cap";
        case DiffractionStatus::not_an_antenna: break;
    }
    return "not an antenna";
}

// The report's note on a row whose diffraction was not computed.
std::string status_note(const DiffractionPattern& p, double f_GHz) {
    char head[64];
    std::snprintf(head, sizeof head, "PO subreflector not computed at %g GHz: ", f_GHz);
    return head + not_computed_reason(p.status, p.pairs);
}

// threads=None: the programs' count; else a whole number from 1 to 64.
int threads_argument(py::handle threads) {
    if (threads.is_none()) return analysis_threads();
    if (py::isinstance<py::bool_>(threads) || !py::isinstance<py::int_>(threads))
        bad_argument("threads", "expected None or a whole number from 1 to 64, found " + shown(threads));
    const long long n = threads.cast<long long>();
    if (n < 1 || n > 64) bad_argument("threads", "expected a whole number from 1 to 64, found " + shown(threads));
    return static_cast<int>(n);
}

py::array_t<double> gains_of(const std::vector<double>& dBi, size_t n, bool computed) {
    // NaN in the pattern marks a field that is exactly zero: -inf dBi.
    std::vector<double> v(n, std::numeric_limits<double>::quiet_NaN());
    if (computed)
        for (size_t i = 0; i < n && i < dBi.size(); ++i)
            v[i] = std::isnan(dBi[i]) ? -std::numeric_limits<double>::infinity() : dBi[i];
    return array_of(v);
}

// The figures of a row that is no antenna: NaN, no pattern samples.
py::object no_antenna(const std::vector<double>& freqs, bool diffraction, bool scalar) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    py::list out;
    for (double f : freqs) {
        py::dict r;
        for (const char* k : {"gain_dBi", "hpbw_deg", "first_null_deg", "first_sidelobe_dB", "first_sidelobe_deg",
                              "DM_wavelengths", "q"})
            r[k] = nan;
        r["angle_deg"] = array_of({});
        r["gain"] = array_of({});
        r["frequency"] = f;
        if (diffraction) {
            for (const char* k : {"gain_po_dBi", "subreflector_spillover_po", "main_spillover_po"}) r[k] = nan;
            for (const char* k : {"gain_e_po", "gain_h_po", "cross_polar_45_po"}) r[k] = array_of({});
            r["po_status"] = "not an antenna";
        }
        out.append(r);
    }
    return scalar ? py::object(out[0]) : py::object(out);
}

// Where the aperture model is not to be trusted: an antenna more than a
// million wavelengths across (the pattern's sampling and the large-aperture
// limits lose their meaning) or a subreflector under 5 wavelengths (its
// diffraction, which the model leaves out, dominates).  Empty when neither.
std::string size_note(const Antenna& a, double f_GHz) {
    const double DM = a.DM / a.wavelength, DS = a.DS / a.wavelength;
    char buf[200];
    if (DM > 1e6)
        std::snprintf(buf, sizeof buf,
                      "at %g GHz the main reflector is %.4g wavelengths across, above 1e6: the aperture model is "
                      "not to be trusted there",
                      f_GHz, DM);
    else if (DS < 5)
        std::snprintf(buf, sizeof buf,
                      "at %g GHz the subreflector is %.4g wavelengths across, under 5: the aperture model is not "
                      "to be trusted there",
                      f_GHz, DS);
    else
        return "";
    return buf;
}

}  // namespace

void bind_pattern(py::module_& m) {
    m.def(
        "pattern",
        [](py::handle design, py::handle unit, py::handle frequency, py::handle edge_taper, py::handle feed,
           bool diffraction, py::handle threads) -> py::object {
            const TableRow& row = design_argument(design);
            const LengthUnit u = unit_argument(unit);
            bool scalar = false;
            // The frequencies as the analysis reads them (single precision),
            // which decide whether its physical optics runs.
            const std::vector<float> typed = frequency_argument(frequency, scalar);
            // The pattern is double precision: the frequencies as given.
            const std::vector<double> freqs = numbers(frequency, "frequency", scalar);
            const PyFeed* given = feed_object(feed);
            if (given && !edge_taper.is_none()) throw py::value_error("edge_taper, feed: give one of them, not both");
            const PyFeed* own = given && given->kind != PyFeed::Gaussian ? given : nullptr;
            const FeedChoice f = given ? (own ? FeedChoice{} : given->choice) : feed_argument(edge_taper, feed);
            check_feed(f);
            const int workers = threads_argument(threads);
            const DesignSet& d = row.d();
            if (!row.valid()) return no_antenna(freqs, diffraction, scalar);
            const double q = feed_exponent(f, d);
            if (!(q >= 0) || !std::isfinite(q))
                bad_argument("edge_taper",
                             "a taper below the obliquity factor's own at the feed angle gives no "
                             "Gaussian feed (pattern exponent " +
                                 shown(py::float_(q)) + ")");
            // The analysed antenna in metres at each frequency, the
            // wavelength c'/f, as the report builds an analysis row's.
            const double m = u.metres;
            std::vector<Antenna> antennas;
            std::vector<RadiateOptions> options;
            for (size_t i = 0; i < freqs.size(); ++i) {
                antennas.push_back({.DM = d.DM * m,
                                    .FM = d.FM * m,
                                    .DS = d.DS * m,
                                    .TE = d.TE,
                                    .gregorian = ellipsoid_subreflector(d.FS, d.A),
                                    .wavelength = static_cast<double>(C_LIGHT) / freqs[i],
                                    .feed = own ? antenna_feed_at(*own, freqs[i]) : AntennaFeed(GaussianFeedPattern{q})});
                options.push_back({.samples = true,
                                   .diffraction = diffraction,
                                   .po_within_size = po_within_size(electrical_size(d.DS, u.metres, typed[i])),
                                   .threads = workers});
            }
            for (size_t i = 0; i < antennas.size(); ++i) {
                const std::string note = size_note(antennas[i], freqs[i]);
                if (!note.empty()) warn(note);
            }
            std::vector<Radiation> results(antennas.size());
            {
                py::gil_scoped_release free;
                for (size_t i = 0; i < antennas.size(); ++i) results[i] = radiate(antennas[i], options[i]);
            }
            py::list out;
            for (size_t i = 0; i < results.size(); ++i) {
                const AntennaPattern& p = results[i].aperture;
                py::dict r;
                r["gain_dBi"] = p.gain_dBi;
                r["hpbw_deg"] = p.hpbw_deg;
                r["first_null_deg"] = p.first_null_deg;
                r["first_sidelobe_dB"] = p.sidelobe_dB;
                r["first_sidelobe_deg"] = p.sidelobe_deg;
                r["angle_deg"] = array_of(p.angle_deg);
                r["gain"] = array_of(p.gain_samples_dBi);
                r["DM_wavelengths"] = antennas[i].DM / antennas[i].wavelength;
                r["q"] = own ? std::numeric_limits<double>::quiet_NaN() : q;
                r["phase"] = results[i].efficiency.phase;
                r["polarisation"] = results[i].efficiency.polarisation;
                r["cross_polar_45"] = array_of(p.cross_samples_dBi);
                if (own) {
                    r["cross_polar_peak_dB"] = results[i].cross_polar_peak_dB;
                    r["phase_centre"] = results[i].phase_centre.ok ? results[i].phase_centre.d
                                                                   : std::numeric_limits<double>::quiet_NaN();
                }
                r["frequency"] = freqs[i];
                if (diffraction) {
                    const DiffractionPattern& po = results[i].po;
                    const bool ok = po.status == DiffractionStatus::computed;
                    const double none = std::numeric_limits<double>::quiet_NaN();
                    r["gain_po_dBi"] = ok ? po.gain_dBi : none;
                    r["subreflector_spillover_po"] = ok ? po.sub_spillover : none;
                    r["main_spillover_po"] = ok ? po.main_spillover : none;
                    r["gain_e_po"] = gains_of(po.E_dBi, p.angle_deg.size(), ok);
                    r["gain_h_po"] = gains_of(po.H_dBi, p.angle_deg.size(), ok);
                    r["cross_polar_45_po"] = gains_of(po.X45_dBi, p.angle_deg.size(), ok);
                    r["po_status"] = status_name(po.status);
                    if (!ok) warn(status_note(po, freqs[i]));
                }
                out.append(r);
            }
            return scalar ? py::object(out[0]) : py::object(out);
        },
        py::arg("design"), py::arg("unit"), py::arg("frequency"), py::kw_only(), py::arg("edge_taper") = py::none(),
        py::arg("feed") = py::none(), py::arg("diffraction") = false, py::arg("threads") = py::none(), PATTERN_DOC);
}
