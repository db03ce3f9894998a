/*
 * Builds quadrature rules over the polar angle t of a feed pattern and uses them for efficiency
 * factors, a phase-centre search and the peak cross-polar level; it also makes corrugated-horn
 * patterns and table-driven (sampled) patterns. A FeedPattern supplies at(t) and its kinks;
 * rule_on cuts [t0, t1] at kinks and extra edges into panels of at most a degree, and refine
 * halves each until two test integrals settle. The resulting FeedRule's nodes, weights and pattern
 * values are what feed_efficiency, phase_centre and cross_polar_peak_dB sum over. Sampled tables
 * go through check_samples, then sampled_feed, which precomputes dB levels and unwrapped phases
 * that sampled_value interpolates. Every panel shares one Gauss rule, computed once.
 */
#include "radiation/feed_patterns.h"

#include "constants.h"
#include "radiation/quadrature.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

namespace {

// Multiplying degrees by DEG gives radians; dividing radians by it gives degrees.
constexpr double DEG = RAD_PER_DEG_DOUBLE;
// Marks unusable results: failed efficiencies, an invalid horn radius, and sampled values with no
// table or a NaN angle.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
using cd = std::complex<double>;

// ---------------------------------------------------------------------------
// Gauss-Legendre rule of N points on [-1, 1], by Newton's method on P_N.
constexpr int N = 12;
struct Rule {
    std::array<double, N> x, w;
};

// The 12-point Gauss-Legendre rule on [-1, 1] (quadrature.h).
const Rule& gauss() {
    // Initialised on the first call only; every later call returns the same copy.
    static const Rule g = [] {
        const LegendreRule l = legendre_rule(N);
        Rule r{};
        std::copy(l.x.begin(), l.x.end(), r.x.begin());
        std::copy(l.w.begin(), l.w.end(), r.w.begin());
        return r;
    }();
    return g;
}

// One panel of the feed rule: its nodes, weights and pattern values, and
// the two test integrals.
struct Panel {
    std::array<double, N> t, w;
    std::array<FeedPlanes, N> A;
    double power = 0, amplitude = 0;
};

// Maps the rule from [-1, 1] onto [a, b] with node mid + half x and weight half w, so the weights
// sum to b - a (a = 0, b = 0.02 gives mid = half = 0.01). Each node samples f once, and the two
// test integrals are accumulated there: power, the integral of (|E|^2 + |H|^2)/2 sin t, and
// amplitude, the integral of |co-polar| tan(t/2).
Panel panel(const FeedPattern& f, double a, double b) {
    const Rule& g = gauss();
    Panel p;
    double half = (b - a) / 2, mid = (a + b) / 2;
    for (int i = 0; i < N; ++i) {
        double t = mid + half * g.x[i];
        p.t[i] = t;
        p.w[i] = half * g.w[i];
        p.A[i] = f.at(t);
        p.power += p.w[i] * 0.5 * (std::norm(p.A[i].E) + std::norm(p.A[i].H)) * std::sin(t);
        p.amplitude += p.w[i] * std::abs(co_polar(p.A[i])) * std::tan(t / 2);
    }
    return p;
}

// Appends in panel order; since refine keeps left before right and rule_on walks panels upward,
// the rule's nodes increase in t.
void keep(FeedRule& r, const Panel& p) {
    for (int i = 0; i < N; ++i) {
        r.t.push_back(p.t[i]);
        r.w.push_back(p.w[i]);
        r.A.push_back(p.A[i]);
    }
}

// Absolute limits on how far a panel's integral may differ from the sum over its two halves.
struct Tolerance {
    double power, amplitude;
};

// Reuses the already evaluated parent and halves, so each level costs 2N new evaluations. When
// both tests pass, the parent panel is kept. Otherwise each half recurses, up to 20 levels below
// each starting panel.
void refine(const FeedPattern& f, FeedRule& r, double a, double b, const Panel& whole, const Tolerance& tol,
            int depth) {
    double m = (a + b) / 2;
    Panel left = panel(f, a, m), right = panel(f, m, b);
    bool converged = std::fabs(left.power + right.power - whole.power) <= tol.power &&
                     std::fabs(left.amplitude + right.amplitude - whole.amplitude) <= tol.amplitude;
    if (converged) {
        keep(r, whole);
        return;
    }
    // Stops when depth runs out or when the midpoint cannot lie strictly inside [a, b] in double
    // precision. The negated test also stops on a NaN midpoint.
    if (depth == 0 || !(m > a && m < b)) {
        keep(r, left);
        keep(r, right);
        return;
    }
    refine(f, r, a, m, left, tol, depth - 1);
    refine(f, r, m, b, right, tol, depth - 1);
}

// Returns an empty rule when t1 is not above t0, NaN included. Only kinks and extra edges strictly
// inside the range become edges. After sorting and removing duplicates, no panel straddles a kink,
// where the smooth Gauss rule would lose accuracy.
FeedRule rule_on(const FeedPattern& f, double t0, double t1, std::span<const double> extra, bool amplitude_test) {
    FeedRule r;
    if (!(t1 > t0)) return r;
    std::vector<double> edges{t0, t1};
    for (double k : f.kinks)
        if (k > t0 && k < t1) edges.push_back(k);
    for (double k : extra)
        if (k > t0 && k < t1) edges.push_back(k);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // No panel wider than a degree.
    std::vector<double> fine;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        double a = edges[i], b = edges[i + 1];
        // Gives ceil(width in degrees) equal pieces: 2.5 degrees gives 3 pieces of about 0.833
        // degrees. The 1e-9 keeps a width that is 2 degrees up to rounding at 2 pieces, not 3.
        int n = std::max(1, static_cast<int>(std::ceil((b - a) / DEG - 1e-9)));
        // Only the left edge and interior points are pushed here; each right edge arrives as the
        // next interval's left edge, or as t1 below.
        for (int j = 0; j < n; ++j) fine.push_back(j == 0 ? a : a + (b - a) * j / n);
    }
    fine.push_back(t1);
    std::vector<Panel> panels;
    panels.reserve(fine.size());
    Tolerance tol{0, 0};
    // All starting panels are evaluated before any refinement because the tolerances depend on
    // their total.
    for (std::size_t i = 0; i + 1 < fine.size(); ++i) {
        panels.push_back(panel(f, fine[i], fine[i + 1]));
        tol.power += std::fabs(panels.back().power);
        tol.amplitude += std::fabs(panels.back().amplitude);
    }
    // A relative 1e-14 of the summed absolute integrals, close to double rounding, so refinement
    // goes as far as precision allows.
    tol.power *= 1e-14;
    // Without the amplitude test only power decides, for ranges reaching pi where tan(t/2)
    // diverges.
    tol.amplitude = amplitude_test ? tol.amplitude * 1e-14 : std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < fine.size(); ++i) refine(f, r, fine[i], fine[i + 1], panels[i], tol, 20);
    return r;
}

