// The antenna value and its one entry: the feed's whole power in closed
// form against an independent quadrature, the aperture gain against the
// efficiency, and the one decision on the physical optics' size limit as
// the analysis step, the console's warning and the far field read it.
#include "radiation/antenna.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/step.h"
#include "analysis/sweep.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180.0;

// The feed's power within s = 1 - cos t from 0 to 2, the integrand written
// from P(t) = cos^4(t/2) exp(-q (1 - cos t)) with cos^2(t/2) = 1 - s/2 and
// sin t dt = ds.  Adaptive Simpson with Richardson's correction, each
// panel to 1e-15 of itself, far below the 1e-13 asked of the closed form.
double simpson(double q, double a, double b, double fa, double fm, double fb, double whole, int depth) {
    auto P = [q](double s) { return (1 - s / 2) * (1 - s / 2) * std::exp(-q * s); };
    const double m = (a + b) / 2, lm = (a + m) / 2, rm = (m + b) / 2;
    const double flm = P(lm), frm = P(rm);
    const double left = (m - a) / 6 * (fa + 4 * flm + fm), right = (b - m) / 6 * (fm + 4 * frm + fb);
    const double delta = left + right - whole;
    if (depth >= 24 || std::fabs(delta) <= 15 * 1e-15 * std::fabs(left + right))
        return left + right + delta / 15;
    return simpson(q, a, m, fa, flm, fm, left, depth + 1) + simpson(q, m, b, fm, frm, fb, right, depth + 1);
}

double whole_power_by_quadrature(double q) {
    auto P = [q](double s) { return (1 - s / 2) * (1 - s / 2) * std::exp(-q * s); };
    // Panels of width 1/64 first, so that a beam as narrow as q = 800 is seen.
    double sum = 0;
    for (int i = 0; i < 128; ++i) {
        const double a = i / 64.0, b = (i + 1) / 64.0, m = (a + b) / 2;
        const double fa = P(a), fm = P(m), fb = P(b);
        sum += simpson(q, a, b, fa, fm, fb, (b - a) / 6 * (fa + 4 * fm + fb), 0);
    }
    return sum;
}

TEST(FeedPattern, WholePowerClosedFormAgainstQuadrature) {
    for (const double q : {-1.0, 0.0, 1e-3, 0.05, 0.1, 1.0, 50.0, 700.0, 800.0}) {
        const GaussianFeedPattern feed{q};
        EXPECT_NEAR(feed.total_power() / whole_power_by_quadrature(q), 1.0, 1e-13) << "q = " << q;
    }
    // An isotropic exponent: 1/4 of the integral of (2 - s)^2 over [0, 2].
    EXPECT_NEAR(GaussianFeedPattern{0.0}.total_power(), 2.0 / 3.0, 1e-16);
    // A narrow beam radiates as exp(-q s) does near the axis: 1/q.
    EXPECT_NEAR(GaussianFeedPattern{800.0}.total_power() * 800.0, 1.0 - 1.0 / 800.0, 1e-5);
}

TEST(FeedPattern, BalancedAmplitudesAreTheRootOfThePowerPattern) {
    // P(t) = cos^4(t/2) exp(-q (1 - cos t)): 10 dB down at 20 degrees for the
    // q that puts it there.
    const double t = 20 * DEG;
    const double q = (std::log(10.0) + 4 * std::log(std::cos(t / 2))) / (1 - std::cos(t));
    const GaussianFeedPattern feed{q};
    EXPECT_NEAR(10 * std::log10(feed.power(t)), -10.0, 1e-12);
    EXPECT_EQ(feed.power(0.0), 1.0);
    for (const double a : {0.0, 5 * DEG, 40 * DEG, 170 * DEG}) {
        EXPECT_EQ(feed.amplitude_E(a), feed.amplitude_H(a)) << a;
        EXPECT_NEAR(std::norm(feed.amplitude_E(a)), feed.power(a), 1e-15) << a;
    }
}

// The typical Cassegrain in inches (DM 10, FM 5.0735, DS 2.3173, TE 20
// degrees, A 0.9632, FS 2.0368) and a Gregorian (FM 3.3014, DS 1.8667,
// A 1.8493, FS 1.1507).
struct Shape {
    const char* name;
    float DM, FM, DS, TE_deg, A, FS, T;
};
constexpr Shape SHAPES[] = {{"Cassegrain", 10.0f, 5.0735f, 2.3173f, 20.0f, 0.9632f, 2.0368f, -1.0f},
                            {"Gregorian", 10.0f, 3.3014f, 1.8667f, 20.0f, 1.8493f, 1.1507f, 1.0f}};

Antenna antenna_of(const Shape& s, double metres_per_unit, double f_GHz, double q) {
    const double m = metres_per_unit;
    return {.DM = s.DM * m,
            .FM = s.FM * m,
            .DS = s.DS * m,
            .TE = s.TE_deg * DEG,
            .gregorian = ellipsoid_subreflector(s.FS, s.A),
            .wavelength = 0.2997925 / f_GHz,
            .feed = GaussianFeedPattern{q}};
}

