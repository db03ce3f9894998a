#include "radiation/aperture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "constants.h"
#include "radiation/gaussian_feed.h"

namespace {

constexpr double NONE = PatternFeatures::NONE;

// The nice step: 1, 2 or 5 times a power of ten, at most `limit`.
double nice_step(double limit) {
    double p = std::pow(10.0, std::floor(std::log10(limit)));
    for (double m : {5.0, 2.0, 1.0})
        if (m * p <= limit) return m * p;
    return p;
}

bool valid(const ApertureAntenna& a, bool sized) {
    if (a.pattern && !(std::isfinite(a.pattern_power) && a.pattern_power > 0)) return false;
    return std::isfinite(a.q) && a.TE > 0 && a.TE < PI_DOUBLE && a.DS_DM >= 0 && a.DS_DM < 1 &&
           (!sized || (std::isfinite(a.DM_wavelengths) && a.DM_wavelengths > 0));
}

}  // namespace

// ---------------------------------------------------------------------------

double aperture_field(const ApertureAntenna& a, double r) {
    double t = std::tan(a.TE / 2);
    double s = r * r * t * t;  // tan^2(t/2) of the ray that lands at r
    double c = 1 / (1 + s);    // cos^2(t/2)
    return std::exp(-a.q * s * c) * c * c;
}

namespace {

// The pattern feed's C and X times cos^2(t/2) at the normalised radius r.
FeedPlanes pattern_aperture_field(const ApertureAntenna& a, double r) {
    double T = std::tan(a.TE / 2);
    double s = r * r * T * T;
    double c = 1 / (1 + s);  // cos^2(t/2)
    FeedPlanes A = a.pattern->at(2 * std::atan(r * T));
    return {co_polar(A) * c, cross_polar(A) * c};
}

double J2(double x) { return x == 0 ? 0.0 : jn(2, x); }

}  // namespace

AperturePattern aperture_pattern(const ApertureAntenna& a, double u_max) {
    AperturePattern p;
    p.ka = PI_DOUBLE * a.DM_wavelengths;
    if (a.pattern) {
        p.complex_field = true;
        p.rule = aperture_quadrature(a.DS_DM, 1, u_max,
                                     [&a](double r) { return std::abs(pattern_aperture_field(a, r).E); });
        p.co.resize(p.rule.r.size());
        p.cross.resize(p.rule.r.size());
        for (size_t i = 0; i < p.co.size(); ++i) {
            FeedPlanes f = pattern_aperture_field(a, p.rule.r[i]);
            p.co[i] = f.E, p.cross[i] = f.H;
        }
        double t = std::tan(a.TE / 2);
        p.power = a.pattern_power / (4 * t * t);
        return p;
    }
    p.rule = aperture_quadrature(a.DS_DM, 1, u_max, [&a](double r) { return aperture_field(a, r); });
    p.field.resize(p.rule.r.size());
    for (size_t i = 0; i < p.field.size(); ++i) p.field[i] = aperture_field(a, p.rule.r[i]);
    double t = std::tan(a.TE / 2);
    p.power = GaussianFeedPattern{a.q}.total_power() / (4 * t * t);
    return p;
}

double aperture_amplitude(const AperturePattern& p, double u) {
    if (p.complex_field) return aperture_integral(p.rule, p.co, u).real();
    return aperture_integral(p.rule, p.field, u);
}

std::complex<double> aperture_co_amplitude(const AperturePattern& p, double u) {
    if (p.complex_field) return aperture_integral(p.rule, p.co, u);
    return aperture_integral(p.rule, p.field, u);
}

std::complex<double> aperture_cross_amplitude(const AperturePattern& p, double u) {
    std::complex<double> s = 0;
    if (!p.complex_field) return s;
    for (size_t i = 0; i < p.rule.r.size(); ++i) s += p.rule.w[i] * p.cross[i] * J2(u * p.rule.r[i]);
    return s;
}

std::complex<double> copolar_field_45(const AperturePattern& p, double theta) {
    double obliquity = (1 + std::cos(theta)) / 2;
    return p.ka * std::sqrt(2 / p.power) * obliquity * aperture_co_amplitude(p, p.ka * std::sin(theta));
}

