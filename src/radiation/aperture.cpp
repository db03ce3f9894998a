#include "radiation/aperture.h"

#include "analysis/workers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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

namespace {

void resize_samples(AntennaPattern& out, size_t n) {
    out.angle_deg.resize(n);
    out.gain_samples_dBi.resize(n);
    out.co_field.resize(n);
    out.cross_field.resize(n);
    out.cross_samples_dBi.resize(n);
}

// f(k) for k < n, in `threads` fixed contiguous runs on the pool.
template <class F>
void run_samples(size_t n, int threads, F&& f) {
    if (n == 0) return;
    const size_t workers = std::clamp<size_t>(static_cast<size_t>(std::max(threads, 1)), 1, n);
    run_workers(static_cast<std::int64_t>(workers), [&](std::int64_t part) {
        const size_t w = static_cast<size_t>(part);
        for (size_t k = n * w / workers; k < n * (w + 1) / workers; ++k) f(k);
    });
}

// The sample at `deg` into place k of out; without `cross`, the
// cross-polar sample NaN.
void take_sample(const AperturePattern& p, double deg, AntennaPattern& out, size_t k, bool cross = true) {
    const double theta = deg / DEG_PER_RAD_DOUBLE;
    out.angle_deg[k] = deg;
    if (p.complex_field) {
        out.co_field[k] = copolar_field_45(p, theta);
        out.gain_samples_dBi[k] = 10 * std::log10(std::norm(out.co_field[k]));
    } else {
        // antenna_gain's and copolar_field_45's arithmetic on one A(u).
        const double A = aperture_amplitude(p, p.ka * std::sin(theta));
        const double obliquity = (1 + std::cos(theta)) / 2;
        out.gain_samples_dBi[k] = 10 * std::log10(p.ka * p.ka * 2 * A * A / p.power * obliquity * obliquity);
        out.co_field[k] = p.ka * std::sqrt(2 / p.power) * obliquity * A;
    }
    if (!cross) {
        out.cross_field[k] = PatternFeatures::NONE;
        out.cross_samples_dBi[k] = PatternFeatures::NONE;
        return;
    }
    out.cross_field[k] = crosspolar_field_45(p, theta);
    out.cross_samples_dBi[k] = 10 * std::log10(std::norm(out.cross_field[k]));
}

// W of the aperture's feed over 4 T^2, T = tan(TE / 2) (AperturePattern's power).
double aperture_power(const ApertureAntenna& a) {
    const double t = std::tan(a.TE / 2);
    return (a.pattern ? a.pattern_power : GaussianFeedPattern{a.q}.total_power()) / (4 * t * t);
}

// The bound's gain is raised by this much before it rules a sample out
// (the quadrature's and the rounding's part, with room to spare).
constexpr double BOUND_ROOM_DB = 0.1;
// A block of samples spans u up to this factor, and at least BLOCK_MIN samples.
constexpr double BLOCK_GROWTH = 1.1;
constexpr size_t BLOCK_MIN = 32;

// Samples 0..count of antenna_pattern at `step` degrees under the mask:
// blocks from the sample at or below from_deg outwards, each on its own
// quadrature good up to its last u; the cross-polar samples left out.
void masked_samples(const ApertureAntenna& a, double step, size_t count, const SampleMask& mask, int threads,
                    AntennaPattern& out) {
    const double ka = PI_DOUBLE * a.DM_wavelengths;
    const AmplitudeBound bound = aperture_amplitude_bound(a);
    const double power = aperture_power(a);
    auto deg_of = [&](size_t i) { return std::min(static_cast<double>(i) * step, 90.0); };
    auto u_of = [&](size_t i) { return ka * std::sin(deg_of(i) / DEG_PER_RAD_DOUBLE); };
    const size_t first = std::min(count, static_cast<size_t>(std::max(0.0, std::floor(mask.from_deg / step))));
    double least = std::numeric_limits<double>::infinity();  // the least margin so far
    auto wanted = [&](size_t i) {
        if (i <= first + 1) return true;
        const double deg = deg_of(i);
        if (deg > mask.to_deg) return false;
        if (!std::isfinite(least)) return true;
        const double u = u_of(i), B = bound(u), obliquity = (1 + std::cos(deg / DEG_PER_RAD_DOUBLE)) / 2;
        const double G = 10 * std::log10(ka * ka * 2 * B * B / power * obliquity * obliquity);
        return !(G + BOUND_ROOM_DB < mask.limit_dBi(deg) - least);
    };
    AntennaPattern block;
    for (size_t next = first; next <= count && deg_of(next) <= std::max(mask.to_deg, deg_of(first + 1));) {
        size_t end = next + 1;
        while (end <= count && (end < next + BLOCK_MIN || u_of(end) <= BLOCK_GROWTH * u_of(next))) ++end;
        std::vector<size_t> want;
        for (size_t i = next; i < end; ++i)
            if (wanted(i)) want.push_back(i);
        next = end;
        if (want.empty()) continue;
        const AperturePattern p = aperture_pattern(a, std::min(ka, std::max(u_of(want.back()), 1.0)));
        resize_samples(block, want.size());
        run_samples(want.size(), threads, [&](size_t k) { take_sample(p, deg_of(want[k]), block, k, false); });
        for (size_t k = 0; k < want.size(); ++k) {
            const double deg = block.angle_deg[k];
            if (deg >= mask.from_deg && deg <= mask.to_deg)
                least = std::min(least, mask.limit_dBi(deg) - block.gain_samples_dBi[k]);
            out.angle_deg.push_back(deg);
            out.gain_samples_dBi.push_back(block.gain_samples_dBi[k]);
            out.co_field.push_back(block.co_field[k]);
            out.cross_field.push_back(block.cross_field[k]);
            out.cross_samples_dBi.push_back(block.cross_samples_dBi[k]);
        }
    }
}

}  // namespace

