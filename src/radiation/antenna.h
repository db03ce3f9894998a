#pragma once
#include "radiation/aperture.h"
#include "radiation/diffraction.h"
#include "radiation/efficiency.h"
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
    GaussianFeedPattern feed;
};

// Whether the physical optics may run, as the analysis step decides it from
// its single-precision electrical size (analysis/step.h).
struct RadiateOptions {
    bool samples = false;         // the aperture pattern's samples out to the fifth null
    // With samples, for a main reflector of 50 to 1,000 wavelengths (the
    // sidelobe envelope's, budget.h): the samples out to 20 degrees where
    // the fifth null is nearer.
    bool envelope = false;
    bool large_aperture_sidelobe = false;  // the first sidelobe in the limit of a large aperture
    bool diffraction = false;     // the subreflector by physical optics
    bool po_within_size = true;   // the analysis step's decision; false: the status says too large
    int threads = 0;              // workers of the pair kernel; 0: the programs' count
    double pair_cap = DIFFRACTION_PAIR_CAP;
};

struct Radiation {
    Efficiency efficiency{};
    AntennaPattern aperture;     // NaN without a wavelength
    double large_aperture_sidelobe_dB = PatternFeatures::NONE;
    DiffractionPattern po;       // as default-constructed unless asked for
};

// The efficiency, the aperture-field pattern (sized when a wavelength is
// given) and, with options.diffraction and where the aperture-field model
// gives a gain, the physical-optics pattern at the aperture pattern's sample
// angles (at none without samples).
Radiation radiate(const Antenna& a, const RadiateOptions& options = {});
