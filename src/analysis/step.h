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

// The physical optics of a step runs for a subreflector up to this many
// wavelengths across; above, the PO return loss is that of |Gamma| = 1.
// The console's warning, the report's "not computed" cells, the Python
// module's NaN and the far field's diffraction all read this decision.
inline constexpr float PO_SIZE_LIMIT = 400.0f;

// The subreflector's diameter DS (in a unit of unit_factor metres) over the
// wavelength at f_GHz, in single precision as the step forms it.
float electrical_size(float DS, float unit_factor, float f_GHz);

// Whether physical optics runs for a subreflector of `size` wavelengths
// (false for a size that is not a number).
inline bool po_within_size(float size) { return size <= PO_SIZE_LIMIT; }

// The subreflector is an ellipsoid (a Gregorian) when the eccentricity FS/A
// is below 1, a hyperboloid otherwise (FS/A = 1 or not a number included).
inline bool ellipsoid_subreflector(float FS, float A) { return FS / A < 1.0f; }

// One table row: PO return loss, GO return loss, feed gain at the
// subreflector vertex, all in dB; the electrical size the step worked out
// and whether its physical optics ran.
struct StepResult {
    float po_rl = 0, go_rl = 0, gain = 0;
    float size = 0;             // subreflector diameter in wavelengths
    bool po_computed = false;   // po_within_size(size)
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
// same row, bit for bit, for any number of workers (0: analysis_threads()).
StepResult analysis_step(const AnalysisDesign& d, float unit_factor, bool wavelengths, float f_GHz,
                         const GaussianFeed& feed, StepWorkspace& ws, int threads = 0);
