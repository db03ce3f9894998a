#pragma once
#include "analysis/feed.h"
#include "analysis/fused_step.h"
#include "analysis/scratch.h"

// The computation of one step of the return-loss analysis, which the analysis
// driver (SUBRRF, in the dialogue) runs for every swept value.  No console or
// file text: the analysis dialogue prints what this returns.

// The single design handed to the analysis, lengths in the user's unit,
// TE in radians.
struct AnalysisDesign {
    float DM, FM, FS, A, TE, LS, DS;
};

// One table row: PO return loss, GO return loss, feed gain at the
// subreflector vertex, all in dB.
struct StepResult {
    float po_rl, go_rl, gain;
};

// The subreflector and the feed of a step at f_GHz, in metres: the conic
// rebuilt from the design (hyperboloid unless FS/A is below 1) and its
// sampling (spacing a quarter wavelength up to 100 wavelengths across, half
// a wavelength above), the feed at its phase centre.  unit_factor: metres
// per length unit.
struct StepSetup {
    SubreflectorSampling sampling;
    Feed feed;
    float size;  // subreflector diameter in wavelengths
};
StepSetup step_setup(const AnalysisDesign& d, float unit_factor, float f_GHz, const GaussianFeed& feed);

// One analysis step at frequency f_GHz for the feed.  unit_factor: metres per
// length unit; wavelengths: lengths are in wavelengths (the GO estimate then
// uses a wavelength of exactly 1 unit).  Opens the scratch file if it is not
// open yet; when the subreflector is at most 400 wavelengths across it
// samples it, computes the currents and the coupling in one pass through the
// file, otherwise the PO return loss is that of |Gamma| = 1 (0 dB).  A feed
// whose beam parameter is not a number gives terms that are not numbers,
// and so a PO return loss that is not one.  Throws ScratchFileError on file
// failures.
StepResult analysis_step(const AnalysisDesign& d, float unit_factor, bool wavelengths, float f_GHz,
                         const GaussianFeed& feed, ScratchFile& file, StepWorkspace& ws);

// The same step without the scratch file (the Python module's analysis): the
// currents are formed and summed block by block in memory and not kept.  The
// same row, bit for bit.
StepResult analysis_step(const AnalysisDesign& d, float unit_factor, bool wavelengths, float f_GHz,
                         const GaussianFeed& feed, StepWorkspace& ws);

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
