/*
 * Builds Gauss-Legendre rules by Newton iteration on the Legendre recurrence, maps them onto one
 * interval or onto equal composite panels, and assembles a composite rule for the radial aperture
 * integral with the r of r dr folded into the weights. Every other routine here starts from
 * legendre_rule, and the 12-point aperture rule is built once on first use and shared.
 * aperture_quadrature lays panels no wider than pi / u_max, bisects them where a given field needs
 * it, and aperture_integral then sums weight, field sample and j0 node by node, so the field must
 * be sampled at exactly the rule's r.
 */
#include "radiation/quadrature.h"

#include <math.h>  // glibc's j0

#include <algorithm>
#include <cmath>

#include "constants.h"

LegendreRule legendre_rule(int n) {
    LegendreRule g;
    g.x.assign(static_cast<std::size_t>(n), 0.0);
    g.w.assign(static_cast<std::size_t>(n), 0.0);
    // Only the first (n + 1) / 2 roots are found; each is mirrored into slots i and n - 1 - i. For
    // n = 3, i = 1 starts at cos(pi 1.75 / 3.5) = 0, the middle root, and writes the same slot
    // twice.
    for (int i = 0; i < (n + 1) / 2; ++i) {
        double x = std::cos(PI_DOUBLE * (i + 0.75) / (n + 0.5));
        double dp = 0;
        for (int it = 0; it < 100; ++it) {
            double p0 = 1, p1 = x;  // P_0, P_1, then up to P_n
            for (int m = 2; m <= n; ++m) {
                double p2 = ((2 * m - 1) * x * p1 - (m - 1) * p0) / m;
                p0 = p1;
                p1 = p2;
            }
            // After the recurrence p1 holds P_n and p0 holds P_(n-1), so this is P_n' = n (x P_n -
            // P_(n-1)) / (x^2 - 1), finite because the nodes stay inside (-1, 1).
            dp = n * (x * p1 - p0) / (x * x - 1);
            double dx = p1 / dp;
            x -= dx;
            // The step taken last moved x, so the dp here belongs to the previous point; the
            // weight below recomputes it at the final x.
            if (std::fabs(dx) < 1e-16) break;
        }
        // One more derivative at the converged node.
        double p0 = 1, p1 = x;
        for (int m = 2; m <= n; ++m) {
            double p2 = ((2 * m - 1) * x * p1 - (m - 1) * p0) / m;
            p0 = p1;
            p1 = p2;
        }
        dp = n * (x * p1 - p0) / (x * x - 1);
        double w = 2 / ((1 - x * x) * dp * dp);
        // x is the positive root of the pair, so the low slot takes -x and the nodes come out
        // increasing.
        const auto lo = static_cast<std::size_t>(i), hi = static_cast<std::size_t>(n - 1 - i);
        g.x[lo] = -x;
        g.w[lo] = w;
        g.x[hi] = x;
        g.w[hi] = w;
    }
    return g;
}

void gauss_legendre(int n, double a, double b, std::vector<double>& x, std::vector<double>& w) {
    const LegendreRule g = legendre_rule(n);
    x.assign(static_cast<std::size_t>(n), 0.0);
    w.assign(static_cast<std::size_t>(n), 0.0);
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The affine map c + h t with h = (b - a) / 2; scaling the weights by h turns their sum of
        // 2 into b - a.
        x[i] = 0.5 * (a + b) + 0.5 * (b - a) * g.x[i];
        w[i] = 0.5 * (b - a) * g.w[i];
    }
}

int panel_count(double a, double b, double h) {
    // The 1e-9 keeps a ratio that is an exact multiple up to rounding, such as 3.0000000000004, at
    // 3 panels rather than 4.
    return b > a ? std::max(1, static_cast<int>(std::ceil((b - a) / h - 1e-9))) : 0;
}

