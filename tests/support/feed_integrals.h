#pragma once
// The integrals the efficiency tests work out on their own: a Simpson rule
// and the power pattern of the Gaussian feed.
#include <cmath>

// Composite Simpson rule with n (even) intervals, of a real or complex f.
template <typename F>
auto simpson(F f, double a, double b, int n = 20000) {
    const double h = (b - a) / n;
    auto s = f(a) + f(b);
    for (int i = 1; i < n; ++i) s += (i % 2 ? 4.0 : 2.0) * f(a + i * h);
    return s * (h / 3);
}

// The power pattern of the Gaussian feed, ((1 + cos t)/2)^2 exp(-q (1 - cos t)).
inline double gaussian_power(double q, double t) {
    double c = (1 + std::cos(t)) / 2;
    return c * c * std::exp(-q * (1 - std::cos(t)));
}
