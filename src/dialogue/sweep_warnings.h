#pragma once
#include "analysis/feed.h"
#include "dialogue/console.h"

#include <string>
#include <vector>

// Warnings about the rows of an analysis sweep: input that the analysis
// takes but whose rows mean something other than they seem to.  Each kind
// is given once a sweep, naming the first row it concerns.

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

// Warns about row r what has not been said yet in this sweep:
//   a frequency of 0 or less (no wavelength: the rows mean nothing);
//   a type other than -1 or 1 (the analysed design is no antenna);
//   lengths in wavelengths (unit 5) at a frequency other than 0.2997925 GHz,
//     where PO and the feed gain read them as metres while GO reads them as
//     wavelengths;
//   a subreflector more than 400 wavelengths across, where physical optics
//     is not computed and the PO column shows 0.00;
//   a feed that was never described, or one that no Gaussian beam can be.
void warn_sweep_row(Console& c, SweepWarnings& w, const SweepRow& r);

// The texts of those warnings (what the Python module hands to warnings.warn),
// marked as given in w.
std::vector<std::string> sweep_row_warnings(SweepWarnings& w, const SweepRow& r);
