#include "radiation/gaussian_feed.h"

#include <cmath>

#include "constants.h"

namespace {

// phi_n(z) = integral from 0 to 1 of s^n exp(-z s) ds for n = 0, 1, 2.
// Near z = 0 the upward recursion cancels, so a power series is used there.
struct Phi {
    double p0, p1, p2;
};

Phi phi(double z) {
    if (std::fabs(z) < 2) {
        // sum over k of (-z)^k / (k! (n + k + 1)); 40 terms reach 2^40/40!.
        Phi r{0, 0, 0};
        double term = 1;  // (-z)^k / k!
        for (int k = 0; k < 40; ++k) {
            r.p0 += term / (k + 1);
            r.p1 += term / (k + 2);
            r.p2 += term / (k + 3);
            term *= -z / (k + 1);
        }
        return r;
    }
    double e = std::exp(-z);
    double p0 = -std::expm1(-z) / z;
    double p1 = (p0 - e) / z;
    double p2 = (2 * p1 - e) / z;
    return {p0, p1, p2};
}

}  // namespace

PatternIntegrals gaussian_integrals(double q, double x) {
    double s = std::sin(x / 2);
    double u = 2 * s * s;  // 1 - cos x without cancellation at small x
    Phi a = phi(q * u / 2), p = phi(q * u);
    return {u / 2 * a.p0, u / 4 * (4 * p.p0 - 4 * u * p.p1 + u * u * p.p2)};
}

double GaussianFeedPattern::power(double t) const {
    const double h = std::cos(t / 2.0);
    return h * h * h * h * std::exp(-q * (1.0 - std::cos(t)));
}

double GaussianFeedPattern::amplitude(double t) const { return std::sqrt(power(t)); }

double GaussianFeedPattern::total_power() const { return gaussian_integrals(q, PI_DOUBLE).power; }
