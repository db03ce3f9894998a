#include "radiation/aperture.h"

#include <math.h>  // glibc's j0

#include <algorithm>
#include <array>
#include <cmath>

#include "constants.h"
#include "radiation/gaussian_feed.h"

namespace {

constexpr double NONE = PatternFeatures::NONE;

// ---------------------------------------------------------------------------
// Gauss-Legendre rule of N points on [-1, 1], by Newton's method on P_N.
constexpr int N = 12;
struct Rule {
    std::array<double, N> x, w;
};

Rule legendre_rule() {
    Rule g{};
    for (int i = 0; i < (N + 1) / 2; ++i) {
        double x = std::cos(PI_DOUBLE * (i + 0.75) / (N + 0.5));
        double dp = 0;
        for (int it = 0; it < 100; ++it) {
            double p0 = 1, p1 = x;  // P_0, P_1, then up to P_N
            for (int n = 2; n <= N; ++n) {
                double p2 = ((2 * n - 1) * x * p1 - (n - 1) * p0) / n;
                p0 = p1;
                p1 = p2;
            }
            dp = N * (x * p1 - p0) / (x * x - 1);
            double dx = p1 / dp;
            x -= dx;
            if (std::fabs(dx) < 1e-16) break;
        }
        // One more derivative at the converged node.
        double p0 = 1, p1 = x;
        for (int n = 2; n <= N; ++n) {
            double p2 = ((2 * n - 1) * x * p1 - (n - 1) * p0) / n;
            p0 = p1;
            p1 = p2;
        }
        dp = N * (x * p1 - p0) / (x * x - 1);
        double w = 2 / ((1 - x * x) * dp * dp);
        g.x[i] = -x;
        g.w[i] = w;
        g.x[N - 1 - i] = x;
        g.w[N - 1 - i] = w;
    }
    return g;
}

const Rule& gauss() {
    static const Rule g = legendre_rule();
    return g;
}

// The N-point rule on [a, b] applied to f.
template <class F>
double panel_sum(const F& f, double a, double b) {
    const Rule& g = gauss();
    double h = (b - a) / 2, c = (a + b) / 2, s = 0;
    for (int i = 0; i < N; ++i) s += g.w[i] * f(c + h * g.x[i]);
    return s * h;
}

// Splits [a, b] until the N-point rule and its two halves agree on the
// integral of f to tol (or to rounding); appends the final panels' ends
// (after a) to `ends`.
template <class F>
void refine_panel(const F& f, double a, double b, double whole, double tol, int depth, std::vector<double>& ends) {
    double m = (a + b) / 2;
    double left = panel_sum(f, a, m), right = panel_sum(f, m, b);
    double diff = std::fabs(left + right - whole);
    if (depth >= 30 || diff <= tol || diff <= 1e-15 * (std::fabs(left) + std::fabs(right))) {
        ends.push_back(b);
        return;
    }
    refine_panel(f, a, m, left, tol, depth + 1, ends);
    refine_panel(f, m, b, right, tol, depth + 1, ends);
}

// ---------------------------------------------------------------------------
// Brent's search for a minimum of f in [a, b] (Brent, "Algorithms for
// Minimization without Derivatives", 1973, chapter 5): golden sections with
// parabolic steps.  Returns x and sets fx.
template <class F>
double brent_min(const F& f, double a, double b, double tol, double& fx_out) {
    const double c = (3 - std::sqrt(5.0)) / 2;
    const double eps = 1.5e-8;  // about sqrt of the machine epsilon
    double x = a + c * (b - a), w = x, v = x;
    double fx = f(x), fw = fx, fv = fx;
    double d = 0, e = 0;
    for (int it = 0; it < 200; ++it) {
        double m = (a + b) / 2;
        double tol1 = eps * std::fabs(x) + tol, tol2 = 2 * tol1;
        if (std::fabs(x - m) <= tol2 - (b - a) / 2) break;
        double p = 0, q = 0, r = 0;
        if (std::fabs(e) > tol1) {
            r = (x - w) * (fx - fv);
            q = (x - v) * (fx - fw);
            p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0)
                p = -p;
            else
                q = -q;
            r = e;
            e = d;
        }
        if (std::fabs(p) < std::fabs(q * r / 2) && p > q * (a - x) && p < q * (b - x)) {
            d = p / q;  // parabolic step
            double u = x + d;
            if (u - a < tol2 || b - u < tol2) d = x < m ? tol1 : -tol1;
        } else {
            e = (x < m ? b : a) - x;  // golden section
            d = c * e;
        }
        double u = x + (std::fabs(d) >= tol1 ? d : (d > 0 ? tol1 : -tol1));
        double fu = f(u);
        if (fu <= fx) {
            (u < x ? b : a) = x;
            v = w, fv = fw;
            w = x, fw = fx;
            x = u, fx = fu;
        } else {
            (u < x ? a : b) = u;
            if (fu <= fw || w == x) {
                v = w, fv = fw;
                w = u, fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u, fv = fu;
            }
        }
    }
    fx_out = fx;
    return x;
}

