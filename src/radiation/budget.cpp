#include "radiation/budget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "constants.h"

namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

// Adaptive Simpson on [a, b] to an absolute tolerance, with Richardson's
// correction; depth-limited (the integrands here are bounded and smooth
// but for one steep edge, which the bisection finds).
template <class F>
double simpson_step(const F& f, double a, double b, double fa, double fm, double fb, double whole, double tol,
                    int depth) {
    const double m = 0.5 * (a + b), lm = 0.5 * (a + m), rm = 0.5 * (m + b);
    const double flm = f(lm), frm = f(rm);
    const double left = (m - a) / 6 * (fa + 4 * flm + fm), right = (b - m) / 6 * (fm + 4 * frm + fb);
    const double delta = left + right - whole;
    if (depth <= 0 || std::fabs(delta) <= 15 * tol) return left + right + delta / 15;
    return simpson_step(f, a, m, fa, flm, fm, left, tol / 2, depth - 1) +
           simpson_step(f, m, b, fm, frm, fb, right, tol / 2, depth - 1);
}

template <class F>
double adaptive_simpson(const F& f, double a, double b, double tol) {
    if (!(b > a)) return 0;
    const double fa = f(a), fb = f(b), fm = f(0.5 * (a + b));
    return simpson_step(f, a, b, fa, fm, fb, (b - a) / 6 * (fa + 4 * fm + fb), tol, 40);
}

}  // namespace

double brightness(const SkyModel& sky, double e) {
    if (!(e > 0)) return sky.ground_K;
    const double s = std::sin(e);
    const double transmission = std::exp(-sky.zenith_opacity / s);
    return sky.cmb_K * transmission + sky.atmosphere_K * (1 - transmission);
}

double mean_brightness(const SkyModel& sky, double El, double a) {
    // sin e(b) = s0 + s1 cos b, symmetric in b: the mean over 0 <= b <= pi.
    const double s0 = std::sin(El) * std::cos(a), s1 = std::cos(El) * std::sin(a);
    auto T = [&](double b) {
        const double s = std::clamp(s0 + s1 * std::cos(b), -1.0, 1.0);
        return brightness(sky, std::asin(s));
    };
    if (!(std::fabs(s1) > 1e-15)) return T(0);
    // Above the horizon for b < b*, below it after (s1 > 0 for 0 < a < pi
    // and |El| < pi/2); the ground part is exact.
    const double c = -s0 / s1;
    if (c >= 1) return sky.ground_K;
    if (c <= -1) return adaptive_simpson(T, 0, PI_DOUBLE, 1e-7) / PI_DOUBLE;
    const double b_star = std::acos(c);
    return (adaptive_simpson(T, 0, b_star, 1e-7) + sky.ground_K * (PI_DOUBLE - b_star)) / PI_DOUBLE;
}

double antenna_temperature(const SkyModel& sky, const NoiseBudget& b, const std::function<double(double)>& P) {
    const double sky_on_axis = brightness(sky, b.El);
    double T = (1 - b.sub_spillover - b.main_spillover) * sky_on_axis;
    if (b.main_spillover != 0) T += b.main_spillover * mean_brightness(sky, b.El, PI_DOUBLE - b.thetaM);
    if (b.sub_spillover != 0) {
        // Tbar has kinks where the cone of half angle a first touches the
        // horizon (a = |El|) and where it leaves it (a = pi - |El|): the
        // integral is split there.
        std::vector<double> edges{b.TE, PI_DOUBLE};
        for (double k : {std::fabs(b.El), PI_DOUBLE - std::fabs(b.El)})
            if (k > b.TE && k < PI_DOUBLE) edges.push_back(k);
        std::sort(edges.begin(), edges.end());
        double num = 0, den = 0;
        for (size_t i = 0; i + 1 < edges.size(); ++i) {
            num += adaptive_simpson([&](double t) { return mean_brightness(sky, b.El, t) * P(t) * std::sin(t); },
                                    edges[i], edges[i + 1], 1e-9);
            den += adaptive_simpson([&](double t) { return P(t) * std::sin(t); }, edges[i], edges[i + 1], 1e-12);
        }
        // No power beyond TE: the spillover's directions are not defined;
        // it is taken to see the sky on the axis.
        T += b.sub_spillover * (den > 0 ? num / den : sky_on_axis);
    }
    return T;
}

double g_over_t_dBK(double gain_dBi, double surface_loss_dB, double T_A, double T_receiver) {
    return gain_dBi - surface_loss_dB - 10 * std::log10(T_A + T_receiver);
}

double surface_loss_dB(double wavelength, double rms_main, double rms_sub) {
    const double k4 = 4 * PI_DOUBLE / wavelength;
    return 10 * std::log10(std::exp(1.0)) * k4 * k4 * (rms_main * rms_main + rms_sub * rms_sub);
}

double rms_for_tenth_dB(double wavelength) { return wavelength * std::sqrt(0.01 * std::log(10.0)) / (4 * PI_DOUBLE); }

double envelope_theta_min_deg(double DM_wavelengths) {
    return std::max(1.0, 100.0 / DM_wavelengths);  // 100 lambda / DM read in degrees, as the envelope states it
}

double envelope_dBi(double theta_deg) { return 29 - 25 * std::log10(theta_deg); }

EnvelopeMargin envelope_margin(std::span<const double> theta, std::span<const double> G, double DM_wavelengths) {
    EnvelopeMargin m{NONE, NONE, envelope_theta_min_deg(DM_wavelengths)};
    const double lo = m.theta_min_deg, hi = ENVELOPE_MAX_DEG;
    const size_t n = std::min(theta.size(), G.size());
    auto consider = [&](double t, double g) {
        const double margin = envelope_dBi(t) - g;
        if (std::isnan(margin)) return;
        if (std::isnan(m.margin_dB) || margin < m.margin_dB) {
            m.margin_dB = margin;
            m.worst_deg = t;
        }
    };
    // At theta_min itself, between the samples around it.
    for (size_t i = 0; i + 1 < n; ++i)
        if (theta[i] <= lo && lo <= theta[i + 1] && theta[i + 1] > theta[i]) {
            const double w = (lo - theta[i]) / (theta[i + 1] - theta[i]);
            consider(lo, G[i] + w * (G[i + 1] - G[i]));
            break;
        }
    if (std::isnan(m.margin_dB)) return {NONE, NONE, m.theta_min_deg};
    for (size_t i = 0; i < n; ++i)
        if (theta[i] >= lo && theta[i] <= hi) consider(theta[i], G[i]);
    return m;
}
