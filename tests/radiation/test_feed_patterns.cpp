// Feeds beyond the Gaussian: the efficiency factors of any pattern against
// the report's closed forms for the Gaussian, a Gaussian sampled as a table,
// the corrugated horn against a direct Hankel transform and its known
// beamwidth and phase centres, the phase centre of a pattern with a known
// offset, and an unbalanced feed's polarisation loss and cross-polar peak
// against integrals written here.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <vector>

#include "analysis/feed.h"
#include "feed_integrals.h"
#include "radiation/feed_files.h"
#include "radiation/feed_patterns.h"
#include "report/efficiency.h"

namespace {

using cd = std::complex<double>;
constexpr double PI_D = std::numbers::pi;
constexpr double DEG = PI_D / 180;

double dB(double ratio) { return 10 * std::log10(ratio); }

// sqrt(P) of the Gaussian feed, P = ((1 + cos t)/2)^2 exp(-q (1 - cos t)).
double gaussian_amplitude(double q, double t) { return (1 + std::cos(t)) / 2 * std::exp(-q * (1 - std::cos(t)) / 2); }

FeedPattern gaussian(double q) {
    return {[q](double t) {
                double a = gaussian_amplitude(q, t);
                return FeedPlanes{a, a};
            },
            {}};
}

// The designs of the report's tests: edge tapers over feed angles and
// blockage ratios, from a deep taper on a narrow cone to none on a wide one.
struct Design {
    double taper_dB, TE_deg, DS_DM;
};
const Design DESIGNS[] = {{10, 20, 0.1}, {14, 6, 0.05}, {18, 60, 0.2}, {3, 40, 0.3}, {25, 100, 0.15}};

// The pattern's factors for the balanced real Gaussian are the report's,
// with polarisation and phase 1, and the whole power its closed form.
TEST(FeedEfficiency, GaussianEqualsTheReportsClosedForms) {
    for (const Design& d : DESIGNS) {
        SCOPED_TRACE(d.TE_deg);
        double TE = d.TE_deg * DEG, q = q_of_edge_taper(TE, d.taper_dB);
        FeedPattern f = gaussian(q);
        double W = feed_whole_power(f);
        EXPECT_NEAR(W / gaussian_integrals(q, PI_D).power, 1, 1e-13);
        FeedEfficiency e = feed_efficiency(f, W, TE, d.DS_DM);
        Efficiency g = gaussian_efficiency(q, TE, d.DS_DM, 1);
        EXPECT_NEAR(e.spillover / g.spillover, 1, 1e-12);
        EXPECT_NEAR(e.taper / g.taper, 1, 1e-12);
        EXPECT_NEAR(e.blockage / g.blockage, 1, 1e-12);
        EXPECT_NEAR(e.aperture / g.aperture, 1, 1e-12);
        EXPECT_NEAR(e.polarisation, 1, 1e-15);
        EXPECT_NEAR(e.phase, 1, 1e-14);
    }
}

// The same Gaussian as a table at 0.25-degree steps: the interpolated
// pattern's factors within 0.005 dB of the exact ones (they are much closer:
// the dB-linear interpolation errs by some 1e-4 dB), and its whole power in
// closed form against the quadrature of the interpolated pattern and the
// Gaussian's.
TEST(SampledFeed, GaussianTableGivesTheGaussiansFactors) {
    for (const Design& d : DESIGNS) {
        SCOPED_TRACE(d.TE_deg);
        double TE = d.TE_deg * DEG, q = q_of_edge_taper(TE, d.taper_dB);
        std::vector<double> angle;
        std::vector<cd> A;
        for (int i = 0; i <= 720; ++i) {
            angle.push_back(0.25 * i);
            A.push_back(3.5 * gaussian_amplitude(q, 0.25 * i * DEG));  // any level
        }
        FeedFile file = feed_from_arrays(angle, A, A, "table");
        ASSERT_TRUE(file.ok) << file.error;
        EXPECT_TRUE(file.warnings.empty());
        double W = sampled_whole_power(file.feed);
        FeedPattern f = sampled_pattern(file.feed);
        EXPECT_NEAR(W / feed_whole_power(f), 1, 1e-11);
        double scale = std::norm(sampled_value(file.feed, 0).E);  // the table's own level: 1 at its largest
        EXPECT_NEAR(dB(W / scale / gaussian_integrals(q, PI_D).power), 0, 0.005);
        FeedEfficiency e = feed_efficiency(f, W, TE, d.DS_DM);
        Efficiency g = gaussian_efficiency(q, TE, d.DS_DM, 1);
        EXPECT_NEAR(dB(e.spillover / g.spillover), 0, 0.005);
        EXPECT_NEAR(dB(e.taper / g.taper), 0, 0.005);
        EXPECT_NEAR(dB(e.blockage / g.blockage), 0, 0.005);
        EXPECT_NEAR(dB(e.aperture / g.aperture), 0, 0.005);
        EXPECT_NEAR(dB(e.aperture / g.aperture), 0, 0.001);
        EXPECT_NEAR(e.polarisation, 1, 1e-15);
        EXPECT_NEAR(e.phase, 1, 1e-14);
    }
}

// Between samples: the amplitude in dB and the unwrapped phase linear, a
// zero sample floored at 300 dB below the largest with its neighbour's
// phase, nothing beyond the last angle.
TEST(SampledFeed, InterpolatesDecibelsAndUnwrappedPhase) {
    // E: 0, -6, -20 dB with phases 170, -170 (= 190), -150 (= 210) degrees;
    // H: 1 on the axis, a zero at 10 degrees, 0.1 at 20 degrees with
    // phase 90 degrees.
    const std::vector<double> angle{0, 10, 20};
    auto v = [](double level_dB, double deg) { return std::polar(std::pow(10.0, level_dB / 20), deg * DEG); };
    const std::vector<cd> E{v(0, 170), v(-6, -170), v(-20, -150)};
    const std::vector<cd> H{v(0, 0), 0.0, v(-20, 90)};
    FeedFile file = feed_from_arrays(angle, E, H, "table");
    ASSERT_TRUE(file.ok) << file.error;
    struct Case {
        double t_deg;
        cd E, H;
    };
    const Case cases[] = {
        {0, v(0, 170), v(0, 0)},
        {5, v(-3, 180), v(-150, 0)},  // H: halfway to -300 dB, the phase of the sample before
        {7.5, v(-4.5, 185), v(-225, 0)},
        {15, v(-13, 200), v(-160, 45)},  // the zero's phase, 0, unwrapped towards 90
        {20, v(-20, 210), v(-20, 90)},
        {20.001, 0.0, 0.0},
        {90, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t_deg);
        FeedPlanes a = sampled_value(file.feed, c.t_deg * DEG);
        EXPECT_NEAR(std::abs(a.E - c.E), 0, 1e-12 * std::max(1.0, std::abs(c.E)));
        EXPECT_NEAR(std::abs(a.H - c.H), 0, 1e-12 * std::max(1.0, std::abs(c.H)));
        if (c.H != 0.0) {
            EXPECT_NEAR(dB(std::norm(a.H / c.H)), 0, 1e-9);
        }
    }
    // A table ending before TE + 10 degrees warns once it is asked.
    EXPECT_EQ(table_end_warning("t.csv", file.feed, 12 * DEG, 4),
              "t.csv ends at 20 degrees, before the rim angle of row 4 plus 10 degrees");
    EXPECT_EQ(table_end_warning("t.csv", file.feed, 9.9 * DEG, 4), "");
}

// ---------------------------------------------------------------------------
// The corrugated horn.

// The aperture integral of the HE11 mode, normalised to 1 on the axis of the
// flat-phase horn, by Simpson's rule over the aperture with the C++
// library's Bessel functions: an independent Hankel transform.
cd horn_direct(double a, double L, double t) {
    const double x0 = HE11_X0, k = 2 * PI_D;
    auto f = [&](double rho) {
        cd phase = std::isinf(L) ? cd(1) : std::polar(1.0, -k * rho * rho / (2 * L));
        return std::cyl_bessel_j(0.0, x0 * rho / a) * std::cyl_bessel_j(0.0, k * rho * std::sin(t)) * rho * phase;
    };
    cd I = simpson(f, 0.0, a, 4000);
    return (1 + std::cos(t)) / 2 * I / (a * a * std::cyl_bessel_j(1.0, x0) / x0);
}

TEST(CorrugatedHorn, ClosedFormAndSlantIntegralAgainstADirectHankelTransform) {
    const double x0 = HE11_X0;
    for (double a : {0.8, 2.0, 5.0}) {
        CorrugatedHorn flat = corrugated_horn(a, INFINITY);
        CorrugatedHorn nearly_flat = corrugated_horn(a, 1e14);  // a phase of 1e-12 at the rim
        CorrugatedHorn slant = corrugated_horn(a, 3 * a);
        // Angles through the main lobe, the point u = x0 (and 1e-6 off
        // it), the sidelobes and the back.
        double t_x0 = std::asin(std::min(1.0, x0 / (2 * PI_D * a)));
        for (double t : {0.0, 0.05, 0.2, t_x0, t_x0 + 1e-6 / (2 * PI_D * a), 0.7, 1.3, 2.0, 3.0}) {
            SCOPED_TRACE(testing::Message() << "a " << a << " t " << t);
            cd direct = horn_direct(a, INFINITY, t);
            EXPECT_NEAR(horn_closed_form(a, t), direct.real(), 1e-10);
            EXPECT_EQ(horn_amplitude(flat, t), cd(horn_closed_form(a, t)));
            EXPECT_NEAR(std::abs(horn_amplitude(nearly_flat, t) - direct), 0, 1e-10);
            EXPECT_NEAR(std::abs(horn_amplitude(slant, t) - horn_direct(a, 3 * a, t)), 0, 1e-10);
            FeedPlanes p = horn_pattern(slant).at(t);
            EXPECT_EQ(p.E, p.H);  // balanced
        }
    }
    EXPECT_DOUBLE_EQ(horn_closed_form(2, 0), 1);
    // At u = x0 itself: x0 J1(x0)/2 with the obliquity.
    double t = std::asin(x0 / (4 * PI_D));
    EXPECT_NEAR(horn_closed_form(2, t) / ((1 + std::cos(t)) / 2), 0.624230, 1e-6);
    // Not a horn: NaN.
    for (auto [a, L] :
         {std::pair{0.0, INFINITY}, {2.0, 2.0}, {2.0, 1.0}, {NAN, 5.0}, {INFINITY, INFINITY}, {201.0, 500.0}})
        EXPECT_TRUE(std::isnan(horn_amplitude(corrugated_horn(a, L), 0.1).real()));
}

// The -12 dB full beamwidth of the 2-wavelength horn: 35.69 degrees, 35.96
// without the obliquity factor.  Found here by bisection.
TEST(CorrugatedHorn, TwelveDecibelBeamwidthOfATwoWavelengthHorn) {
    auto width = [](bool obliquity) {
        double lo = 0.01, hi = 0.5, level = std::pow(10.0, -0.6);
        for (int i = 0; i < 100; ++i) {
            double m = (lo + hi) / 2;
            double v = horn_closed_form(2, m) / (obliquity ? 1 : (1 + std::cos(m)) / 2);
            (v > level ? lo : hi) = m;
        }
        return 2 * lo / DEG;
    };
    EXPECT_NEAR(width(true), 35.69, 0.005);
    EXPECT_NEAR(width(false), 35.96, 0.005);
}

// A 2-wavelength horn over a 20-degree cone: the phase centre behind the
// aperture, moving towards it as the slant length grows; at the aperture
// for the flat phase.  The published figures are given to 0.01 wavelength
// (an independent quadrature gives -2.1149, -1.2173, -0.6339, -0.1606).
TEST(CorrugatedHorn, PhaseCentreMovesTowardsTheApertureWithTheSlantLength) {
    const std::pair<double, double> cases[] = {{6, -2.12}, {12, -1.22}, {24, -0.63}, {96, -0.16}};
    for (auto [L, d] : cases) {
        PhaseCentre pc = phase_centre(horn_pattern(corrugated_horn(2, L)), 20 * DEG);
        ASSERT_TRUE(pc.ok);
        EXPECT_FALSE(pc.on_bound);
        EXPECT_NEAR(pc.d, d, 0.01) << "L " << L;
    }
    PhaseCentre flat = phase_centre(horn_pattern(corrugated_horn(2, INFINITY)), 20 * DEG);
    EXPECT_NEAR(flat.d, 0, 1e-4);
}

// ---------------------------------------------------------------------------
// The phase centre.

// C = sqrt(P) exp(j k d0 cos t) (and an unbalanced pair with the same
// offset): d0 back, phase efficiency 1 once placed, and before that the
// phase efficiency of the integrals written here.  An offset beyond 20
// wavelengths is no phase centre.
TEST(PhaseCentre, KnownOffsetFoundAndPlaced) {
    struct Case {
        double d0, TE_deg, qE, qH;
    };
    const Case cases[] = {
        {0.42, 20, 30, 30}, {-3.7, 60, 6, 6}, {5.5, 35, 12, 18}, {-12.25, 8, 300, 250}, {19.0, 90, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d0);
        const double k = 2 * PI_D, TE = c.TE_deg * DEG;
        FeedPattern f{[&c, k](double t) {
                          cd shift = std::polar(1.0, k * c.d0 * std::cos(t));
                          return FeedPlanes{gaussian_amplitude(c.qE, t) * shift, gaussian_amplitude(c.qH, t) * shift};
                      },
                      {}};
        PhaseCentre pc = phase_centre(f, TE);
        ASSERT_TRUE(pc.ok);
        EXPECT_FALSE(pc.on_bound);
        EXPECT_NEAR(pc.d, c.d0, 1e-4);
        double W = feed_whole_power(f);
        EXPECT_NEAR(feed_efficiency(placed_feed(f, pc.d), W, TE, 0.1).phase, 1, 1e-6);
        // Unplaced: |integral C tan(t/2)|^2 / (integral |C| tan(t/2))^2.
        auto C = [&](double t) { return (f.at(t).E + f.at(t).H) / 2.0 * std::tan(t / 2); };
        auto absC = [&](double t) { return std::abs(C(t)); };
        double phase = std::norm(simpson(C, 0.0, TE, 20000)) / std::pow(simpson(absC, 0.0, TE, 20000), 2);
        EXPECT_NEAR(feed_efficiency(f, W, TE, 0.1).phase, phase, 1e-10);
    }
    // The main lobe of |integral| in d reaches past the bound (further out, a
    // sidelobe within the range would be the maximum).
    for (double d0 : {20.5, -21.0}) {
        FeedPattern f{[d0](double t) {
                          cd a = gaussian_amplitude(10, t) * std::polar(1.0, 2 * PI_D * d0 * std::cos(t));
                          return FeedPlanes{a, a};
                      },
                      {}};
        PhaseCentre pc = phase_centre(f, 40 * DEG);
        EXPECT_TRUE(pc.ok);
        EXPECT_TRUE(pc.on_bound) << d0;
        EXPECT_EQ(pc.d, std::copysign(PHASE_CENTRE_RANGE, d0));
    }
    EXPECT_FALSE(phase_centre(FeedPattern{[](double) { return FeedPlanes{}; }, {}}, 0.3).ok);
    EXPECT_FALSE(phase_centre(gaussian(10), 0).ok);
}

// ---------------------------------------------------------------------------
// An unbalanced feed: two Gaussians, q_E and q_H.  With P_q the Gaussian
// power pattern, |C|^2 = (P_E + P_H + 2 P_m)/4 and |X|^2 = (P_E + P_H -
// 2 P_m)/4, P_m the Gaussian of the mean q: every power integral is one of
// the report's closed forms.
TEST(UnbalancedFeed, PolarisationAndSpilloverAgainstClosedForms) {
    const double cases[][3] = {{8, 14, 30}, {20, 5, 60}, {40, 30, 12}};
    for (const auto& c : cases) {
        double qE = c[0], qH = c[1], TE = c[2] * DEG, qm = (qE + qH) / 2;
        SCOPED_TRACE(c[2]);
        FeedPattern f{[=](double t) { return FeedPlanes{gaussian_amplitude(qE, t), gaussian_amplitude(qH, t)}; }, {}};
        auto P = [&](double q, double x) { return gaussian_integrals(q, x).power; };
        double W = (P(qE, PI_D) + P(qH, PI_D)) / 2;
        EXPECT_NEAR(feed_whole_power(f) / W, 1, 1e-12);
        double CC = (P(qE, TE) + P(qH, TE) + 2 * P(qm, TE)) / 4, XX = (P(qE, TE) + P(qH, TE) - 2 * P(qm, TE)) / 4;
        FeedEfficiency e = feed_efficiency(f, W, TE, 0);
        EXPECT_NEAR(e.polarisation / (CC / (CC + XX)), 1, 1e-12);
        EXPECT_LT(e.polarisation, 1);
        EXPECT_NEAR(e.spillover / ((P(qE, TE) + P(qH, TE)) / 2 / W), 1, 1e-12);
        // C is real and positive: no phase loss, no blockage without a
        // subreflector.
        EXPECT_NEAR(e.phase, 1, 1e-14);
        EXPECT_NEAR(e.blockage, 1, 1e-15);
    }
}

// The 45-degree cross-polar peak of the antenna by the aperture method:
// max over u of |I2(u)|^2 (obliquity)^2 / |I0(0)|^2, I2 with J2 of the
// normalised aperture radius, here by Simpson's rule in the feed angle and a
// fine march in u.  A balanced feed has none.
TEST(UnbalancedFeed, CrossPolarPeakAgainstADirectIntegral) {
    struct Case {
        double qE, qH, TE_deg, DS_DM, DM_wavelengths;
    };
    const Case cases[] = {{8, 14, 30, 0.1, 0}, {20, 5, 60, 0.2, 0}, {20, 5, 60, 0.2, 3}, {40, 30, 12, 0, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.TE_deg);
        double TE = c.TE_deg * DEG, T = std::tan(TE / 2), tb = 2 * std::atan(c.DS_DM * T);
        FeedPattern f{[&c](double t) {
                          return FeedPlanes{gaussian_amplitude(c.qE, t), gaussian_amplitude(c.qH, t)};
                      },
                      {}};
        auto X = [&](double t) { return (gaussian_amplitude(c.qE, t) - gaussian_amplitude(c.qH, t)) / 2; };
        auto Co = [&](double t) { return (gaussian_amplitude(c.qE, t) + gaussian_amplitude(c.qH, t)) / 2; };
        double I00 = simpson([&](double t) { return Co(t) * std::tan(t / 2); }, tb, TE, 2000);
        double ka = PI_D * c.DM_wavelengths, u_max = ka > 0 ? std::min(ka, 100.0) : 100.0;
        auto cross = [&](double u) {
            double I2 = simpson(
                [&](double t) { return X(t) * std::tan(t / 2) * std::cyl_bessel_j(2.0, u * std::tan(t / 2) / T); }, tb,
                TE, 200);
            double ob = ka > 0 ? (1 + std::sqrt(1 - std::pow(u / ka, 2))) / 2 : 1;
            return I2 * I2 * ob * ob;
        };
        // A march in steps of 0.05 out to u = 30, then steps of 1e-3 about
        // its largest sample.
        double best = 0, best_u = 0;
        for (double u = 0; u <= std::min(u_max, 30.0); u += 0.05)
            if (double v = cross(u); v > best) best = v, best_u = u;
        for (double u = std::max(0.0, best_u - 0.05); u <= std::min(u_max, best_u + 0.05); u += 1e-3)
            best = std::max(best, cross(u));
        EXPECT_NEAR(cross_polar_peak_dB(f, TE, c.DS_DM, c.DM_wavelengths), dB(best / (I00 * I00)), 0.001);
    }
    EXPECT_EQ(cross_polar_peak_dB(gaussian(10), 30 * DEG, 0.1, 0), -INFINITY);
}

}  // namespace