void gauss_legendre_panels(double a, double b, int n, int order, std::vector<double>& x, std::vector<double>& w) {
    // Nothing is appended when n <= 0, so x and w keep what they held.
    if (n <= 0) return;
    // gauss_legendre's arithmetic on each panel, the rule found once.
    const LegendreRule g = legendre_rule(order);
    x.reserve(x.size() + static_cast<std::size_t>(n) * g.x.size());
    w.reserve(w.size() + static_cast<std::size_t>(n) * g.w.size());
    for (int i = 0; i < n; ++i) {
        // Ends come from i / n rather than a running sum, so the last hi lands on b without
        // accumulated rounding.
        const double lo = a + (b - a) * i / n, hi = a + (b - a) * (i + 1) / n;
        for (std::size_t j = 0; j < g.x.size(); ++j) {
            x.push_back(0.5 * (lo + hi) + 0.5 * (hi - lo) * g.x[j]);
            w.push_back(0.5 * (hi - lo) * g.w[j]);
        }
    }
}

namespace {

// The aperture's panels: 12 points.
constexpr int N = 12;

const LegendreRule& gauss() {
    static const LegendreRule g = legendre_rule(N);
    return g;
}

// The N-point rule on [a, b] applied to f.
template <class F>
double panel_sum(const F& f, double a, double b) {
    const LegendreRule& g = gauss();
    double h = (b - a) / 2, c = (a + b) / 2, s = 0;
    for (int i = 0; i < N; ++i) s += g.w[i] * f(c + h * g.x[i]);
    return s * h;
}

// Splits [a, b] until the N-point rule and its two halves agree on the
// integral of f to tol (or to rounding); appends the final panels' ends
// (after a) to `ends`.
template <class F>
void refine_panel(const F& f, double a, double b, double whole, double tol, int depth, std::vector<double>& ends) {
    // Left is refined before right, so the appended ends stay increasing; the depth cap of 30
    // bounds the recursion.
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

}  // namespace

ApertureQuadrature aperture_quadrature(double r0, double r1, double u_max, const std::function<double(double)>& field) {
    ApertureQuadrature rule;
    rule.u_max = u_max;
    if (!(r1 > r0)) return rule;
    // For r0 = 0, r1 = 1 and u_max = 10, ceil(3.18) gives 4 panels of width 0.25, narrower than pi
    // / 10; a negative u_max counts as 0 and gives 1 panel.
    int panels = std::max(1, static_cast<int>(std::ceil((r1 - r0) * std::max(u_max, 0.0) / PI_DOUBLE)));
    std::vector<double> ends{r0};
    for (int i = 1; i <= panels; ++i) ends.push_back(i == panels ? r1 : r0 + (r1 - r0) * i / panels);
    if (field) {
        auto f = [&](double r) { return std::fabs(field(r)) * r; };
        double scale = 0;
        // The unrefined integral of |E| r over the whole aperture, so the bisection tolerance is
        // relative to it.
        for (size_t i = 1; i < ends.size(); ++i) scale += panel_sum(f, ends[i - 1], ends[i]);
        std::vector<double> fine{r0};
        for (size_t i = 1; i < ends.size(); ++i)
            refine_panel(f, ends[i - 1], ends[i], panel_sum(f, ends[i - 1], ends[i]), 1e-15 * scale, 0, fine);
        ends = std::move(fine);
    }
    const LegendreRule& g = gauss();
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
    // The field is read by node index and needs at least rule.r.size() values.
    for (size_t i = 0; i < rule.r.size(); ++i) s += rule.w[i] * field[i] * ::j0(u * rule.r[i]);
    return s;
}

std::complex<double> aperture_integral(const ApertureQuadrature& rule, std::span<const std::complex<double>> field,
                                       double u) {
    std::complex<double> s = 0;
    for (size_t i = 0; i < rule.r.size(); ++i) s += rule.w[i] * ::j0(u * rule.r[i]) * field[i];
    return s;
}
