#pragma once
// vantorel.Feed: the feed of a call as one value, the Gaussian (a beamwidth
// and level, or an edge taper at each design's feed angle), a corrugated
// horn or a pattern from a file or from arrays.
#include <pybind11/pybind11.h>

#include <string>

#include "arguments.h"
#include "geometry/design.h"
#include "radiation/antenna.h"
#include "radiation/feed.h"
#include "radiation/feed_choice.h"
#include "radiation/feed_patterns.h"

namespace py = pybind11;

struct PyFeed {
    enum Kind { Gaussian, Horn, Table } kind = Gaussian;
    FeedChoice choice;             // Gaussian
    double radius = 0, slant = 0;  // Horn: in metres when `metres`, else wavelengths; slant infinite when flat
    bool metres = false;           // Horn: given in a length unit
    double frequency_GHz = 0;      // Horn in a unit: the frequency it was given for, 0 for each call's own
    SampledFeed table;             // Table
    std::string name;              // what messages call it
};

// The vantorel.Feed a `feed=` argument holds, or null when it holds
// something else (a (BW, level) pair, None).
const PyFeed* feed_object(py::handle feed);

// A call's feed from its `feed=` and `edge_taper=` arguments: a vantorel.Feed
// of a pattern or a horn (`own`), else the Gaussian they give (`choice`,
// checked); ValueError when both are given or the Gaussian is none.
struct FeedArguments {
    const PyFeed* own = nullptr;
    FeedChoice choice;
};
FeedArguments feed_arguments(py::handle feed, py::handle edge_taper);

// The antenna model's feed of a pattern or horn PyFeed at a frequency (GHz;
// 0 when the call has none): ValueError naming `feed` when a horn given in
// a length unit has no frequency.
AntennaFeed antenna_feed_at(const PyFeed& f, double frequency_GHz);

// The design analysed at f_GHz as the antenna model takes it: its lengths in
// metres (in wavelengths, each unit the wavelength c/f), the subreflector's
// shape from its eccentricity, fed by a vantorel.Feed's own pattern or, when
// `own` is null, by the Gaussian of exponent q.
Antenna antenna_at(const DesignSet& d, const LengthUnit& u, double f_GHz, const PyFeed* own, double q);
// Metres per design unit at f_GHz in double precision (in wavelengths, c/f).
double metres_per_unit(const LengthUnit& u, double f_GHz);

void bind_feed(py::module_& m);