TEST(Radiate, OnAxisGainIsTheUniformGainTimesTheApertureEfficiency) {
    // G(0) = (pi DM / lambda)^2 x spillover x taper x blockage.
    for (const Shape& s : SHAPES)
        for (const double f : {10.0, 30.0}) {
            // 12 dB down at the feed angle TE = 20 degrees: q (1 - cos TE) = 1.2 ln 10 + 4 ln cos(TE/2).
            const double TE = 20 * DEG;
            const double q = (1.2 * std::log(10.0) + 4 * std::log(std::cos(TE / 2))) / (1 - std::cos(TE));
            const Antenna a = antenna_of(s, 0.0254, f, q);
            const Radiation r = radiate(a);
            const double uniform = std::pow(PI * a.DM / a.wavelength, 2);
            EXPECT_NEAR(r.aperture.gain_dBi, 10 * std::log10(uniform * r.efficiency.aperture), 1e-9) << s.name << f;
            EXPECT_NEAR(r.efficiency.aperture,
                        r.efficiency.spillover * r.efficiency.taper * r.efficiency.blockage, 1e-15);
            // A 12 dB edge taper: spillover and taper near 0.9 each.
            EXPECT_GT(r.efficiency.spillover, 0.85);
            EXPECT_GT(r.efficiency.taper, 0.85);
            EXPECT_TRUE(std::isnan(r.large_aperture_sidelobe_dB)) << "not asked for";
            EXPECT_EQ(r.po.status, DiffractionStatus::not_an_antenna) << "not asked for";
        }
    // Without a wavelength: efficiency and the large-aperture sidelobe only.
    // A feed angle of 0.1 degree with q = 0 and no subreflector lights the
    // aperture uniformly: the Airy pattern's first sidelobe, -17.57 dB
    // (2 J1(u)/u at u = 5.1356, 0.13228 in amplitude).
    const Antenna uniform{.DM = 10, .FM = 5, .DS = 1e-9, .TE = 0.1 * DEG, .feed = GaussianFeedPattern{0.0}};
    const Radiation r = radiate(uniform, {.large_aperture_sidelobe = true});
    EXPECT_TRUE(std::isnan(r.aperture.gain_dBi));
    EXPECT_NEAR(r.efficiency.taper, 1.0, 1e-5);
    EXPECT_NEAR(r.large_aperture_sidelobe_dB, 20 * std::log10(0.132279), 1e-3);
}

// The size limit of the physical optics at 399.9, 400.0 and 400.1
// wavelengths: the analysis step's size, its decision, the console's warning
// and the far field's status agree, for both shapes in inches and in metres.
TEST(PhysicalOpticsSizeLimit, OneDecisionAtTheLimit) {
    const struct {
        const char* unit;
        float metres;
    } units[] = {{"in", 0.0254f}, {"m", 1.0f}};
    const GaussianFeed feed{.BW = 20.0f, .level = 10.0f};
    for (const Shape& s : SHAPES)
        for (const auto& u : units)
            for (const double target : {399.9, 400.0, 400.1}) {
                // The frequency at which the subreflector is `target`
                // wavelengths across; at 400 exactly the float nearest.
                float f = static_cast<float>(target * 0.2997925 / (s.DS * u.metres));
                for (int k = 0; k < 16 && target == 400.0 && electrical_size(s.DS, u.metres, f) > 400.0f; ++k)
                    f = std::nextafter(f, 0.0f);
                const float size = electrical_size(s.DS, u.metres, f);
                ASSERT_NEAR(size, target, 1e-3);
                const bool within = target <= 400.0;
                const std::string what = std::string(s.name) + " in " + u.unit + " at " + std::to_string(size);
                const AnalysisDesign ad{s.DM, s.FM, s.FS, s.A, s.TE_deg * static_cast<float>(DEG), 0, s.DS};
                EXPECT_EQ(step_setup(ad, u.metres, f, feed).size, size) << what;
                EXPECT_EQ(po_within_size(size), within) << what;
                // The console's warning, given only above the limit.
                SweepWarnings given;
                bool warned = false;
                for (const std::string& w : sweep_row_warnings(given, {1, f, 1, u.metres, s.DS, s.T, feed, true}))
                    warned = warned || w.find("more than 400 wavelengths") != std::string::npos;
                EXPECT_EQ(warned, !within) << what;
                // The far field reads the decision (the pair cap stops the
                // physical optics itself at these sizes, cheaply).
                const Radiation r = radiate(antenna_of(s, u.metres, f, 7.5),
                                            {.diffraction = true, .po_within_size = po_within_size(size), .pair_cap = 1});
                EXPECT_EQ(r.po.status, within ? DiffractionStatus::over_pair_cap : DiffractionStatus::too_large) << what;
            }
}

}  // namespace
