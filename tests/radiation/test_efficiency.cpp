// Aperture efficiency of a design fed by a Gaussian beam: the pattern
// integrals against an independent quadrature, the factors against their
// limits and closed forms, and the textbook optimum of a Gaussian feed.
#include "radiation/efficiency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "analysis/feed.h"
#include "feed_integrals.h"

namespace {

constexpr double DEG_RAD = std::numbers::pi / 180;

// The integrals of any pattern by quadrature.
PatternIntegrals quadrature(const std::function<double(double)>& P, double x) {
    return {simpson([&](double t) { return std::sqrt(P(t)) * std::tan(t / 2); }, 0, x),
            simpson([&](double t) { return P(t) * std::sin(t); }, 0, x)};
}

}  // namespace

TEST(GaussianPattern, ClosedFormsAgreeWithQuadrature) {
    // From a pattern that grows off the axis (q < 0) through the bare
    // obliquity factor (q = 0) to a beam narrower than a degree; small q
    // and small angles are where an unguarded closed form cancels.
    const double qs[] = {-3, -0.5, 0, 1e-9, 0.3, 5, 80, 2000};
    const double xs[] = {0.05, 0.5, 1.5, std::numbers::pi};
    for (double q : qs)
        for (double x : xs) {
            PatternIntegrals exact = quadrature([q](double t) { return gaussian_power(q, t); }, x);
            PatternIntegrals closed = gaussian_integrals(q, x);
            EXPECT_NEAR(closed.amplitude / exact.amplitude, 1, 1e-9) << "q " << q << " x " << x;
            EXPECT_NEAR(closed.power / exact.power, 1, 1e-9) << "q " << q << " x " << x;
        }
}

// The analysis's feed normalises its power over the forward half-space
// (single precision downstream, its own closed form); the radiation's whole
// power is the same integral family: the half-space directivity is
// 2 / I_P(pi/2), the two forms within rounding of each other.
TEST(GaussianPattern, HalfSpaceDirectivityIsThePowerIntegralToNinetyDegrees) {
    for (double q : {1e-8, 1e-3, 0.05, 0.3, 1.0, 5.0, 50.0, 700.0})
        EXPECT_NEAR(half_space_directivity(q) * gaussian_integrals(q, std::numbers::pi / 2).power / 2, 1.0, 1e-13)
            << q;
}

TEST(GaussianPattern, EdgeTaperAndHornSetThePattern) {
    // The edge taper is the power ratio at TE.
    for (double te : {2.0, 20.0, 60.0})
        for (double T : {0.0, 3.0, 10.0, 25.0}) {
            double q = q_of_edge_taper(te * DEG_RAD, T);
            EXPECT_NEAR(10 * std::log10(gaussian_power(q, te * DEG_RAD) / gaussian_power(q, 0)), -T, 1e-9)
                << "TE " << te << " T " << T;
        }
    // A horn: the amplitude is |L| dB down at half the beamwidth, and q is
    // twice the k b of the analysis's beam parameter (single precision there).
    const struct { double BW, L; } horns[] = {{20, 10}, {20, -10}, {70, 12}, {120, 3}};
    for (const auto& h : horns) {
        double q = q_of_beamwidth(h.BW, h.L);
        EXPECT_NEAR(10 * std::log10(gaussian_power(q, h.BW / 2 * DEG_RAD)), -std::fabs(h.L), 1e-9)
            << h.BW << "," << h.L;
        const float k = 209.6f;  // 10 GHz
        EXPECT_NEAR(q / (2 * k * GAUEXP(k, static_cast<float>(h.BW), static_cast<float>(h.L))), 1, 1e-5);
    }
}

TEST(EfficiencyFactors, UniformIlluminationHasATaperOfOne) {
    // P proportional to sec^4(t/2) lights the equivalent paraboloid's
    // aperture evenly; the power beyond 90 degrees does not matter here.
    auto sec4 = [](double t) { return std::pow(1 / std::cos(t / 2), 4); };
    for (double te : {5.0, 30.0, 70.0}) {
        double TE = te * DEG_RAD;
        PatternIntegrals at = quadrature(sec4, TE);
        Efficiency e = efficiency_from_integrals(TE, at, quadrature(sec4, 0.1 * TE), 1);
        EXPECT_NEAR(e.taper, 1, 1e-9) << te;
        // The centre shaded by a subreflector at a tenth of the angle: the
        // radius there is tan(0.05 TE)/tan(0.5 TE) of the aperture's, and an
        // even field loses that fraction squared.
        double r = std::tan(0.05 * TE) / std::tan(0.5 * TE);
        EXPECT_NEAR(e.blockage, std::pow(1 - r * r, 2), 1e-9) << te;
    }
}

TEST(EfficiencyFactors, BlockageLimits) {
    for (double T : {3.0, 10.0, 20.0}) {
        double TE = 20 * DEG_RAD, q = q_of_edge_taper(TE, T);
        EXPECT_NEAR(gaussian_efficiency(q, TE, 1e-9, 10).blockage, 1, 1e-12) << "no subreflector";
        EXPECT_EQ(gaussian_efficiency(q, TE, 10, 10).blockage, 0) << "subreflector as wide as the main reflector";
        EXPECT_EQ(gaussian_efficiency(q, TE, 25, 10).blockage, 0) << "subreflector wider";
        EXPECT_EQ(gaussian_efficiency(q, TE, 25, 10).aperture, 0);
    }
}

TEST(EfficiencyFactors, NoTaperLightsASmallApertureEvenly) {
    // At TE = 5 degrees an edge taper near 0 dB leaves the field flat.
    for (double T : {0.0, 0.01})
        EXPECT_GT(gaussian_efficiency(q_of_edge_taper(5 * DEG_RAD, T), 5 * DEG_RAD, 0, 1).taper, 0.999);
}

TEST(EfficiencyFactors, SmallAngleSpilloverIsOneMinusTheEdgeTaper) {
    // For small TE, P ~ exp(-q t^2/2) and the power within TE is the whole
    // power less the edge level: 1 - 10^(-T/10), to first order in TE^2.
    for (double T : {3.0, 10.0, 20.0}) {
        double first_order = 1 - std::pow(10, -T / 10);
        double err2 =
            std::fabs(gaussian_efficiency(q_of_edge_taper(2 * DEG_RAD, T), 2 * DEG_RAD, 0, 1).spillover - first_order);
        double err1 =
            std::fabs(gaussian_efficiency(q_of_edge_taper(1 * DEG_RAD, T), 1 * DEG_RAD, 0, 1).spillover - first_order);
        EXPECT_LT(err1, 1e-3) << T;
        EXPECT_LT(err1, err2 / 3) << "the error falls with TE^2";
    }
}

TEST(EfficiencyFactors, GaussianFeedOptimumNearElevenDecibels) {
    // Spillover times taper of a Gaussian feed peaks at about 81.5% for an
    // edge taper of about 11 dB (the textbook optimum, small angles).
    for (double te : {2.0, 5.0, 10.0, 15.0}) {
        double best = 0, best_T = 0;
        for (double T = 5; T <= 16; T += 0.01) {
            Efficiency e = gaussian_efficiency(q_of_edge_taper(te * DEG_RAD, T), te * DEG_RAD, 0, 1);
            if (e.spillover * e.taper > best) best = e.spillover * e.taper, best_T = T;
        }
        EXPECT_GT(best, 0.81) << te;
        EXPECT_LT(best, 0.82) << te;
        EXPECT_GT(best_T, 10.5) << te;
        EXPECT_LT(best_T, 11.3) << te;
    }
}
