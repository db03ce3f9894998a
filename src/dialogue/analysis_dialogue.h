#pragma once
#include "analysis/feed.h"
#include "analysis/fused_step.h"
#include "analysis/scratch.h"
#include "dialogue/console.h"
#include "geometry/design.h"

// The analysis driver's settings: they start at zero and persist for the
// whole run, from one sweep and one call of SUBRRF to the next.
struct DriverSettings {
    int unit = 0;         // length unit code as typed
    int kind = 0;         // sweep kind: 1 frequency, 2 beamwidth, 3 edge taper
    int feed_choice = 0;  // how the frequency sweep's feed is given: 1 beamwidth, 2 edge taper
    bool feed_described = false;  // by a feed choice of 1 or 2, or by a beamwidth or edge-taper sweep
    float f = 0;          // frequency, GHz
    GaussianFeed feed{};  // beamwidth and level of the feed
    float start = 0, stop = 0, step = 0;
    long N = 0;
    ScratchFile file{};
    StepWorkspace workspace{};
};

// SUBRRF, the analysis driver: return-loss analysis of one design (lengths
// in the user's unit, TE in radians; it reads DM, FM, FS, A, TE, LS and DS):
// unit prompt, then the sweep menu until the answer 0.
void SUBRRF(Console& c, DriverSettings& s, const DesignSet& d);
