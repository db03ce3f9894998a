#pragma once
#include "radiation/gaussian_feed.h"

// Aperture efficiency of a dual-reflector design fed by the Gaussian feed
// (gaussian_feed.h), in double precision.
//
// The dual reflector is replaced by its equivalent paraboloid: a feed ray at
// angle t lands at the aperture radius rho = 2 Fe tan(t/2), and the edge ray
// at TE at DM/2.  Then
//     spillover  = I_P(TE) / I_P(pi)
//     taper      = 2 cot^2(TE/2) I_A(TE)^2 / I_P(TE)
//     blockage   = (1 - I_A(tb) / I_A(TE))^2
//     aperture   = spillover x taper x blockage
// with I_A and I_P the feed's pattern integrals and tb the angle whose ray
// lands at the subreflector's radius DS/2, the centre of the aperture that
// the subreflector shades (Balanis, "Antenna Theory", 4th ed., section 15.4).

struct Efficiency {
    double spillover, taper, blockage, aperture;  // fractions, 0 to 1
    // A feed other than the Gaussian (feed_patterns.h) also brings these,
    // included in `aperture`; the Gaussian's are 1.
    double polarisation = 1, phase = 1;
};

// Angle of the feed ray that lands at radius DS/2 of a main aperture of
// diameter DM: 2 atan((DS/DM) tan(TE/2)), at most TE.
double blockage_angle(double TE, double DS, double DM);

// The four factors from the pattern integrals at TE, at tb and over the
// whole sphere (total_power = I_P(pi)).
Efficiency efficiency_from_integrals(double TE, PatternIntegrals at_TE, PatternIntegrals at_tb, double total_power);

// The four factors of a design with feed angle TE (radians), subreflector
// diameter DS and main diameter DM, fed by the Gaussian pattern of q.
Efficiency gaussian_efficiency(double q, double TE, double DS, double DM);