// True only when both planes have finite real and imaginary parts.
bool finite_planes(const FeedPlanes& a) {
    return std::isfinite(a.E.real()) && std::isfinite(a.E.imag()) && std::isfinite(a.H.real()) &&
           std::isfinite(a.H.imag());
}

// Ten significant digits, for angles quoted in messages.
std::string number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// A value that rounds to zero prints without its sign: -0.004 at 2 decimals gives "-0.00", which
// becomes "0.00".
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);  // no "-0.00"
    return s;
}

}  // namespace

// Both tests are active, so the tan(t/2)-weighted co-polar integral converges too.
FeedRule feed_rule(const FeedPattern& f, double t0, double t1, std::span<const double> extra_edges) {
    return rule_on(f, t0, t1, extra_edges, true);
}

// Power over the whole sphere, [0, pi]. It uses the power test only, because tan(t/2) has its pole
// at pi.
double feed_whole_power(const FeedPattern& f) {
    FeedRule r = rule_on(f, 0, PI_DOUBLE, {}, false);
    double W = 0;
    for (std::size_t i = 0; i < r.t.size(); ++i)
        W += r.w[i] * 0.5 * (std::norm(r.A[i].E) + std::norm(r.A[i].H)) * std::sin(r.t[i]);
    return W;
}

FeedEfficiency feed_efficiency(const FeedPattern& f, double whole_power, double TE, double DS_DM) {
    FeedEfficiency e{NaN, NaN, NaN, NaN, NaN, NaN};
    if (!(TE > 0 && TE < PI_DOUBLE) || !(DS_DM >= 0 && DS_DM < 1)) return e;
    double T = std::tan(TE / 2);
    double tb = std::min(TE, 2 * std::atan(DS_DM * T));
    const double edge[] = {tb};
    FeedRule r = feed_rule(f, 0, TE, edge);
    double P = 0, CC = 0, XX = 0, Am = 0;
    cd Ac = 0, Ab = 0;
    for (std::size_t i = 0; i < r.t.size(); ++i) {
        double t = r.t[i], w = r.w[i], s = std::sin(t), h = std::tan(t / 2);
        cd C = co_polar(r.A[i]), X = cross_polar(r.A[i]);
        P += w * 0.5 * (std::norm(r.A[i].E) + std::norm(r.A[i].H)) * s;
        CC += w * std::norm(C) * s;
        XX += w * std::norm(X) * s;
        Am += w * std::abs(C) * h;
        Ac += w * C * h;
        if (t < tb) Ab += w * C * h;
    }
    // spillover is the power share inside TE, and polarisation is the co-polar share. taper is
    // (2/T^2)(integral |C| tan(t/2))^2 over integral |C|^2 sin t. phase, at most 1, is |integral C
    // tan(t/2)|^2 over the squared magnitude integral. blockage is |1 - Ab/Ac|^2, with Ab the part
    // below tb.
    e.spillover = P / whole_power;
    e.polarisation = CC / (CC + XX);
    e.taper = 2 / (T * T) * Am * Am / CC;
    e.phase = std::norm(Ac) / (Am * Am);
    e.blockage = std::norm(1.0 - Ab / Ac);
    e.aperture = e.spillover * e.polarisation * e.taper * e.phase * e.blockage;
    return e;
}

