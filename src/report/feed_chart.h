#pragma once
#include <string>

#include "radiation/feed.h"
#include "report/feed_source.h"

// The engineer's own feed on the page: its E- and H-plane patterns on one
// chart (svg.h's chart), in dB relative to the larger on the axis, from the
// axis to some three rim angles (at least 30 degrees past it), with the
// subreflector's rim angle TE (radians) marked by an upright line and the
// E-plane's level there; below it the feed named (feed_source.h).  "" for
// the Gaussian.
std::string feed_figure(const AntennaFeed& feed, const FeedSource& source, double TE, int row);

// What the page says of the rows that keep their swept Gaussian (the rows
// of beamwidth and edge-taper sweeps) when the engineer's own feed is given.
inline constexpr const char* SWEPT_GAUSSIAN_NOTE =
    "The rows of this sweep keep the swept Gaussian feed; the feed given on the command line feeds the geometry "
    "rows and the rows of frequency sweeps.";
