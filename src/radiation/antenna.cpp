#include "radiation/antenna.h"

#include <cmath>

#include "analysis/fused_step.h"
#include "radiation/budget.h"

Radiation radiate(const Antenna& a, const RadiateOptions& options) {
    Radiation r;
    r.efficiency = gaussian_efficiency(a.feed.q, a.TE, a.DS, a.DM);
    const ApertureAntenna aperture{.q = a.feed.q, .TE = a.TE, .DS_DM = a.DS / a.DM, .DM_wavelengths = 0};
    if (options.large_aperture_sidelobe) r.large_aperture_sidelobe_dB = large_aperture_sidelobe_dB(aperture);
    if (!(a.wavelength > 0)) return r;
    ApertureAntenna sized = aperture;
    sized.DM_wavelengths = a.DM / a.wavelength;
    const double reach =
        options.envelope && envelope_size(sized.DM_wavelengths) ? ENVELOPE_MAX_DEG : 0;
    r.aperture = antenna_pattern(sized, options.samples, reach);
    if (!options.diffraction || !std::isfinite(r.aperture.gain_dBi)) return r;
    const DualReflector d{.DM = a.DM,
                          .FM = a.FM,
                          .DS = a.DS,
                          .TE = a.TE,
                          .gregorian = a.gregorian,
                          .wavelength = a.wavelength,
                          .q = a.feed.q};
    if (!options.po_within_size) {
        r.po.status = DiffractionStatus::too_large;
        r.po.pairs = diffraction_pairs(d, DiffractionSampling{});
        return r;
    }
    r.po = diffraction_pattern(d, r.aperture.angle_deg, options.threads > 0 ? options.threads : analysis_threads(),
                               options.pair_cap);
    return r;
}
