#pragma once
#include <vector>

#include "analysis/step.h"

// The subreflector's physical-optics currents of the same step, in memory:
// the sample points of step_setup (whatever the subreflector's electrical
// size) with their current elements J dA (M = 0), and the reflection
// coefficient they give at the feed (the step's PO row, without the file).
// For radiating the currents further: points in metres in the analysis frame
// (origin at the main reflector vertex, z toward the main focus), time
// dependence exp(j w t), the feed's k in setup.feed.k.
struct SubreflectorCurrents {
    StepSetup setup;
    std::vector<PointRecord> points;
    cfloat gamma;
};
SubreflectorCurrents subreflector_currents(const AnalysisDesign& d, float unit_factor, float f_GHz,
                                           const GaussianFeed& feed, StepWorkspace& ws,
                                           int threads = analysis_threads());
