#include "analysis/step.h"

#include "analysis/subreflector.h"
#include "constants.h"

#include <algorithm>
#include <cmath>

float electrical_size(float DS, float unit_factor, float f_GHz) {
    const float lam = C_LIGHT / f_GHz;
    const float DS_m = DS * unit_factor;
    return DS_m / lam;
}

StepSetup step_setup(const AnalysisDesign& d, float unit_factor, float f_GHz, const GaussianFeed& feed) {
    const float k = 2.0f * PI * f_GHz / C_LIGHT;
    const float lam = C_LIGHT / f_GHz;

    // Hyperboloid unless the eccentricity is below 1 (so FS/A = 1 or NaN is
    // treated as a hyperboloid).
    const int type = ellipsoid_subreflector(d.FS, d.A) ? ELLIPSOID : HYPERBOLOID;

    const float fd_main = d.FM / d.DM;
    const float fd_eff = 1.0f / (4.0f * std::tan(d.TE / 2.0f));
    const float DM_m = d.DM * unit_factor;
    const float DS_m = d.DS * unit_factor;
    float As, Bs;
    Vec3 O, F;
    DURGEO(DM_m, DS_m, fd_main, fd_eff, type, As, Bs, O, F);

    StepSetup s;
    s.size = electrical_size(d.DS, unit_factor, f_GHz);
    const float spacing = s.size <= 100.0f ? lam / 4.0f : lam / 2.0f;
    s.sampling = {DS_m, As, Bs, 0.0f, 0.0f, type, O, spacing};
    s.feed = make_feed(k, feed, F);
    return s;
}

namespace {

// The row of a step from its setup and the reflection coefficient of its
// currents.
StepResult step_row(const AnalysisDesign& d, const StepSetup& s, cfloat gamma, float unit_factor, bool wavelengths,
                    float f_GHz) {
    // Gain of the normalised near field on the axis at the subreflector vertex.
    const float r = d.LS * unit_factor;
    cfloat Eth, Eph;
    GAUPAN(s.feed, r, 0.0f, 0.0f, Eth, Eph);
    const float kr = KAPPA_PRIME * r;
    const float g = (Eth.real() * Eth.real() + Eth.imag() * Eth.imag()) * (kr * kr);

    StepResult out;
    out.size = s.size;
    out.po_computed = po_within_size(s.size);
    out.po_rl = -20.0f * std::log10(std::sqrt(gamma.real() * gamma.real() + gamma.imag() * gamma.imag()));

    // Geometrical optics: flat-plate echo g lambda/(8 pi LS) corrected by the
    // vertex curvature, in the user's unit.
    const float lam_u = wavelengths ? 1.0f : C_LIGHT / (f_GHz * unit_factor);
    const float k_u = 2.0f * PI / lam_u;
    const float B = std::sqrt(std::fabs(d.FS * d.FS - d.A * d.A));
    const float p = B * B / d.A;  // semi-latus rectum
    const float plate = g / (4.0f * k_u * d.LS);
    const float curv = s.sampling.type == HYPERBOLOID ? p / (p + d.LS) : p / std::fabs(d.LS - p);
    const float gamma_go = curv * plate;
    out.go_rl = -20.0f * std::log10(gamma_go);
    out.gain = 10.0f * std::log10(g);
    return out;
}

}  // namespace

StepResult analysis_step(const AnalysisDesign& d, float unit_factor, bool wavelengths, float f_GHz,
                         const GaussianFeed& feed, ScratchFile& file, StepWorkspace& ws) {
    const StepSetup s = step_setup(d, unit_factor, f_GHz, feed);
    scratch_open(file);

    // Sampling, currents and coupling in one pass through the file.
    cfloat gamma(1.0f, 0.0f);
    if (po_within_size(s.size)) gamma = sample_currents_coupling(s.sampling, s.feed, file, ws, analysis_threads());
    return step_row(d, s, gamma, unit_factor, wavelengths, f_GHz);
}

StepResult analysis_step(const AnalysisDesign& d, float unit_factor, bool wavelengths, float f_GHz,
                         const GaussianFeed& feed, StepWorkspace& ws, int threads) {
    const StepSetup s = step_setup(d, unit_factor, f_GHz, feed);
    cfloat gamma(1.0f, 0.0f);
    if (po_within_size(s.size))
        gamma = reflection_from_sum(fused_pass(s.sampling, beam_constants(s.feed),
                                               threads > 0 ? threads : analysis_threads(),
                                               [](std::int64_t, PointRecord*, int) {}, ws));
    return step_row(d, s, gamma, unit_factor, wavelengths, f_GHz);
}
