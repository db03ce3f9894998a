#pragma once
#include "radiation/diffraction.h"

// The subreflector's currents as the return-loss analysis computes them:
// its sampling (a quarter wavelength up to 100 wavelengths across, half a
// wavelength above), its Gaussian-beam feed in the near-field form (waist
// at the phase centre, the beam's own phase front and widening) and its
// physical-optics currents, in single precision, through the analysis's
// fused pass with an in-memory sink (subreflector_currents,
// analysis/reference/step_currents.h).
// Read into the double-precision current elements of diffraction.h and
// scaled to that feed's normalisation (1 W over the full sphere) by the far
// field on the axis, which is where the analysis matches its beam to the
// pattern (GAUNORM).
//
// The beam's far-field limit differs from the pattern of diffraction.h off
// the axis (exp(-(k b / 2) tan^2 t) / cos^2 t against exp(-k b (1 - cos t)),
// and a paraxial phase front): these currents measure what the analysis's
// feed model does to the gain, the pattern's currents the diffraction alone.

// The currents of d's subreflector for the feed of full beamwidth BW_deg at
// the level L_dB (sign ignored) at half that beamwidth; the lengths of d
// are read as metres.
CurrentElements analysis_currents(const DualReflector& d, float BW_deg, float L_dB, int threads);