// The root of g in [a, b], g(a) > 0 >= g(b), by the Illinois variant of
// false position with bisection as a guard.
template <class F>
double bracketed_root(const F& g, double a, double b, double ga, double gb) {
    int side = 0;
    for (int it = 0; it < 200 && b - a > 1e-13 * std::fabs(b); ++it) {
        double x = (a * gb - b * ga) / (gb - ga);
        if (!(x > a && x < b)) x = (a + b) / 2;
        double gx = g(x);
        if (gx > 0) {
            a = x, ga = gx;
            if (side == -1) gb /= 2;
            side = -1;
        } else {
            b = x, gb = gx;
            if (side == 1) ga /= 2;
            side = 1;
        }
        if (gx == 0) return x;
    }
    return (a + b) / 2;
}

// Below this fraction of the peak no null or sidelobe is looked for: the
// march stops there (a pattern that falls away without nulls, such as that
// of a narrow Gaussian illumination, ends in rounding noise).
constexpr double FLOOR = 1e-10;

// The nice step: 1, 2 or 5 times a power of ten, at most `limit`.
double nice_step(double limit) {
    double p = std::pow(10.0, std::floor(std::log10(limit)));
    for (double m : {5.0, 2.0, 1.0})
        if (m * p <= limit) return m * p;
    return p;
}

bool valid(const ApertureAntenna& a, bool sized) {
    return std::isfinite(a.q) && a.TE > 0 && a.TE < PI_DOUBLE && a.DS_DM >= 0 && a.DS_DM < 1 &&
           (!sized || (std::isfinite(a.DM_wavelengths) && a.DM_wavelengths > 0));
}

}  // namespace

// ---------------------------------------------------------------------------

ApertureQuadrature aperture_quadrature(double r0, double r1, double u_max, const std::function<double(double)>& field) {
    ApertureQuadrature rule;
    rule.u_max = u_max;
    if (!(r1 > r0)) return rule;
    int panels = std::max(1, static_cast<int>(std::ceil((r1 - r0) * std::max(u_max, 0.0) / PI_DOUBLE)));
    std::vector<double> ends{r0};
    for (int i = 1; i <= panels; ++i) ends.push_back(i == panels ? r1 : r0 + (r1 - r0) * i / panels);
    if (field) {
        auto f = [&](double r) { return std::fabs(field(r)) * r; };
        double scale = 0;
        for (size_t i = 1; i < ends.size(); ++i) scale += panel_sum(f, ends[i - 1], ends[i]);
        std::vector<double> fine{r0};
        for (size_t i = 1; i < ends.size(); ++i)
            refine_panel(f, ends[i - 1], ends[i], panel_sum(f, ends[i - 1], ends[i]), 1e-15 * scale, 0, fine);
        ends = std::move(fine);
    }
    const Rule& g = gauss();
    for (size_t p = 1; p < ends.size(); ++p) {
        double h = (ends[p] - ends[p - 1]) / 2, c = (ends[p] + ends[p - 1]) / 2;
        for (int i = 0; i < N; ++i) {
            double r = c + h * g.x[i];
            rule.r.push_back(r);
            rule.w.push_back(g.w[i] * h * r);
        }
    }
    return rule;
}

double aperture_integral(const ApertureQuadrature& rule, std::span<const double> field, double u) {
    double s = 0;
    for (size_t i = 0; i < rule.r.size(); ++i) s += rule.w[i] * field[i] * ::j0(u * rule.r[i]);
    return s;
}

std::complex<double> aperture_integral(const ApertureQuadrature& rule, std::span<const std::complex<double>> field,
                                       double u) {
    std::complex<double> s = 0;
    for (size_t i = 0; i < rule.r.size(); ++i) s += rule.w[i] * ::j0(u * rule.r[i]) * field[i];
    return s;
}

// ---------------------------------------------------------------------------

