/*
 * Turns one antenna's radiate() result into its budget: gain and spillovers, antenna temperature
 * and G/T at the main and extra elevations, the surface loss and the sidelobe-envelope margin.
 * Physical-optics values are preferred wherever they were computed, with the aperture method as
 * the fallback.
 */
#include "radiation/antenna_budget.h"

#include <algorithm>
#include <cmath>

#include "constants.h"

std::function<double(double)> feed_power_pattern(const Antenna& a) {
    // A pattern kind with a null pattern falls through to the Gaussian.
    if (a.feed.kind == AntennaFeed::Kind::pattern && a.feed.pattern) {
        const std::shared_ptr<const FeedPattern> feed = a.feed.pattern;
        return [feed](double t) {
            const FeedPlanes A = feed->at(t);
            return 0.5 * (std::norm(A.E) + std::norm(A.H));
        };
    }
    const GaussianFeedPattern feed = a.feed.gaussian;
    return [feed](double t) { return 0.5 * (std::norm(feed.amplitude_E(t)) + std::norm(feed.amplitude_H(t))); };
}

std::vector<double> envelope_gain_samples(const Radiation& r) {
    const std::vector<double>& ap = r.aperture.gain_samples_dBi;
    const DiffractionPattern& po = r.po;
    const bool po_samples = po.status == DiffractionStatus::computed && po.E_dBi.size() == ap.size() &&
                            po.H_dBi.size() == ap.size();
    if (!po_samples) return ap;
    std::vector<double> g(ap.size());
    for (size_t i = 0; i < g.size(); ++i) g[i] = std::max(po.E_dBi[i], po.H_dBi[i]);
    return g;
}

AntennaBudget antenna_budget(const Antenna& a, const Radiation& r, const BudgetInputs& in) {
    AntennaBudget b;
    // Without a positive wavelength, DM and FM every field stays NaN and both per-elevation
    // vectors stay empty.
    if (!(a.wavelength > 0) || !(a.DM > 0) || !(a.FM > 0)) return b;
    b.rms_tenth = rms_for_tenth_dB(a.wavelength);
    // Without rms the loss is 0, so G/T carries no surface term, and surface_loss_dB stays NaN.
    const double loss = in.surface ? surface_loss_dB(a.wavelength, in.rms_main, in.rms_sub) : 0;
    if (in.surface) b.surface_loss_dB = loss;

    const bool po = r.po.status == DiffractionStatus::computed;
    b.gain_dBi = po ? r.po.gain_dBi : r.aperture.gain_dBi;
    // In the aperture fallback a spillover efficiency of 0.92 gives a subreflector spillover of
    // 0.08.
    b.sub_spillover = po ? r.po.sub_spillover : 1 - r.efficiency.spillover;
    b.main_spillover = po ? r.po.main_spillover : 0;

    if (std::isfinite(b.sub_spillover) && std::isfinite(b.main_spillover) && a.TE > 0 && a.TE < PI_DOUBLE) {
        NoiseBudget nb{.El = 0,
                       .TE = a.TE,
                       .thetaM = 2 * std::atan(a.DM / (4 * a.FM)),
                       .sub_spillover = b.sub_spillover,
                       .main_spillover = b.main_spillover};
        const auto P = feed_power_pattern(a);
        auto at = [&](double El_deg) {
            // One NoiseBudget is reused, with only El rewritten (degrees to radians) on each call.
            nb.El = El_deg / DEG_PER_RAD_DOUBLE;
            return antenna_temperature(in.sky, nb, P);
        };
        b.T_A = at(in.elevation_deg);
        b.g_over_t_dBK = g_over_t_dBK(b.gain_dBi, loss, b.T_A, in.receiver_K);
        for (double El : in.elevations_deg) {
            const double T = at(El);
            b.T_A_at.push_back(T);
            b.g_over_t_at.push_back(g_over_t_dBK(b.gain_dBi, loss, T, in.receiver_K));
        }
    } else {
        // One NaN per requested elevation keeps these vectors the same length as elevations_deg.
        b.T_A_at.assign(in.elevations_deg.size(), AntennaBudget::NONE);
        b.g_over_t_at.assign(in.elevations_deg.size(), AntennaBudget::NONE);
    }

    const double DM_wavelengths = b.DM_wavelengths = a.DM / a.wavelength;
    // The margin needs at least two pattern samples as well as a size inside the envelope's range.
    if (envelope_size(DM_wavelengths) && r.aperture.angle_deg.size() >= 2) {
        b.envelope_checked = true;
        b.envelope = envelope_margin(r.aperture.angle_deg, envelope_gain_samples(r), DM_wavelengths);
    }
    return b;
}