// Lengths are in wavelengths (k = 2 pi). The old evaluator moves into a new one that multiplies
// both planes by exp(-j 2 pi d cos t). Kinks are kept.
FeedPattern placed_feed(FeedPattern f, double d) {
    auto at = std::move(f.at);
    f.at = [at = std::move(at), d](double t) {
        FeedPlanes a = at(t);
        cd shift = std::polar(1.0, -TWO_PI_DOUBLE * d * std::cos(t));
        return FeedPlanes{a.E * shift, a.H * shift};
    };
    return f;
}

// Looks for the shift d in [-R, R] that maximises |S(d)|^2, where S is the integral Ac from
// feed_efficiency after placed_feed(f, d). A shift of unit modulus leaves Am unchanged, so this
// maximises the phase efficiency. Returns pc untouched for TE outside (0, pi], for a non-finite
// term, or for an all-zero pattern.
PhaseCentre phase_centre(const FeedPattern& f, double TE) {
    PhaseCentre pc;
    if (!(TE > 0 && TE <= PI_DOUBLE)) return pc;
    // The rule stops short of pi, where tan(t/2) has its pole.
    FeedRule r = feed_rule(f, 0, std::min(TE, PI_DOUBLE * (1 - 1e-9)));
    // S(d) = sum g_i exp(-j kappa_i d) with kappa_i = 2 pi (cos t_i - 1):
    // the common phase exp(-j 2 pi d) does not change |S|.
    std::size_t n = r.t.size();
    std::vector<cd> g(n);
    std::vector<double> kappa(n);
    double scale = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double s = std::sin(r.t[i] / 2);
        g[i] = r.w[i] * co_polar(r.A[i]) * std::tan(r.t[i] / 2);
        // 2 pi (cos t - 1) written as -4 pi sin^2(t/2), which avoids the cancellation in cos t - 1
        // near the axis.
        kappa[i] = -2 * TWO_PI_DOUBLE * s * s;
        if (!std::isfinite(g[i].real()) || !std::isfinite(g[i].imag())) return pc;
        // Dividing by the sum of |g| keeps |S| at most 1 for every d.
        scale += std::abs(g[i]);
    }
    if (!(scale > 0)) return pc;
    for (cd& v : g) v /= scale;
    // |S|^2 and its derivative in d.
    auto F = [&](double d) {
        cd S = 0;
        for (std::size_t i = 0; i < n; ++i) S += g[i] * std::polar(1.0, -kappa[i] * d);
        return std::norm(S);
    };
    auto dF = [&](double d) {
        cd S = 0, dS = 0;
        for (std::size_t i = 0; i < n; ++i) {
            cd e = g[i] * std::polar(1.0, -kappa[i] * d);
            S += e;
            dS += cd(0, -kappa[i]) * e;
        }
        return 2 * (std::conj(S) * dS).real();
    };
    // A grid fine against the largest phase spread K: |S|^2 holds no
    // frequency above K in d, so a step of 0.5/K samples its every lobe a
    // dozen times.  The exponentials advance by one factor per step.
    double K = 2 * TWO_PI_DOUBLE * std::pow(std::sin(std::min(TE, PI_DOUBLE) / 2), 2);
    const double R = PHASE_CENTRE_RANGE;
    // At least 80 steps, and at least 4 R K steps so that each step is at most 0.5/K. With R = 1
    // and TE = 90 degrees, K = 2 pi gives ceil(25.1) = 26, so 80 steps are used.
    int steps = std::max(80, static_cast<int>(std::ceil(2 * R * K / 0.5)));
    double step = 2 * R / steps;
    // e starts each term at d = -R. Multiplying by advance moves it one step without calling polar
    // per term per step.
    std::vector<cd> e(n), advance(n);
    for (std::size_t i = 0; i < n; ++i) {
        e[i] = g[i] * std::polar(1.0, kappa[i] * R);
        advance[i] = std::polar(1.0, -kappa[i] * step);
    }
    std::vector<double> grid(static_cast<std::size_t>(steps) + 1);
    for (int k = 0; k <= steps; ++k) {
        // Recomputes the terms directly every 64 steps, which bounds the rounding that repeated
        // multiplication accumulates.
        if (k % 64 == 0)  // start afresh now and then against drift
            for (std::size_t i = 0; i < n; ++i) e[i] = g[i] * std::polar(1.0, -kappa[i] * (-R + k * step));
        cd S = 0;
        for (std::size_t i = 0; i < n; ++i) {
            S += e[i];
            e[i] *= advance[i];
        }
        grid[static_cast<std::size_t>(k)] = std::norm(S);
    }
    // The grid's local maxima, largest first; the three largest refined.
    std::vector<int> peaks;
    // Uses >= so plateaus give several peaks; an end point counts when it is not below its one
    // neighbour.
    for (int k = 0; k <= steps; ++k) {
        double v = grid[static_cast<std::size_t>(k)];
        bool left = k == 0 || v >= grid[static_cast<std::size_t>(k - 1)];
        bool right = k == steps || v >= grid[static_cast<std::size_t>(k + 1)];
        if (left && right) peaks.push_back(k);
    }
    std::sort(peaks.begin(), peaks.end(),
              [&](int a, int b) { return grid[static_cast<std::size_t>(a)] > grid[static_cast<std::size_t>(b)]; });
    if (peaks.size() > 3) peaks.resize(3);
    double best_d = 0, best_F = -1;
    bool best_on_bound = false;
    for (int k : peaks) {
        // Brackets the peak between its grid neighbours, clipped to [-R, R].
        double a = std::max(-R, -R + (k - 1) * step), b = std::min(R, -R + (k + 1) * step);
        double fa = dF(a), fb = dF(b);
        double d;
        bool on_bound = false;
        // At an end whose slope points outward the maximum lies on the bound itself, so d is
        // pinned there and flagged.
        if (k == 0 && fa <= 0) {
            d = -R;
            on_bound = true;
        } else if (k == steps && fb >= 0) {
            d = R;
            on_bound = true;
        } else if (fa >= 0 && fb <= 0) {
            // Bisection on the derivative's sign change.
            for (int it = 0; it < 200 && b - a > 1e-9; ++it) {
                double m = (a + b) / 2;
                (dF(m) >= 0 ? a : b) = m;
            }
            d = (a + b) / 2;
        } else {
            // No sign change across the bracket: golden section on |S|^2.
            const double gr = (std::sqrt(5.0) - 1) / 2;
            // Golden section keeps F at two interior points c < dd and drops the side beyond the
            // smaller one.
            double c = b - gr * (b - a), dd = a + gr * (b - a);
            double fc = F(c), fd = F(dd);
            for (int it = 0; it < 200 && b - a > 1e-9; ++it) {
                if (fc > fd) {
                    b = dd, dd = c, fd = fc, c = b - gr * (b - a), fc = F(c);
                } else {
                    a = c, c = dd, fc = fd, dd = a + gr * (b - a), fd = F(dd);
                }
            }
            d = (a + b) / 2;
        }
        // F is never negative, so with best_F starting at -1 the first candidate is accepted.
        double v = F(d);
        if (v > best_F) {
            best_F = v;
            best_d = d;
            best_on_bound = on_bound;
        }
    }
    pc.d = best_d;
    pc.on_bound = best_on_bound;
    pc.ok = true;
    return pc;
}

