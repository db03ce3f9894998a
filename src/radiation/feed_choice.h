#pragma once
#include "analysis/feed.h"

// How the feed is chosen for a set of designs, the rule the report and the
// Python module share: either an edge taper at each design's own feed angle
// TE (the beam follows TE from design to design) or one Gaussian horn of a
// given beamwidth and level for every design.
struct FeedChoice {
    enum Kind { EdgeTaper, Horn } kind = EdgeTaper;
    double taper_dB = 10;             // EdgeTaper: the edge taper at each row's TE
    double BW_deg = 0, level_dB = 0;  // Horn: full beamwidth and the level at half of it
};

// The Gaussian pattern exponent q the choice gives a design of feed angle TE
// (radians): q_of_edge_taper or q_of_beamwidth of the analysis's feed.
inline double feed_exponent(const FeedChoice& f, double TE) {
    return f.kind == FeedChoice::EdgeTaper ? q_of_edge_taper(TE, f.taper_dB) : q_of_beamwidth(f.BW_deg, f.level_dB);
}
