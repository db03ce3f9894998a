// The Gauss-Legendre rule shared by the aperture and the diffraction: exact
// for polynomials up to degree 2n - 1, symmetric, and with the closed-form
// nodes of the small rules.
#include <gtest/gtest.h>

#include <cmath>

#include "radiation/quadrature.h"

TEST(LegendreRule, IntegratesPolynomialsUpToDegreeTwoNMinusOneExactly) {
    const double a = -0.5, b = 2.0;
    for (int n : {1, 2, 3, 5, 8, 12, 16}) {
        std::vector<double> x, w;
        gauss_legendre(n, a, b, x, w);
        ASSERT_EQ(x.size(), static_cast<std::size_t>(n));
        for (int k = 0; k <= 2 * n - 1; ++k) {
            double s = 0;
            for (int i = 0; i < n; ++i) s += w[i] * std::pow(x[i], k);
            const double exact = (std::pow(b, k + 1) - std::pow(a, k + 1)) / (k + 1);
            EXPECT_NEAR(s, exact, 1e-13 * std::fabs(exact) + 1e-15) << "n = " << n << ", x^" << k;
        }
        // One degree more is no longer exact (x^2n has a positive error term).
        double s = 0;
        for (int i = 0; i < n; ++i) s += w[i] * std::pow(x[i] - 0.75, 2 * n);
        const double exact = (std::pow(b - 0.75, 2 * n + 1) - std::pow(a - 0.75, 2 * n + 1)) / (2 * n + 1);
        EXPECT_LT(s, exact * (1 - 1e-10)) << "n = " << n;
    }
}

TEST(LegendreRule, SymmetricWithTheClosedFormNodesOfSmallRules) {
    LegendreRule two = legendre_rule(2);
    EXPECT_NEAR(two.x[1], 1 / std::sqrt(3.0), 1e-15);
    EXPECT_NEAR(two.w[0], 1.0, 1e-15);
    LegendreRule three = legendre_rule(3);
    EXPECT_NEAR(three.x[2], std::sqrt(0.6), 1e-15);
    EXPECT_NEAR(std::fabs(three.x[1]), 0.0, 1e-15);
    EXPECT_NEAR(three.w[1], 8.0 / 9.0, 1e-15);
    EXPECT_NEAR(three.w[0], 5.0 / 9.0, 1e-15);
    for (int n : {4, 7, 12}) {
        LegendreRule g = legendre_rule(n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(g.x[i], -g.x[n - 1 - i]);
            EXPECT_EQ(g.w[i], g.w[n - 1 - i]);
            if (i > 0) {
                EXPECT_LT(g.x[i - 1], g.x[i]);
            }
        }
    }
}