std::complex<double> crosspolar_field_45(const AperturePattern& p, double theta) {
    double obliquity = (1 + std::cos(theta)) / 2;
    return -p.ka * std::sqrt(2 / p.power) * obliquity * aperture_cross_amplitude(p, p.ka * std::sin(theta));
}

double antenna_gain(const AperturePattern& p, double theta) {
    if (p.complex_field) return std::norm(copolar_field_45(p, theta));
    double A = aperture_amplitude(p, p.ka * std::sin(theta));
    double obliquity = (1 + std::cos(theta)) / 2;
    return p.ka * p.ka * 2 * A * A / p.power * obliquity * obliquity;
}

namespace {

// The march's step in u: a quarter of a unit, against lobes some pi wide.
constexpr double U_STEP = 0.25;
// The first rule covers this much of u; it doubles while more is needed.
constexpr double U_FIRST = 24;
// Nulls and sidelobes are looked for, and samples taken, out to this u at
// most (some 30 beamwidths of a uniform aperture): beyond, the far
// sidelobes are the rim's and the struts' more than the aperture's, and
// the work would grow with the square of the antenna's size.
constexpr double U_LAST = 100;

}  // namespace

AntennaPattern antenna_pattern(const ApertureAntenna& a, bool samples, double reach_deg) {
    AntennaPattern out;
    if (!valid(a, true)) return out;
    double ka = PI_DOUBLE * a.DM_wavelengths;
    const int nulls_wanted = samples ? 5 : 1;
    const double u_end = std::min(ka, U_LAST);
    const double theta_end = ka <= U_LAST ? PI_DOUBLE / 2 : std::asin(U_LAST / ka);
    AperturePattern p;
    PatternFeatures pf;
    for (double u_cap = U_FIRST;; u_cap *= 2) {
        double u_max = std::min(u_cap, u_end);
        p = aperture_pattern(a, u_max);
        double theta_max = u_max >= ka ? PI_DOUBLE / 2 : std::asin(u_max / ka);
        auto G = [&p](double theta) { return antenna_gain(p, theta); };
        pf = analyse_pattern(G, theta_max, U_STEP / ka, nulls_wanted);
        // A sidelobe still rising where this rule ends is looked for further.
        bool done = static_cast<int>(pf.nulls.size()) >= nulls_wanted && !std::isnan(pf.sidelobe) &&
                    (pf.sidelobe_at < theta_max || u_max >= u_end);
        // Fallen below the floor without a null: nothing more to find.
        bool stopped =
            !std::isnan(pf.half_power) && pf.nulls.empty() && G(theta_max) < PatternFeatures::FLOOR * pf.peak;
        if (done || stopped || u_max >= u_end) break;
    }
    if (!(pf.peak > 0)) return out;
    out.gain_dBi = 10 * std::log10(pf.peak);
    out.hpbw_deg = 2 * pf.half_power * DEG_PER_RAD_DOUBLE;
    out.first_null_deg = pf.first_null * DEG_PER_RAD_DOUBLE;
    out.sidelobe_dB = 10 * std::log10(pf.sidelobe);
    out.sidelobe_deg = pf.sidelobe_at * DEG_PER_RAD_DOUBLE;
    if (!samples) return out;

    double step = std::isnan(out.hpbw_deg) ? 1.0 : nice_step(out.hpbw_deg / 20);
    double end = (static_cast<int>(pf.nulls.size()) >= 5 ? pf.nulls[4] : theta_end) * DEG_PER_RAD_DOUBLE;
    end = std::max(end, std::min(reach_deg, 90.0));
    int count = static_cast<int>(std::ceil(end / step - 1e-9));
    double last = std::min(count * step, 90.0) / DEG_PER_RAD_DOUBLE;
    if (ka * std::sin(last) > p.rule.u_max) p = aperture_pattern(a, std::min(ka, ka * std::sin(last)));
    for (int i = 0; i <= count; ++i) {
        double deg = std::min(i * step, 90.0);
        out.angle_deg.push_back(deg);
        out.gain_samples_dBi.push_back(10 * std::log10(antenna_gain(p, deg / DEG_PER_RAD_DOUBLE)));
        const double theta = deg / DEG_PER_RAD_DOUBLE;
        out.co_field.push_back(copolar_field_45(p, theta));
        out.cross_field.push_back(crosspolar_field_45(p, theta));
        out.cross_samples_dBi.push_back(10 * std::log10(std::norm(out.cross_field.back())));
    }
    return out;
}

