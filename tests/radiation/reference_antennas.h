#pragma once
// The reference designs of the analysis tests as antennas for the
// diffraction's tests: main diameter 10, main vertex to feed 1, feed to
// subreflector 3, TE 20 degrees (semi-axis A and focal half-distance FS of
// the subreflector given), with a 12 dB edge taper, scaled so that the
// subreflector is `size` wavelengths across.
#include <cmath>
#include <numbers>

#include "radiation/diffraction.h"

namespace reference_antennas {

inline constexpr double DEG = std::numbers::pi / 180.0;

// Exponent q of the feed power pattern cos^4(t/2) exp(-q (1 - cos t)) that is
// `taper_dB` down at t = TE.
inline double taper_exponent(double TE, double taper_dB) {
    return (taper_dB / 10.0 * std::log(10.0) + 4.0 * std::log(std::cos(TE / 2.0))) / (1.0 - std::cos(TE));
}

struct Reference {
    double FM, DS, A, FS;
    bool gregorian;
};
inline constexpr Reference CASSEGRAIN{5.073518, 2.317261, 0.963241, 2.036759, false};
inline constexpr Reference GREGORIAN{3.301440, 1.866680, 1.849280, 1.150720, true};

inline DualReflector antenna(const Reference& r, double size) {
    DualReflector d;
    d.DM = 10.0;
    d.FM = r.FM;
    d.DS = r.DS;
    d.TE = 20.0 * DEG;
    d.gregorian = r.gregorian;
    d.wavelength = r.DS / size;
    d.q = taper_exponent(d.TE, 12.0);
    return d;
}

inline double dB(double x) { return 10.0 * std::log10(x); }

}  // namespace reference_antennas
