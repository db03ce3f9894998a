#pragma once

// The design set: one set of single-precision quantities that lives for the
// whole run.  Every member starts at 0 and is never cleared; the dialogue
// overwrites members by input and by stepping, the solvers overwrite the
// members they solve for.  Lengths are in the user's unit, TE in radians.
struct DesignSet {
    float DM = 0;           // main reflector diameter
    float FM = 0;           // main focal length
    float LM = 0;           // main vertex to feed phase centre
    float DS = 0;           // subreflector diameter
    float LS = 0;           // feed phase centre to subreflector vertex
    float TE = 0;           // feed half subtended angle (radians)
    float angle_entry = 0;  // feed angle as typed or stepped: degrees, or -f/D(effective)
    float A = 0;            // subreflector semi-axis
    float FS = 0;           // half the interfocal distance of the subreflector
    float TL = 0;           // total length
    float T = 0;            // type as typed: -1 Cassegrain, +1 Gregorian
    float DF = 0;           // feed diameter (minimum blockage)
    float LP = 0;           // phase-centre depth behind the feed aperture
};