// ---------------------------------------------------------------------------
CorrugatedHorn corrugated_horn(double a_wavelengths, double L_wavelengths) {
    CorrugatedHorn h;
    h.a = a_wavelengths;
    h.L = L_wavelengths;
    // Accepts a finite positive radius with L above it or infinite, and for finite L a radius of
    // at most HORN_MAX_SLANT_RADIUS. A rejected horn carries a = NaN, which horn_amplitude checks.
    bool good = std::isfinite(h.a) && h.a > 0 && (h.L > h.a || h.L == std::numeric_limits<double>::infinity()) &&
                (std::isinf(h.L) || h.a <= HORN_MAX_SLANT_RADIUS);
    if (!good) {
        h.a = NaN;
        return h;
    }
    // An infinite L leaves rho empty, so horn_amplitude falls back on the closed form.
    if (std::isinf(h.L)) return h;
    // Panels over which the phases of J0(k rho sin t) (at most k rho), of
    // the aperture's J0 and of the quadratic phase (k rho^2/(2L)) turn by
    // at most 1.5 radians: the 12-point rule is exact to rounding there.
    const double k = TWO_PI_DOUBLE;
    // Bounds the total phase turn across [0, a]: k a from J0(k rho sin t), HE11_X0 from the
    // aperture J0, and the quadratic phase k a^2/(2L), which stays below k a/2 because L > a, all
    // within 2 k a + HE11_X0.
    double turn = h.a * (2 * k + HE11_X0 / h.a);
    int panels = std::max(2, static_cast<int>(std::ceil(turn / 1.5)));
    const Rule& g = gauss();
    // Equals the integral of J0(HE11_X0 rho/a) rho over [0, a], so with infinite L the weights
    // would sum to 1 and the axis amplitude would be 1.
    double norm = h.a * h.a * j1(HE11_X0) / HE11_X0;
    for (int p = 0; p < panels; ++p) {
        double a = h.a * p / panels, b = h.a * (p + 1) / panels;
        double half = (b - a) / 2, mid = (a + b) / 2;
        for (int i = 0; i < N; ++i) {
            double rho = mid + half * g.x[i];
            h.rho.push_back(rho);
            // Weight times rho (the circular area element), times the aperture field, times the
            // quadratic phase error of slant length L, over the norm.
            h.weighted_field.push_back(half * g.w[i] * rho * j0(HE11_X0 * rho / h.a) *
                                       std::polar(1.0, -k * rho * rho / (2 * h.L)) / norm);
        }
    }
    return h;
}

