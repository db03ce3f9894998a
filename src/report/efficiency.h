#pragma once
#include <string>

#include "analysis/feed.h"

// Aperture efficiency of a dual-reflector design fed by the analysis's
// Gaussian-beam feed, in double precision.
//
// The feed's power pattern is
//     P(t) = ((1 + cos t)/2)^2 exp(-q (1 - cos t)),
// t the angle off the feed axis.  The dual reflector is replaced by its
// equivalent paraboloid: a feed ray at angle t lands at the aperture radius
// rho = 2 Fe tan(t/2), and the edge ray at TE at DM/2.  Then
//     spillover  = I_P(TE) / I_P(pi)
//     taper      = 2 cot^2(TE/2) I_A(TE)^2 / I_P(TE)
//     blockage   = (1 - I_A(tb) / I_A(TE))^2
//     aperture   = spillover x taper x blockage
// with I_A(x) = integral from 0 to x of sqrt(P) tan(t/2) dt (the aperture
// field summed over the aperture), I_P(x) = integral from 0 to x of
// P sin t dt (the power within x), and tb the angle whose ray lands at the
// subreflector's radius DS/2, the centre of the aperture that the
// subreflector shades.

// The two pattern integrals from the axis out to one angle.
struct PatternIntegrals {
    double amplitude;  // I_A
    double power;      // I_P
};

struct Efficiency {
    double spillover, taper, blockage, aperture;  // fractions, 0 to 1
};

// Closed forms for the Gaussian pattern: with u = 1 - cos x,
//     I_A(x) = (1 - exp(-q u/2)) / q
//     I_P(x) = 1/4 integral from 0 to u of (2 - s)^2 exp(-q s) ds,
// evaluated without cancellation for any q (q = 0 and q < 0 included).
PatternIntegrals gaussian_integrals(double q, double x);

// The q of an edge taper and of a horn's beamwidth and level:
// q_of_edge_taper and q_of_beamwidth of the analysis's feed
// (analysis/feed.h).

// Angle of the feed ray that lands at radius DS/2 of a main aperture of
// diameter DM: 2 atan((DS/DM) tan(TE/2)), at most TE.
double blockage_angle(double TE, double DS, double DM);

// The four factors from the pattern integrals at TE, at tb and over the
// whole sphere (total_power = I_P(pi)).
Efficiency efficiency_from_integrals(double TE, PatternIntegrals at_TE, PatternIntegrals at_tb, double total_power);

// The four factors of a design with feed angle TE (radians), subreflector
// diameter DS and main diameter DM, fed by the Gaussian pattern of q.
Efficiency gaussian_efficiency(double q, double TE, double DS, double DM);

// How the feed is chosen for a whole report.
struct FeedChoice {
    enum Kind { EdgeTaper, Horn } kind = EdgeTaper;
    double taper_dB = 10;             // EdgeTaper: the edge taper at each row's TE
    double BW_deg = 0, level_dB = 0;  // Horn: full beamwidth and the level at half of it
};

// One line that names the feed, for the page.
std::string describe_feed(const FeedChoice& f);

// Reads the value of --edge-taper (decibels, 0 or more) or of --feed
// ("BW,LEVEL", 0 < BW < 360, a level whose beam parameter is not negative).
// On failure returns false and says why in `why`.
bool parse_edge_taper(const std::string& text, FeedChoice& f, std::string& why);
bool parse_horn(const std::string& text, FeedChoice& f, std::string& why);
