#pragma once
#include <functional>
#include <limits>
#include <vector>

// Pattern analysis of a power pattern G(x) on 0 <= x <= x_max, x an angle or
// u: what the report calls gain, half-power beamwidth, first null and first
// sidelobe.  NaN marks what does not exist within x_max.
struct PatternFeatures {
    static constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
    // Below this fraction of the peak no null or sidelobe is looked for
    // (a pattern that falls away without nulls, such as that of a narrow
    // Gaussian illumination, ends in rounding noise there).
    static constexpr double FLOOR = 1e-10;
    double peak = 0;            // G(0)
    double half_power = NONE;   // x3 > 0 with G(x3) = G(0)/2 (the half width)
    double first_null = NONE;   // the first minimum of G beyond x3
    double sidelobe = NONE;     // the largest G between the first null and the next minimum, over G(0)
    double sidelobe_at = NONE;  // its x
    std::vector<double> nulls;  // the minima beyond x3, first first, as many as asked for and found
};

// From a callable pattern: a march in steps of `step` (small against a lobe)
// finds each feature, which is then refined (the half-power point to 1e-12
// relative by bisection and secant, minima and maxima by Brent's parabolic
// search to 1e-9 of x_max).  `nulls_wanted` minima are looked for (at least
// one, for the sidelobe).  A minimum at x_max itself is no null; a sidelobe
// still rising at x_max is taken at x_max.  Once the pattern has fallen
// below FLOOR of the peak (-100 dB) without a minimum, no more is looked
// for (a pattern without nulls ends in rounding noise there).
PatternFeatures analyse_pattern(const std::function<double(double)>& G, double x_max, double step,
                                int nulls_wanted = 1);