AmplitudeBound aperture_amplitude_bound(const ApertureAntenna& a) {
    // The co-polar field: the Gaussian's, or the pattern's complex one.
    auto f = [&a](double r) -> std::complex<double> {
        return a.pattern ? pattern_aperture_field(a, r).E : std::complex<double>(aperture_field(a, r));
    };
    const double b = a.DS_DM, h = 1e-5;
    auto slope = [&f, h](double r) { return (f(r + h) - f(r - h)) / (2 * h); };
    // (r f')' by differences of r f'.
    auto g = [&](double r) { return ((r + h) * slope(r + h) - (r - h) * slope(r - h)) / (2 * h); };
    // A tabulated pattern's kinks (its nodes, its last angle) within the
    // aperture: each piece is integrated by parts on its own, so the jumps
    // of f and of f' there add their own terms, r |jump of f| |J1(u r)| / u
    // and r |jump of f'| |J0(u r)| / u^2.
    std::vector<double> kinks;
    if (a.pattern) {
        const double T = std::tan(a.TE / 2);
        for (double t : a.pattern->kinks) {
            const double r = std::tan(t / 2) / T;
            if (t > 0 && t < PI_DOUBLE && r > b && r < 1) kinks.push_back(r);
        }
    }
    double edge_jumps = 0, slope_jumps = 0;
    for (double r : kinks) {
        edge_jumps += std::sqrt(r) * std::abs(f(r + h) - f(r - h));
        const std::complex<double> after = (f(r + 2 * h) - f(r + h)) / h, before = (f(r - h) - f(r - 2 * h)) / h;
        slope_jumps += std::sqrt(r) * std::abs(after - before);
    }
    // The smooth part, integrated with r = s^2 (dr / sqrt(r) = 2 ds), away
    // from the kinks.
    constexpr int STEPS = 2000;
    const double s0 = std::sqrt(b), ds = (1 - s0) / STEPS;
    double interior = 0;
    for (int i = 0; i < STEPS; ++i) {
        const double s = s0 + (i + 0.5) * ds, r = s * s;
        const bool near_kink = std::any_of(kinks.begin(), kinks.end(), [&](double k) { return std::fabs(r - k) < 3 * h; });
        if (!near_kink) interior += std::abs(g(r)) * 2 * ds;
    }
    constexpr double J1_ROOM = 0.69;
    const double two_over_pi = 2 / PI_DOUBLE;
    return {.edge = std::abs(f(1)) * std::sqrt(J1_ROOM),
            .inner = (std::sqrt(b) * std::abs(f(b)) + edge_jumps) * std::sqrt(J1_ROOM),
            .slopes = (std::abs(slope(1)) + std::sqrt(b) * std::abs(slope(b)) + slope_jumps) * std::sqrt(two_over_pi),
            .interior = interior * std::sqrt(two_over_pi)};
}

double AmplitudeBound::operator()(double u) const {
    const double root = std::sqrt(u);
    return (edge + inner) / (u * root) + (slopes + interior) / (u * u * root);
}

AntennaPattern antenna_pattern(const ApertureAntenna& a, bool samples, double reach_deg, int threads,
                               const SampleMask* mask) {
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
    if (mask && mask->limit_dBi) {
        masked_samples(a, step, static_cast<size_t>(count), *mask, threads, out);
        return out;
    }
    if (ka * std::sin(last) > p.rule.u_max) p = aperture_pattern(a, std::min(ka, ka * std::sin(last)));
    // Each sample from one evaluation of the aperture integral; the samples
    // split into `threads` fixed runs (each sample is computed alone, so the
    // result does not depend on how many run).
    const size_t n = static_cast<size_t>(count) + 1;
    resize_samples(out, n);
    run_samples(n, threads, [&](size_t i) { take_sample(p, std::min(static_cast<double>(i) * step, 90.0), out, i); });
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