// u = 2 pi a sin t, and the result is the obliquity (1 + cos t)/2 times J0(u)/(1 - (u/HE11_X0)^2).
// Within 1e-5 of u = HE11_X0 the denominator vanishes, so a first-order expansion about that point
// is used instead.
double horn_closed_form(double a_wavelengths, double t) {
    double u = TWO_PI_DOUBLE * a_wavelengths * std::sin(t);
    double obliquity = (1 + std::cos(t)) / 2;
    if (std::fabs(u - HE11_X0) < 1e-5) return obliquity * (HE11_X0 * j1(HE11_X0) / 2) * (1 - (u - HE11_X0) / HE11_X0);
    double v = u / HE11_X0;
    return obliquity * j0(u) / (1 - v * v);
}

std::complex<double> horn_amplitude(const CorrugatedHorn& h, double t) {
    if (!std::isfinite(h.a)) return {NaN, NaN};
    // An empty rho means an infinite L, which uses the closed form.
    if (h.rho.empty()) return horn_closed_form(h.a, t);
    double ks = TWO_PI_DOUBLE * std::sin(t);
    cd sum = 0;
    for (std::size_t i = 0; i < h.rho.size(); ++i) sum += h.weighted_field[i] * j0(ks * h.rho[i]);
    // Sum over nodes of weighted_field times J0(2 pi sin t rho), times the obliquity.
    return (1 + std::cos(t)) / 2 * sum;
}

FeedPattern horn_pattern(const CorrugatedHorn& h) {
    FeedPattern f;
    // Copies the horn into the evaluator and gives both planes one value; no kinks are set.
    f.at = [h](double t) {
        cd a = horn_amplitude(h, t);
        return FeedPlanes{a, a};
    };
    return f;
}

// ---------------------------------------------------------------------------
SampleFault check_samples(std::span<const double> angle_deg, std::span<const std::complex<double>> E,
                          std::span<const std::complex<double>> H) {
    // Checks run in a fixed order and return the first fault. First come the lengths, then per
    // sample a finite angle, a first angle of 0, strictly increasing angles, at most 180, and
    // finite values, with index set to the sample. Angles 0, 5, 5 fail at index 2 with "angle 5
    // repeated, expected angles that increase".
    SampleFault f;
    if (E.size() != angle_deg.size() || H.size() != angle_deg.size()) {
        f.what = std::to_string(angle_deg.size()) + " angles, " + std::to_string(E.size()) + " E-plane and " +
                 std::to_string(H.size()) + " H-plane values, expected as many values as angles";
        return f;
    }
    bool any = false;
    for (std::size_t i = 0; i < angle_deg.size(); ++i) {
        double a = angle_deg[i];
        f.index = i;
        if (!std::isfinite(a)) {
            f.what = "angle " + number(a) + ", expected a finite number";
            return f;
        }
        if (i == 0 && a != 0) {
            f.what = "first angle " + number(a) + ", expected 0";
            return f;
        }
        if (i > 0 && !(a > angle_deg[i - 1])) {
            f.what = "angle " + number(a) +
                     (a == angle_deg[i - 1] ? " repeated" : " after " + number(angle_deg[i - 1])) +
                     ", expected angles that increase";
            return f;
        }
        if (a > 180) {
            f.what = "angle " + number(a) + ", expected at most 180";
            return f;
        }
        for (const cd& v : {E[i], H[i]})
            if (!std::isfinite(v.real()) || !std::isfinite(v.imag())) {
                f.what = "a value that is not finite, expected finite numbers";
                return f;
            }
        // Records whether any value in either plane is non-zero.
        any = any || E[i] != 0.0 || H[i] != 0.0;
    }
    // Faults found after the loop concern the whole table, so no sample index is given.
    f.index = SampleFault::npos;
    if (angle_deg.size() < 3)
        f.what =
            std::to_string(angle_deg.size()) + (angle_deg.size() == 1 ? " angle" : " angles") + ", expected at least 3";
    else if (!any)
        f.what = "every amplitude zero, expected a pattern";
    return f;
}

