#include "radiation/pattern_features.h"

#include <algorithm>
#include <cmath>

namespace {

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

}  // namespace

PatternFeatures analyse_pattern(const std::function<double(double)>& G, double x_max, double step, int nulls_wanted) {
    PatternFeatures pf;
    pf.peak = G(0);
    nulls_wanted = std::max(nulls_wanted, 1);
    if (!(pf.peak > 0) || !(step > 0) || !(x_max > 0)) return pf;
    double floor = PatternFeatures::FLOOR * pf.peak;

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
