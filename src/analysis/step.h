#pragma once
#include "analysis/feed.h"
#include "analysis/scratch.h"

// The computation of one step of the return-loss analysis, which the analysis
// driver (SUBRRF, in the dialogue) runs for every swept value.  No console or
// file text: the analysis dialogue prints what this returns.

// Exponent Q of the power pattern ((1 + cos t)/2)^2 exp(-Q (1 - cos t)) that
// is |L| dB down at half the full beamwidth BW (degrees).  Q = 2 k b.
float pattern_exponent(float BW, float L);

// Full-sphere directivity of that pattern: G = 4Q^2/(2Q - 2 + 1/Q - e^(-2Q)/Q).
float analytic_gain(float Q);

// Whether a feed of full beamwidth BW (degrees) can be L dB (sign ignored)
// down at that beamwidth: the level must exceed the loss of the obliquity
// factor (1 + cos t)/2 there, or the beam parameter b is not positive (and
// the rows of such a feed are not finite).
bool feed_exists(float BW, float L);

// Loss of the obliquity factor at half the beamwidth BW, in dB (positive).
float obliquity_loss(float BW);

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

// One analysis step at frequency f_GHz for a feed of beamwidth BW_deg at the
// level L_dB.  unit_factor: metres per length unit; wavelengths: lengths are
// in wavelengths (the GO estimate then uses a wavelength of exactly 1 unit).
// Opens the scratch file if it is not open yet; when the subreflector is at
// most 400 wavelengths across it samples it, computes the currents and the
// coupling, otherwise the PO return loss is that of |Gamma| = 1 (0 dB).
// Leaves the step's feed in `feed`.  Throws ScratchFileError on file
// failures.
StepResult analysis_step(const AnalysisDesign& d, float unit_factor, bool wavelengths, float f_GHz, float BW_deg,
                         float L_dB, Feed& feed, ScratchFile& file);
