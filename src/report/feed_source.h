#pragma once
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "radiation/feed.h"
#include "radiation/feed_patterns.h"

// The engineer's own feed for the report: a pattern read from a file
// (--feed-pattern FILE, a CSV pattern or a cut file, feed_files.h) or a
// corrugated horn (--corrugated-horn RADIUS[,SLANT] in the design's length
// unit, or RADIUSw[,SLANTw] in wavelengths), with --phase-reference keeping
// the pattern's own reference point at the design's feed point instead of
// its phase centre.  Without either the report's Gaussian (FeedChoice)
// feeds every row.
//
// Which rows take it: every geometry row, and every analysis row of a
// frequency sweep; the rows of beamwidth and edge-taper sweeps keep their
// swept Gaussian.  A table is the same at every frequency; a horn given in
// the design's unit is RADIUS / wavelength wavelengths at each row's own
// wavelength (geometry rows need --frequency and --unit for it).
struct FeedSource {
    enum Kind { Gaussian, Table, Horn } kind = Gaussian;
    std::string file;                                        // Table: the file as named on the command line
    SampledFeed table;                                       // Table: its samples
    std::string cuts;                                        // Table from a cut file: the cuts used
    double radius = 0;                                       // Horn: aperture radius
    double slant = std::numeric_limits<double>::infinity();  // Horn: slant length, infinite when not given
    bool in_wavelengths = false;                             // Horn: RADIUSw[,SLANTw]
    bool phase_reference = false;
    bool pattern() const { return kind != Gaussian; }
    // Horn: the feed last made of it, for the scale it was made at (its
    // pattern and whole power cost tens of milliseconds and do not depend on
    // the row; antenna_feed_of makes it again only for another wavelength).
    mutable std::shared_ptr<const AntennaFeed> made;
    mutable double made_scale = 0;
};

// Reads the value of --corrugated-horn: RADIUS[,SLANT] or RADIUSw[,SLANTw],
// positive numbers, SLANT above RADIUS.  False and why.
bool parse_corrugated_horn(const std::string& text, FeedSource& s, std::string& why);

// The feed of a design whose wavelength is `wavelength` in the unit of
// RADIUS (0 when not known): false when a horn in the design's unit has no
// wavelength.
bool antenna_feed_of(const FeedSource& s, double wavelength, AntennaFeed& feed);

// One line that names the feed, for the page: "the tabulated pattern FILE
// (cuts ...)" or "a corrugated horn of radius ... ".
std::string describe_feed_source(const FeedSource& s);