PatternFeatures analyse_pattern(const std::function<double(double)>& G, double x_max, double step, int nulls_wanted) {
    PatternFeatures pf;
    pf.peak = G(0);
    nulls_wanted = std::max(nulls_wanted, 1);
    if (!(pf.peak > 0) || !(step > 0) || !(x_max > 0)) return pf;
    double floor = FLOOR * pf.peak;

    // The march: x0 < x1 < x2 the last three samples.
    double x1 = 0, g1 = pf.peak;
    auto next = [&](double x) { return std::min(x + step, x_max); };

    // Half-power point.
    double x2 = 0, g2 = pf.peak;
    while (true) {
        if (x1 >= x_max) return pf;
        x2 = next(x1);
        g2 = G(x2);
        if (g2 <= pf.peak / 2) break;
        x1 = x2, g1 = g2;
    }
    auto half = [&](double x) { return G(x) - pf.peak / 2; };
    pf.half_power = bracketed_root(half, x1, x2, g1 - pf.peak / 2, g2 - pf.peak / 2);

    // Minima and the maximum after the first.
    double x0 = x1, g0 = g1;
    x1 = x2, g1 = g2;
    bool after_null = false;
    int below_floor = 0;
    const double tol = 1e-9 * x_max;
    while (true) {
        if (x1 >= x_max) {
            // A sidelobe still rising at the end is taken there.
            if (after_null && std::isnan(pf.sidelobe) && g1 > g0) {
                pf.sidelobe = g1 / pf.peak;
                pf.sidelobe_at = x1;
            }
            break;
        }
        x2 = next(x1);
        g2 = G(x2);
        if (!after_null || static_cast<int>(pf.nulls.size()) < nulls_wanted) {
            // Looking for a minimum: falling, then rising.
            if (g2 > g1 && g1 <= g0) {
                double gm = 0;
                double xm = brent_min(G, x0, x2, tol, gm);
                pf.nulls.push_back(xm);
                if (pf.nulls.size() == 1) pf.first_null = xm;
                after_null = true;
                below_floor = 0;
            } else if (g2 < floor && g1 < floor && g2 <= g1) {
                if (++below_floor >= 1) break;
            }
        }
        if (after_null && std::isnan(pf.sidelobe) && g2 < g1 && g1 >= g0 && x0 >= pf.first_null - step) {
            double gm = 0;
            double xm = brent_min([&](double x) { return -G(x); }, x0, x2, tol, gm);
            pf.sidelobe = -gm / pf.peak;
            pf.sidelobe_at = xm;
        }
        if (static_cast<int>(pf.nulls.size()) >= nulls_wanted && !std::isnan(pf.sidelobe)) break;
        x0 = x1, g0 = g1;
        x1 = x2, g1 = g2;
    }
    return pf;
}

// ---------------------------------------------------------------------------

double aperture_field(const ApertureAntenna& a, double r) {
    double t = std::tan(a.TE / 2);
    double s = r * r * t * t;  // tan^2(t/2) of the ray that lands at r
    double c = 1 / (1 + s);    // cos^2(t/2)
    return std::exp(-a.q * s * c) * c * c;
}

AperturePattern aperture_pattern(const ApertureAntenna& a, double u_max) {
    AperturePattern p;
    p.ka = PI_DOUBLE * a.DM_wavelengths;
    p.rule = aperture_quadrature(a.DS_DM, 1, u_max, [&a](double r) { return aperture_field(a, r); });
    p.field.resize(p.rule.r.size());
    for (size_t i = 0; i < p.field.size(); ++i) p.field[i] = aperture_field(a, p.rule.r[i]);
    double t = std::tan(a.TE / 2);
    p.power = GaussianFeedPattern{a.q}.total_power() / (4 * t * t);
    return p;
}

double aperture_amplitude(const AperturePattern& p, double u) { return aperture_integral(p.rule, p.field, u); }

double antenna_gain(const AperturePattern& p, double theta) {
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

AntennaPattern antenna_pattern(const ApertureAntenna& a, bool samples) {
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
        bool stopped = !std::isnan(pf.half_power) && pf.nulls.empty() && G(theta_max) < FLOOR * pf.peak;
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
    int count = static_cast<int>(std::ceil(end / step - 1e-9));
    double last = std::min(count * step, 90.0) / DEG_PER_RAD_DOUBLE;
    if (ka * std::sin(last) > p.rule.u_max) p = aperture_pattern(a, std::min(ka, ka * std::sin(last)));
    for (int i = 0; i <= count; ++i) {
        double deg = std::min(i * step, 90.0);
        out.angle_deg.push_back(deg);
        out.gain_samples_dBi.push_back(10 * std::log10(antenna_gain(p, deg / DEG_PER_RAD_DOUBLE)));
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
        if (u_max >= u_end || (std::isnan(pf.first_null) && G(u_max) < FLOOR * pf.peak)) return NONE;
    }
}