namespace {

// Amplitudes in dB relative to `peak` (floored) and unwrapped phases of
// one plane, the values prescaled by `scale` against overflow.
void plane(std::span<const cd> v, double scale, double peak, std::vector<double>& dB, std::vector<double>& phase) {
    std::size_t n = v.size();
    dB.resize(n);
    phase.assign(n, NaN);
    for (std::size_t i = 0; i < n; ++i) {
        // Divides by scale, then by peak, so m is at most 1 and dB at most 0. A zero sample takes
        // the floor.
        double m = std::abs(v[i] / scale) / peak;
        dB[i] = m > 0 ? std::max(20 * std::log10(m), -SAMPLED_FLOOR_dB) : -SAMPLED_FLOOR_dB;
        // A zero sample keeps NaN phase, filled in below.
        if (v[i] != 0.0) phase[i] = std::arg(v[i]);
    }
    // Zero samples: the phase of the one before, or after for leading zeros.
    std::size_t first = 0;
    while (first < n && std::isnan(phase[first])) ++first;
    // Every sample zero: phase 0 throughout.
    if (first == n) {
        phase.assign(n, 0);
        return;
    }
    for (std::size_t i = 0; i < first; ++i) phase[i] = phase[first];
    for (std::size_t i = first + 1; i < n; ++i)
        if (std::isnan(phase[i])) phase[i] = phase[i - 1];
    // Adds the multiple of 2 pi that brings each phase within pi of the previous one, so
    // interpolation takes the short way round: 3.0 then -3.0 gives round(0.955) = 1, so the second
    // becomes 3.283.
    for (std::size_t i = 1; i < n; ++i) phase[i] += TWO_PI_DOUBLE * std::nearbyint((phase[i - 1] - phase[i]) / TWO_PI_DOUBLE);
}

}  // namespace

// Stores the inputs and the angles in radians, then dB levels and unwrapped phases per plane.
// scale, the largest real or imaginary part, brings the values near 1 before magnitudes are taken.
// peak is shared by both planes so their dB are relative to one level, and an all-zero table falls
// back to 1.
SampledFeed sampled_feed(std::span<const double> angle_deg, std::span<const std::complex<double>> E,
                         std::span<const std::complex<double>> H) {
    SampledFeed s;
    s.angle_deg.assign(angle_deg.begin(), angle_deg.end());
    s.E.assign(E.begin(), E.end());
    s.H.assign(H.begin(), H.end());
    for (double a : angle_deg) s.t.push_back(a * DEG);
    double scale = 0;
    for (const auto* v : {&s.E, &s.H})
        for (const cd& z : *v) scale = std::max({scale, std::fabs(z.real()), std::fabs(z.imag())});
    if (!(scale > 0)) scale = 1;
    double peak = 0;
    for (const auto* v : {&s.E, &s.H})
        for (const cd& z : *v) peak = std::max(peak, std::abs(z / scale));
    if (!(peak > 0)) peak = 1;
    plane(s.E, scale, peak, s.E_dB, s.E_phase);
    plane(s.H, scale, peak, s.H_dB, s.H_phase);
    return s;
}

