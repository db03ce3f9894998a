/*
 * Computes equivalent-paraboloid efficiency factors. blockage_angle finds the feed angle whose ray
 * reaches the subreflector's radius, efficiency_from_integrals turns the pattern integrals into
 * spillover, taper and blockage, and gaussian_efficiency supplies both from a Gaussian pattern.
 */
#include "radiation/efficiency.h"

#include <algorithm>
#include <cmath>

double blockage_angle(double TE, double DS, double DM) {
    // The min keeps tb at or below TE even when DS exceeds DM.
    return std::min(TE, 2 * std::atan(DS / DM * std::tan(TE / 2)));
}

Efficiency efficiency_from_integrals(double TE, PatternIntegrals at_TE, PatternIntegrals at_tb, double total_power) {
    Efficiency e{};
    double t = std::tan(TE / 2);
    e.spillover = at_TE.power / total_power;
    e.taper = 2 / (t * t) * at_TE.amplitude * at_TE.amplitude / at_TE.power;
    double unshaded = 1 - at_tb.amplitude / at_TE.amplitude;
    e.blockage = unshaded * unshaded;
    e.aperture = e.spillover * e.taper * e.blockage;
    return e;
}

Efficiency gaussian_efficiency(double q, double TE, double DS, double DM) {
    const GaussianFeedPattern feed{q};
    double tb = blockage_angle(TE, DS, DM);
    return efficiency_from_integrals(TE, feed.integrals(TE), feed.integrals(tb), feed.total_power());
}
