#include "analysis/step.h"

#include "analysis/coupling.h"
#include "analysis/currents.h"
#include "analysis/fused_step.h"
#include "analysis/subreflector.h"
#include "constants.h"

#include <cmath>

float pattern_exponent(float BW, float L) {
    const float thb = BW / 2.0f * DEG_TO_RAD;
    const float ct = std::cos(thb);
    const float num = std::fabs(L) / 20.0f + 2.0f * std::log10(std::cos(thb / 2.0f));
    return 2.0f * num / ((1.0f - ct) * LOG10E);
}

float analytic_gain(float Q) {
    const float den = 2.0f * Q - 2.0f + 1.0f / Q - std::exp(-2.0f * Q) / Q;
    return 4.0f * (Q * Q) / den;
}

bool feed_exists(float BW, float L) {
    // b = GAUEXP(k, BW, L) scales as 1/k: its sign does not depend on k.
    const float b = GAUEXP(1.0f, BW, L);
    return b > 0.0f && std::isfinite(b);
}

float obliquity_loss(float BW) {
    const float ct = std::cos(BW / 2.0f * DEG_TO_RAD);
    return -20.0f * std::log10((1.0f + ct) / 2.0f);
}

StepResult analysis_step(const AnalysisDesign& d, float unit_factor, bool wavelengths, float f_GHz, float BW_deg,
                         float L_dB, Feed& feed, ScratchFile& file) {
    // Wavelength and wavenumber in the user's unit and in metres.
    const float lam_u = wavelengths ? 1.0f : C_LIGHT / (f_GHz * unit_factor);
    const float k_u = 2.0f * PI / lam_u;
    const float k = 2.0f * PI * f_GHz / C_LIGHT;
    const float lam = C_LIGHT / f_GHz;

    // Hyperboloid unless the eccentricity is below 1 (so FS/A = 1 or NaN is
    // treated as a hyperboloid).
    const float e = d.FS / d.A;
    const int type = e < 1.0f ? ELLIPSOID : HYPERBOLOID;

    const float fd_main = d.FM / d.DM;
    const float fd_eff = 1.0f / (4.0f * std::tan(d.TE / 2.0f));
    const float DM_m = d.DM * unit_factor;
    const float DS_m = d.DS * unit_factor;
    float As, Bs;
    Vec3 O, F;
    DURGEO(DM_m, DS_m, fd_main, fd_eff, type, As, Bs, O, F);

    scratch_open(file);

    const float size = DS_m / lam;  // electrical size, wavelengths
    const bool sampled = size <= 400.0f;
    const float spacing = size <= 100.0f ? lam / 4.0f : lam / 2.0f;

    feed = make_feed(k, BW_deg, L_dB, F, IDENTITY3);

    // Sampling, currents and coupling in one pass through the file: the
    // file SUBGEO, REFGCU and POWCOG would leave, and their Gamma.
    cfloat gamma(1.0f, 0.0f);
    if (sampled && AxialBeam::covers(feed)) {
        const SubreflectorSampling g{DS_m, As, Bs, 0.0f, 0.0f, type, O, spacing};
        gamma = sample_currents_coupling(g, feed, file, analysis_threads());
    } else if (sampled) {  // a beam parameter that is not a number: the passes one by one
        SUBGEO(DS_m, As, Bs, 0.0f, 0.0f, type, O, spacing, file);
        REFGCU(feed, BLOCKN, 0.0f, file);
        gamma = POWCOG(file, feed);
    }

    // Gain of the normalised near field on the axis at the subreflector vertex.
    const float r = d.LS * unit_factor;
    cfloat Eth, Eph;
    GAUPAN(feed, r, 0.0f, 0.0f, Eth, Eph);
    const float kr = KAPPA_PRIME * r;
    const float g = (Eth.real() * Eth.real() + Eth.imag() * Eth.imag()) * (kr * kr);

    StepResult out;
    out.po_rl = -20.0f * std::log10(std::sqrt(gamma.real() * gamma.real() + gamma.imag() * gamma.imag()));

    // Geometrical optics: flat-plate echo g lambda/(8 pi LS) corrected by the
    // vertex curvature, in the user's unit.
    const float B = std::sqrt(std::fabs(d.FS * d.FS - d.A * d.A));
    const float p = B * B / d.A;  // semi-latus rectum
    const float plate = g / (4.0f * k_u * d.LS);
    const float curv = type == HYPERBOLOID ? p / (p + d.LS) : p / std::fabs(d.LS - p);
    const float gamma_go = curv * plate;
    out.go_rl = -20.0f * std::log10(gamma_go);
    out.gain = 10.0f * std::log10(g);
    return out;
}