// Gives NaN for no samples or a NaN angle and zero beyond the last sample; negative t is read at
// 0. Between samples, level in dB and unwrapped phase are linear in t: samples at 0 and 10 degrees
// with 0 and -6 dB give -1.5 dB at 2.5 degrees, an amplitude of about 0.841.
FeedPlanes sampled_value(const SampledFeed& s, double t) {
    std::size_t n = s.t.size();
    if (n == 0 || std::isnan(t)) return {{NaN, NaN}, {NaN, NaN}};
    if (t > s.t.back()) return {};
    if (t < 0) t = 0;
    auto at = [&](const std::vector<double>& dB, const std::vector<double>& ph, std::size_t i, double f) {
        double level = dB[i] + f * (dB[i + 1] - dB[i]);
        double phase = ph[i] + f * (ph[i + 1] - ph[i]);
        return std::polar(std::pow(10.0, level / 20), phase);
    };
    // The last sample is answered directly, since the interval search would leave no sample i + 1
    // for it.
    if (t == s.t.back())
        return {std::polar(std::pow(10.0, s.E_dB[n - 1] / 20), s.E_phase[n - 1]),
                std::polar(std::pow(10.0, s.H_dB[n - 1] / 20), s.H_phase[n - 1])};
    std::size_t i = static_cast<std::size_t>(std::upper_bound(s.t.begin(), s.t.end(), t) - s.t.begin()) - 1;
    double f = (t - s.t[i]) / (s.t[i + 1] - s.t[i]);
    return {at(s.E_dB, s.E_phase, i, f), at(s.H_dB, s.H_phase, i, f)};
}

FeedPattern sampled_pattern(const SampledFeed& s) {
    FeedPattern f;
    // Every sample is a kink because the interpolation's slope changes there.
    f.kinks = s.t;
    f.at = [s](double t) { return sampled_value(s, t); };
    return f;
}

// Exact power of the interpolated table: within an interval |A|^2 = 10^(dB/10) = exp(c dB) is
// exp(alpha + beta (t - t_i)), so phases do not enter.
double sampled_whole_power(const SampledFeed& s) {
    // integral over [t_i, t_i + h] of exp(alpha + beta (t - t_i)) sin t dt
    //   = exp(alpha) Im[exp(j t_i) (exp((beta + j) h) - 1) / (beta + j)],
    // the bracket's difference taken without cancellation.
    const double c = std::log(10.0) / 10;
    double W = 0;
    for (std::size_t i = 0; i + 1 < s.t.size(); ++i) {
        double h = s.t[i + 1] - s.t[i];
        double sh = std::sin(h / 2);
        for (const auto* dB : {&s.E_dB, &s.H_dB}) {
            double alpha = c * (*dB)[i], bh = c * ((*dB)[i + 1] - (*dB)[i]), beta = bh / h;
            double em = std::expm1(bh);
            // exp((beta + j) h) - 1 with (1 + em) cos h - 1 rewritten as em cos h - 2 sin^2(h/2),
            // which avoids subtracting nearly equal numbers for small h.
            cd z(em * std::cos(h) - 2 * sh * sh, (1 + em) * std::sin(h));
            cd integral = std::polar(1.0, s.t[i]) * z / cd(beta, 1);
            W += 0.5 * std::exp(alpha) * integral.imag();
        }
    }
    return W;
}

std::string table_end_warning(const std::string& name, const SampledFeed& s, double TE, int row) {
    // No warning when the table reaches 180 degrees or runs at least 10 degrees past TE: with TE
    // at 70 degrees, a table ending at 75 warns because 75 < 80.
    if (s.angle_deg.empty() || s.angle_deg.back() >= 180) return {};
    if (!(s.angle_deg.back() < TE / DEG + 10)) return {};
    return name + " ends at " + number(s.angle_deg.back()) + " degrees, before the rim angle of row " +
           std::to_string(row) + " plus 10 degrees";
}

std::string axis_balance_warning(const std::string& name, const SampledFeed& s) {
    if (s.E.empty()) return {};
    // The first sample is theta = 0 under check_samples. The phase difference is 0 when either
    // plane is zero there.
    double dB = s.E_dB[0] - s.H_dB[0];
    double deg = (s.E[0] != 0.0 && s.H[0] != 0.0) ? std::arg(s.E[0] / s.H[0]) / DEG : 0;
    // Silent within 0.1 dB and 1 degree.
    if (std::fabs(dB) <= 0.1 && std::fabs(deg) <= 1) return {};
    return name + ": the E- and H-plane differ on the axis by " + fixed(dB, 2) + " dB and " + fixed(deg, 1) +
           " degrees, expected the same value at theta = 0";
}

