// vantorel.pattern: the far field of a design by the aperture-field method.
#include <cmath>

#include "arguments.h"
#include "bindings.h"
#include "constants.h"
#include "radiation/aperture.h"

namespace {

const char* const PATTERN_DOC = R"(pattern(design, unit, frequency, *, edge_taper=None, feed=None) -> dict or list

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
            dB down at half of it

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
NaN where a feature does not exist below 90 degrees.  For a sequence of
frequencies, a list of such dicts.  The computation runs without the GIL.)";

}  // namespace

void bind_pattern(py::module_& m) {
    m.def(
        "pattern",
        [](py::handle design, py::handle unit, py::handle frequency, py::handle edge_taper,
           py::handle feed) -> py::object {
            const TableRow& row = design_argument(design);
            const LengthUnit u = unit_argument(unit);
            bool scalar = false;
            frequency_argument(frequency, scalar);  // checks every frequency
            // The pattern is double precision: the frequencies as given.
            const std::vector<double> freqs = numbers(frequency, "frequency", scalar);
            const FeedChoice f = feed_argument(edge_taper, feed);
            check_feed(f);
            const DesignSet& d = row.d();
            const double q = feed_exponent(f, d);
            if (!(q >= 0) || !std::isfinite(q))
                bad_argument("edge_taper",
                             "a taper below the obliquity factor's own at the feed angle gives no "
                             "Gaussian feed (pattern exponent " +
                                 shown(py::float_(q)) + ")");
            std::vector<ApertureAntenna> antennas;
            // The electrical size as the report works it out for an analysis
            // row: DM x unit factor / (c' / f).
            for (double fr : freqs)
                antennas.push_back(
                    {.q = q,
                     .TE = d.TE,
                     .DS_DM = static_cast<double>(d.DS) / static_cast<double>(d.DM),
                     .DM_wavelengths = d.DM * static_cast<double>(u.metres) * fr / static_cast<double>(C_LIGHT)});
            std::vector<AntennaPattern> patterns(antennas.size());
            {
                py::gil_scoped_release free;
                for (size_t i = 0; i < antennas.size(); ++i) patterns[i] = antenna_pattern(antennas[i], true);
            }
            py::list out;
            for (size_t i = 0; i < patterns.size(); ++i) {
                const AntennaPattern& p = patterns[i];
                py::dict r;
                r["gain_dBi"] = p.gain_dBi;
                r["hpbw_deg"] = p.hpbw_deg;
                r["first_null_deg"] = p.first_null_deg;
                r["first_sidelobe_dB"] = p.sidelobe_dB;
                r["first_sidelobe_deg"] = p.sidelobe_deg;
                r["angle_deg"] = array_of(p.angle_deg);
                r["gain"] = array_of(p.gain_samples_dBi);
                r["DM_wavelengths"] = antennas[i].DM_wavelengths;
                r["q"] = q;
                r["frequency"] = freqs[i];
                out.append(r);
            }
            return scalar ? py::object(out[0]) : py::object(out);
        },
        py::arg("design"), py::arg("unit"), py::arg("frequency"), py::kw_only(), py::arg("edge_taper") = py::none(),
        py::arg("feed") = py::none(), PATTERN_DOC);
}
