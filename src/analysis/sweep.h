#pragma once
#include <string>
#include <vector>

#include "analysis/feed.h"

// The sweeps of the return-loss analysis as the console, the report and the
// Python module share them: the kinds, the feed each row of a sweep is
// computed with, and the warnings about rows whose figures mean something
// other than they seem to.

enum class SweepKind { frequency = 1, beamwidth = 2, edge_taper = 3 };

// The feed of a row whose swept value is x: a frequency sweep keeps the feed
// it was given (`carried`); a beamwidth sweep sets the beamwidth x at the
// carried level; an edge-taper sweep sets the beamwidth to twice the feed
// angle TE (radians) and the level to the taper x.
GaussianFeed row_feed(SweepKind kind, const GaussianFeed& carried, float TE, float x);

// What one row of a sweep is computed from.
struct SweepRow {
    long row;             // 1 for the first row of the sweep
    float f;              // frequency, GHz
    int unit_code;        // length unit as used: 1 in, 2 cm, 3 ft, 4 m, 5 wavelengths
    float unit_factor;    // metres per length unit
    float DS;             // subreflector diameter, in the unit
    float T;              // type of the design: -1 Cassegrain, 1 Gregorian
    GaussianFeed feed;    // the feed of the row
    bool feed_described;  // whether a feed was ever described (by a feed choice or a sweep)
};

// Which warnings a sweep has given so far.
struct SweepWarnings {
    bool frequency = false, type = false, wavelengths = false, size = false, feed = false;
};

// The texts of the warnings about row r that have not been given yet in
// this sweep, marked as given in w:
//   a frequency of 0 or less (no wavelength: the rows mean nothing);
//   a type other than -1 or 1 (the analysed design is no antenna);
//   lengths in wavelengths (unit 5) at a frequency other than 0.2997925 GHz,
//     where PO and the feed gain read them as metres while GO reads them as
//     wavelengths;
//   a subreflector above the physical optics' size limit (PO_SIZE_LIMIT,
//     analysis/step.h), where physical optics is not computed and the PO
//     column shows 0.00;
//   a feed that was never described, or one that no Gaussian beam can be.
std::vector<std::string> sweep_row_warnings(SweepWarnings& w, const SweepRow& r);