// ---------------------------------------------------------------------------
double cross_polar_peak_dB(const FeedPattern& f, double TE, double DS_DM, double DM_wavelengths) {
    // NaN unless 0 < TE < pi, 0 <= DS_DM < 1 and DM_wavelengths is finite and non-negative.
    if (!(TE > 0 && TE < PI_DOUBLE) || !(DS_DM >= 0 && DS_DM < 1) || !(DM_wavelengths >= 0) || !std::isfinite(DM_wavelengths))
        return NaN;
    double T = std::tan(TE / 2);
    double tb = std::min(TE, 2 * std::atan(DS_DM * T));
    // Integrates only over [tb, TE], the unblocked annulus.
    FeedRule r = feed_rule(f, tb, TE);
    std::size_t n = r.t.size();
    std::vector<cd> g0(n), g2(n);
    std::vector<double> radius(n);
    bool cross = false;
    cd I00 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double h = std::tan(r.t[i] / 2);
        g0[i] = r.w[i] * co_polar(r.A[i]) * h;
        g2[i] = r.w[i] * cross_polar(r.A[i]) * h;
        // tan(t/2)/T maps angles onto the aperture radius, from DS_DM at tb to 1 at TE.
        radius[i] = h / T;
        cross = cross || g2[i] != 0.0;
        I00 += g0[i];
    }
    if (!finite_planes({I00, 0.0})) return NaN;
    // No cross-polar weight at all gives minus infinity dB; a zero co-polar integral gives plus
    // infinity.
    if (!cross) return -std::numeric_limits<double>::infinity();
    if (std::norm(I00) == 0) return std::numeric_limits<double>::infinity();
    // pi times DM in wavelengths is k times the aperture radius. u runs up to that value but no
    // further than 100, and up to 100 when DM is 0.
    double ka = PI_DOUBLE * DM_wavelengths;
    double u_max = ka > 0 ? std::min(ka, 100.0) : 100.0;
    // |I2|^2 times the obliquity squared, at u.
    auto cross_power = [&](double u) {
        cd I2 = 0;
        for (std::size_t i = 0; i < n; ++i) {
            double x = u * radius[i];
            // J2 from 2 J1(x)/x - J0(x), with the series x^2/8 (1 - x^2/12) below 1e-3 where that
            // difference cancels.
            double J2 = x < 1e-3 ? x * x / 8 * (1 - x * x / 12) : 2 * j1(x) / x - j0(x);
            I2 += g2[i] * J2;
        }
        double ob = 1;
        if (ka > 0) {
            // Treats u/ka as the sine of the observation angle, with obliquity (1 + cos)/2;
            // without a diameter it is 1.
            double s = u / ka, c = std::sqrt(std::max(0.0, 1 - s * s));
            ob = (1 + c) / 2;
        }
        return std::norm(I2) * ob * ob;
    };
    // A march in u, then a golden-section search around each of the three
    // largest samples.  The aperture's radius is 1, so I2 holds no
    // frequency above 1 in u and |I2|^2 none above 2: steps of 0.3 sample
    // its every lobe ten times and more.
    int steps = std::max(20, static_cast<int>(std::ceil(u_max / 0.3)));
    // With u_max = 100, steps = 334 and du is about 0.299.
    double du = u_max / steps;
    std::vector<double> v(static_cast<std::size_t>(steps) + 1);
    for (int k = 0; k <= steps; ++k) v[static_cast<std::size_t>(k)] = cross_power(k * du);
    std::vector<int> peaks;
    // Starting at k = 1 skips u = 0, where J2 and so the cross power vanish.
    for (int k = 1; k <= steps; ++k) {
        double x = v[static_cast<std::size_t>(k)];
        if (x >= v[static_cast<std::size_t>(k - 1)] && (k == steps || x >= v[static_cast<std::size_t>(k + 1)]))
            peaks.push_back(k);
    }
    std::sort(peaks.begin(), peaks.end(),
              [&](int a, int b) { return v[static_cast<std::size_t>(a)] > v[static_cast<std::size_t>(b)]; });
    if (peaks.size() > 3) peaks.resize(3);
    double best = 0;
    for (int k : peaks) {
        double a = (k - 1) * du, b = std::min(u_max, (k + 1) * du);
        const double gr = (std::sqrt(5.0) - 1) / 2;
        double c = b - gr * (b - a), d = a + gr * (b - a);
        double fc = cross_power(c), fd = cross_power(d);
        for (int it = 0; it < 100 && b - a > 1e-10; ++it) {
            if (fc > fd) {
                b = d, d = c, fd = fc, c = b - gr * (b - a), fc = cross_power(c);
            } else {
                a = c, c = d, fc = fd, d = a + gr * (b - a), fd = cross_power(d);
            }
        }
        // The grid sample counts as well, in case the search ends lower than it.
        best = std::max({best, fc, fd, v[static_cast<std::size_t>(k)]});
    }
    // Peak cross power relative to the co-polar axis power: best = 1e-3 |I00|^2 gives -30 dB.
    return 10 * std::log10(best / std::norm(I00));
}