namespace {

// A(u) of a rule as a power series in v = u^2/4: J0(u r) = sum over m of
// (-v)^m r^(2m) / (m!)^2 summed against the field's moments at the rule's
// nodes is the rule's own sum with j0, regrouped.  The terms add up to at
// most I0(u) A(0) in size, so below u = 16 (I0 < 1e6) the rounding stays
// under 1e-9 of A(0); 44 terms leave a remainder below 1e-20 there.
struct BesselSeries {
    static constexpr double U_LIMIT = 16;
    static constexpr int TERMS = 44;
    std::array<double, TERMS> c{};  // (-1)^m M_m / (m!)^2

    BesselSeries(const ApertureQuadrature& rule, std::span<const double> field) {
        std::vector<double> p(rule.r.size());
        for (size_t i = 0; i < p.size(); ++i) p[i] = rule.w[i] * field[i];
        double factor = 1;  // (-1)^m / (m!)^2
        for (int m = 0; m < TERMS; ++m) {
            double M = 0;
            for (size_t i = 0; i < p.size(); ++i) {
                M += p[i];
                p[i] *= rule.r[i] * rule.r[i];
            }
            c[m] = factor * M;
            factor /= -static_cast<double>((m + 1) * (m + 1));
        }
    }
    double operator()(double u) const {
        double v = u * u / 4, s = 0;
        for (int m = TERMS - 1; m >= 0; --m) s = s * v + c[m];
        return s;
    }
};

}  // namespace

double large_aperture_sidelobe_dB(const ApertureAntenna& a) {
    if (!valid(a, false)) return NONE;
    if (a.pattern) {
        // The complex co-polar field: the march alone.
        for (double u_cap = 2 * BesselSeries::U_LIMIT;; u_cap *= 2) {
            double u_max = std::min(u_cap, U_LAST);
            AperturePattern p = aperture_pattern(a, u_max);
            auto G = [&p](double u) { return std::norm(aperture_co_amplitude(p, u)); };
            PatternFeatures pf = analyse_pattern(G, u_max, 2 * U_STEP, 1);
            if (!std::isnan(pf.sidelobe) && pf.sidelobe_at < u_max) return 10 * std::log10(pf.sidelobe);
            if (u_max >= U_LAST || (std::isnan(pf.first_null) && G(u_max) < PatternFeatures::FLOOR * pf.peak))
                return NONE;
        }
    }
    auto E = [&a](double r) { return aperture_field(a, r); };
    {
        // Most illuminations have their first sidelobe below u = 16: the
        // series there, from a rule good up to that u.
        ApertureQuadrature rule = aperture_quadrature(a.DS_DM, 1, BesselSeries::U_LIMIT, E);
        std::vector<double> field(rule.r.size());
        for (size_t i = 0; i < field.size(); ++i) field[i] = E(rule.r[i]);
        BesselSeries A(rule, field);
        PatternFeatures pf = analyse_pattern(
            [&A](double u) {
                double v = A(u);
                return v * v;
            },
            BesselSeries::U_LIMIT, 2 * U_STEP, 1);
        if (!std::isnan(pf.sidelobe) && pf.sidelobe_at < BesselSeries::U_LIMIT) return 10 * std::log10(pf.sidelobe);
    }
    const double u_end = U_LAST;
    for (double u_cap = 2 * BesselSeries::U_LIMIT;; u_cap *= 2) {
        double u_max = std::min(u_cap, u_end);
        ApertureQuadrature rule = aperture_quadrature(a.DS_DM, 1, u_max, E);
        std::vector<double> field(rule.r.size());
        for (size_t i = 0; i < field.size(); ++i) field[i] = E(rule.r[i]);
        auto G = [&](double u) {
            double A = aperture_integral(rule, field, u);
            return A * A;
        };
        PatternFeatures pf = analyse_pattern(G, u_max, 2 * U_STEP, 1);
        if (!std::isnan(pf.sidelobe) && pf.sidelobe_at < u_max) return 10 * std::log10(pf.sidelobe);
        if (u_max >= u_end || (std::isnan(pf.first_null) && G(u_max) < PatternFeatures::FLOOR * pf.peak)) return NONE;
    }
}
