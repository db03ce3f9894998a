/*
 * Works out what one dual-reflector antenna radiates, in a fixed order: the feed's efficiency
 * factors first, then the aperture-field pattern, then, if asked for, the physical-optics pattern.
 * A pattern feed first needs a usable phase centre, and the pattern placed there is shared by
 * every later step. A Gaussian feed takes the closed-form efficiency instead. Each early return
 * leaves the later fields of Radiation at their defaults, so callers read NaN or
 * default-constructed values for whatever was not reached.
 */
#include "radiation/antenna.h"

#include <cmath>

#include "analysis/fused_step.h"
#include "radiation/budget.h"

namespace {

// The pattern feed as every part of the model takes it: placed at its
// phase centre unless it keeps its reference point.
std::shared_ptr<const FeedPattern> feed_as_used(const AntennaFeed& f, const PhaseCentre& pc) {
    // With phase_reference the caller's pattern is shared as is; otherwise a new pattern is built,
    // shifted to the phase-centre depth pc.d.
    if (f.phase_reference) return f.pattern;
    return std::make_shared<const FeedPattern>(placed_feed(*f.pattern, pc.d));
}

}  // namespace

Radiation radiate(const Antenna& a, const RadiateOptions& options) {
    Radiation r;
    std::shared_ptr<const FeedPattern> pattern;
    if (a.feed.kind == AntennaFeed::Kind::pattern) {
        constexpr double NaN = PatternFeatures::NONE;
        // Starting every factor at NaN means a return at the next check reports no efficiency
        // rather than zeros.
        r.efficiency = {NaN, NaN, NaN, NaN, NaN, NaN};
        r.phase_centre = phase_centre(*a.feed.pattern, a.TE);
        // No phase centre, one on the range's bound, or a DM that is not positive (NaN included)
        // ends here; the DS / DM ratio below needs DM > 0.
        if (!r.phase_centre.ok || r.phase_centre.on_bound || !(a.DM > 0)) return r;
        pattern = feed_as_used(a.feed, r.phase_centre);
        const FeedEfficiency e = feed_efficiency(*pattern, a.feed.whole_power, a.TE, a.DS / a.DM);
        r.efficiency = {.spillover = e.spillover,
                        .taper = e.taper,
                        .blockage = e.blockage,
                        .aperture = e.aperture,
                        .polarisation = e.polarisation,
                        .phase = e.phase};
    } else {
        r.efficiency = gaussian_efficiency(a.feed.gaussian.q, a.TE, a.DS, a.DM);
    }
    // For the Gaussian feed `pattern` stays null, so its power is 0 and the aperture takes the
    // Gaussian field.
    const double pattern_power = pattern ? a.feed.whole_power : 0.0;
    // DM_wavelengths 0 marks the unsized aperture, which only the large-aperture sidelobe uses.
    const ApertureAntenna aperture{.q = a.feed.gaussian.q,
                                   .TE = a.TE,
                                   .DS_DM = a.DS / a.DM,
                                   .DM_wavelengths = 0,
                                   .pattern = pattern,
                                   .pattern_power = pattern_power};
    if (options.large_aperture_sidelobe) r.large_aperture_sidelobe_dB = large_aperture_sidelobe_dB(aperture);
    const bool sized = a.wavelength > 0;
    if (pattern) r.cross_polar_peak_dB = cross_polar_peak_dB(*pattern, a.TE, a.DS / a.DM, sized ? a.DM / a.wavelength : 0);
    if (!sized) return r;
    ApertureAntenna sized_aperture = aperture;
    sized_aperture.DM_wavelengths = a.DM / a.wavelength;
    // Samples reach 20 degrees only with the envelope option and a main reflector in the
    // envelope's size range; 0 leaves them ending at the fifth null.
    const double reach = options.envelope && envelope_size(sized_aperture.DM_wavelengths) ? ENVELOPE_MAX_DEG : 0;
    const SampleMask mask{.from_deg = envelope_theta_min_deg(sized_aperture.DM_wavelengths),
                          .to_deg = ENVELOPE_MAX_DEG,
                          .limit_dBi = envelope_dBi};
    r.aperture = antenna_pattern(sized_aperture, options.samples, reach,
                                 options.threads > 0 ? options.threads : analysis_threads(),
                                 reach > 0 && options.envelope_only ? &mask : nullptr);
    // A non-finite aperture gain (no peak found) skips physical optics, leaving r.po default.
    if (!options.diffraction || !std::isfinite(r.aperture.gain_dBi)) return r;
    const DualReflector d{.DM = a.DM,
                          .FM = a.FM,
                          .DS = a.DS,
                          .TE = a.TE,
                          .gregorian = a.gregorian,
                          .wavelength = a.wavelength,
                          .q = a.feed.gaussian.q,
                          .pattern = pattern,
                          .pattern_power = pattern_power};
    if (!options.po_within_size) {
        r.po.status = DiffractionStatus::too_large;
        // Only the pair count is reported for an antenna judged too large; no pattern is computed.
        r.po.pairs = diffraction_pairs(d, DiffractionSampling{});
        return r;
    }
    // The PO pattern is taken at the aperture samples' angles, so without samples it has none.
    r.po = diffraction_pattern(d, r.aperture.angle_deg, options.threads > 0 ? options.threads : analysis_threads(),
                               options.pair_cap);
    return r;
}
