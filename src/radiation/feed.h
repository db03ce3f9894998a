#pragma once
#include <memory>
#include <string>

#include "radiation/feed_patterns.h"
#include "radiation/gaussian_feed.h"

// The antenna's feed as one value: the Gaussian of the analysis (its
// closed forms, gaussian_feed.h) or any other far-field pattern
// (feed_patterns.h: a corrugated horn, a table read from a file).
//
// A pattern is given about its own reference point on the axis.  Placed
// (the default), its phase centre d over the subreflector's cone 0..TE
// (phase_centre) is put at the design's feed point, and every use takes
//     A_E(t) exp(-j k d cos t),  A_H(t) exp(-j k d cos t);
// with `phase_reference` the reference point itself sits at the feed point
// and A_E, A_H are used as given (a phase error shows in the phase
// efficiency).  Either way the phase centre is found and reported.
struct AntennaFeed {
    enum class Kind { gaussian, pattern };
    Kind kind = Kind::gaussian;
    GaussianFeedPattern gaussian{};              // Kind::gaussian
    std::shared_ptr<const FeedPattern> pattern;  // Kind::pattern, about its reference point
    double whole_power = 0;                      // W of the pattern (feed_patterns.h)
    std::string name;                            // what the faces call it
    bool phase_reference = false;                // use the pattern as given, not placed

    AntennaFeed() = default;
    AntennaFeed(GaussianFeedPattern g) : gaussian(g) {}  // NOLINT: a Gaussian is a feed
};

// A pattern feed with its whole power.
AntennaFeed pattern_feed(FeedPattern f, double whole_power, std::string name, bool phase_reference = false);
// A table (feed_patterns.h, SampledFeed), its whole power exact.
AntennaFeed sampled_feed_value(const SampledFeed& s, std::string name, bool phase_reference = false);
// A corrugated horn of aperture radius a and slant length L, wavelengths
// (L infinite for a flat aperture phase).
AntennaFeed horn_feed(double a_wavelengths, double L_wavelengths, std::string name, bool phase_reference = false);
