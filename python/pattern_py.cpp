// vantorel.pattern: the far field of a design by the aperture-field method.
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>

#include <pybind11/numpy.h>

#include "arguments.h"
#include "bindings.h"
#include "feed_py.h"
#include "constants.h"
#include "analysis/fused_step.h"
#include "analysis/step.h"
#include "radiation/antenna.h"

namespace {

const char* const PATTERN_DOC = R"(pattern(design, unit, frequency, *, feed=None, edge_taper=None, diffraction=False, threads=None)
--

The radiation of one design (a dict, or a list of dicts over a sequence of
frequencies).  vantorel.pattern is the public function: see its help.)";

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
    long long n = 0;
    if (!whole_number(threads, n))
        bad_argument("threads", "expected None or a whole number from 1 to 64, found " + shown(threads));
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

// Complex samples as a numpy array, NaN past what was computed.
py::array_t<std::complex<double>> fields_of(const std::vector<std::complex<double>>& v, size_t n, bool computed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    py::array_t<std::complex<double>> a(static_cast<py::ssize_t>(n));
    auto m = a.mutable_unchecked<1>();
    for (size_t i = 0; i < n; ++i)
        m(static_cast<py::ssize_t>(i)) = computed && i < v.size() ? v[i] : std::complex<double>(nan, nan);
    return a;
}

// The pattern's cuts as the report's cut file holds them (report/cut_file.h),
// at the samples: co- and cross-polar fields (Ludwig 3, |co|^2 + |cross|^2
// the gain as a power ratio, phase about the centre of the aperture) in the
// planes phi = 0, 45 and 90 degrees, keys "<prefix>cut_co_0" ...
// "<prefix>cut_cross_90".  The aperture method's planes from its J0 and J2
// integrals (A and -A2 at 45 degrees: A - A2 at 0, A + A2 at 90), the PO's
// as computed (no cross-polar field in the principal planes).
void put_cuts(py::dict& r, const std::string& prefix, const std::vector<std::complex<double>>& E,
              const std::vector<std::complex<double>>& co45, const std::vector<std::complex<double>>& X45,
              const std::vector<std::complex<double>>& H, size_t n, bool computed) {
    const std::vector<std::complex<double>> zero(n, 0.0);
    r[py::str(prefix + "cut_co_0")] = fields_of(E, n, computed);
    r[py::str(prefix + "cut_cross_0")] = fields_of(zero, n, computed);
    r[py::str(prefix + "cut_co_45")] = fields_of(co45, n, computed);
    r[py::str(prefix + "cut_cross_45")] = fields_of(X45, n, computed);
    r[py::str(prefix + "cut_co_90")] = fields_of(H, n, computed);
    r[py::str(prefix + "cut_cross_90")] = fields_of(zero, n, computed);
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
        [](py::handle design, py::handle unit, py::handle frequency, py::handle feed, py::handle edge_taper,
           bool diffraction, py::handle threads) -> py::object {
            const TableRow& row = design_argument(design);
            const LengthUnit u = unit_argument(unit);
            bool scalar = false;
            // The frequencies as the analysis reads them (single precision),
            // which decide whether its physical optics runs.
            const std::vector<float> typed = frequency_argument(frequency, scalar);
            // The pattern is double precision: the frequencies as given.
            const std::vector<double> freqs = numbers(frequency, "frequency", scalar);
            const FeedArguments fa = feed_arguments(feed, edge_taper);
            const PyFeed* own = fa.own;
            const FeedChoice& f = fa.choice;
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
            std::vector<Antenna> antennas;
            std::vector<RadiateOptions> options;
            for (size_t i = 0; i < freqs.size(); ++i) {
                antennas.push_back(antenna_at(d, u, freqs[i], own, q));
                options.push_back({.samples = true,
                                   .envelope = true,
                                   .diffraction = diffraction,
                                   .po_within_size = po_within_size(electrical_size(d.DS, u.metres_at(typed[i]), typed[i])),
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
                r["cross_polar_45_dBi"] = array_of(p.cross_samples_dBi);
                {
                    const size_t n = p.angle_deg.size();
                    std::vector<std::complex<double>> E(n), H(n);
                    for (size_t k = 0; k < n && k < p.co_field.size() && k < p.cross_field.size(); ++k)
                        E[k] = p.co_field[k] + p.cross_field[k], H[k] = p.co_field[k] - p.cross_field[k];
                    put_cuts(r, "", E, p.co_field, p.cross_field, H, n, true);
                }
                if (own) {
                    r["cross_polar_peak_dB"] = results[i].cross_polar_peak_dB;
                    r["phase_centre_wavelengths"] = results[i].phase_centre.ok ? results[i].phase_centre.d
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
                    put_cuts(r, "po_", po.E_field, po.co45_field, po.X45_field, po.H_field, p.angle_deg.size(), ok);
                    r["po_status"] = status_name(po.status);
                    if (!ok) warn(status_note(po, freqs[i]));
                }
                out.append(r);
            }
            return scalar ? py::object(out[0]) : py::object(out);
        },
        py::arg("design"), py::arg("unit"), py::arg("frequency"), py::kw_only(), py::arg("feed") = py::none(),
        py::arg("edge_taper") = py::none(), py::arg("diffraction") = false, py::arg("threads") = py::none(), PATTERN_DOC);
}
