#pragma once
#include "radiation/aperture.h"
#include "radiation/diffraction.h"
#include "radiation/efficiency.h"
#include "radiation/feed.h"
#include "radiation/gaussian_feed.h"

// One dual-reflector antenna at one frequency, and what it radiates: the
// value and the entry that the report and the Python module share.
//
// radiate() gives, from one Antenna,
//   - the aperture efficiency and its factors (efficiency.h),
//   - the aperture-field pattern: gain, beamwidth, first null and sidelobe,
//     optionally the pattern's samples (aperture.h), and the first sidelobe
//     in the limit of a large aperture,
//   - when asked for and within the limits, the pattern with the
//     subreflector by physical optics and its status (diffraction.h).
// The physics and its textbook sources are in those headers.
//
// The feed (feed.h) is the Gaussian, whose efficiency keeps its closed forms
// (gaussian_efficiency; polarisation and phase 1, no cross-polarisation),
// or a pattern.  A pattern's phase centre d over the cone 0..TE is found
// (phase_centre, feed_patterns.h) and, unless the feed keeps its phase
// reference, the pattern is placed there: the efficiency factors
// (feed_efficiency), the aperture method with the complex co-polar field
// and the cross-polar term, the cross-polar peak (cross_polar_peak_dB) and
// the subreflector's currents all take A exp(-j k d cos t).

struct Antenna {
    // The geometry, lengths in one unit (any).
    double DM = 0;  // main reflector diameter
    double FM = 0;  // main focal length
    double DS = 0;  // subreflector diameter
    double TE = 0;  // the subreflector's rim off the feed axis, radians
    bool gregorian = false;
    // The wavelength in the same unit; 0 for an antenna of no given size
    // (the limit of a large aperture: efficiency and sidelobe only).
    double wavelength = 0;
    AntennaFeed feed;
};

// Whether the physical optics may run, as the analysis step decides it from
// its single-precision electrical size (analysis/step.h).
struct RadiateOptions {
    bool samples = false;         // the aperture pattern's samples out to the fifth null
    // With samples, for a main reflector of 50 to 1,000 wavelengths (the
    // sidelobe envelope's, budget.h): the samples out to 20 degrees where
    // the fifth null is nearer.
    bool envelope = false;
    // With envelope, only the samples that can decide its margin (the
    // Gaussian feed; antenna_pattern's mask): for a margin without a pattern.
    bool envelope_only = false;
    bool large_aperture_sidelobe = false;  // the first sidelobe in the limit of a large aperture
    bool diffraction = false;     // the subreflector by physical optics
    bool po_within_size = true;   // the analysis step's decision; false: the status says too large
    int threads = 0;              // workers of the pair kernel; 0: the programs' count
    double pair_cap = DIFFRACTION_PAIR_CAP;
};

struct Radiation {
    Efficiency efficiency{};     // with polarisation and phase
    // A pattern feed: its phase centre over the cone (wavelengths, towards
    // the subreflector; ok false and the rest NaN when none is found or it
    // lies on the range's bound) and the 45-degree cross-polar peak
    // relative to the co-polar gain on the axis, dB (-infinity for a
    // balanced feed; in the limit of a large aperture without a
    // wavelength).  For the Gaussian: ok false, the peak NaN.
    PhaseCentre phase_centre{};
    double cross_polar_peak_dB = PatternFeatures::NONE;
    AntennaPattern aperture;     // NaN without a wavelength
    double large_aperture_sidelobe_dB = PatternFeatures::NONE;
    DiffractionPattern po;       // as default-constructed unless asked for
};

// The efficiency, the aperture-field pattern (sized when a wavelength is
// given) and, with options.diffraction and where the aperture-field model
// gives a gain, the physical-optics pattern at the aperture pattern's sample
// angles (at none without samples).
Radiation radiate(const Antenna& a, const RadiateOptions& options = {});
