// Noise temperature, surface loss and sidelobe envelope against their
// closed forms and an independent brute-force sum in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "radiation/antenna_budget.h"
#include "radiation/budget.h"
#include "radiation/feed.h"
#include "reference_antennas.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180;

// The isothermal slab at the zenith with the default opacity 0.01:
// 2.725 e^-0.01 + 275 (1 - e^-0.01) = 5.43419 K.
TEST(Budget, SkyAtTheZenithAndTheGround) {
    const SkyModel sky;
    EXPECT_NEAR(brightness(sky, 90 * deg), 5.4342, 5e-5);
    EXPECT_NEAR(brightness(sky, 90 * deg), 2.725 * std::exp(-0.01) + 275 * (1 - std::exp(-0.01)), 1e-12);
    // At 30 degrees the air mass is 2.
    EXPECT_NEAR(brightness(sky, 30 * deg), 2.725 * std::exp(-0.02) + 275 * (1 - std::exp(-0.02)), 1e-12);
    EXPECT_EQ(brightness(sky, 0), 290);
    EXPECT_EQ(brightness(sky, -10 * deg), 290);
}

// Tbar against the plain mean over 3600 azimuths (midpoint rule; its error
// at the horizon's 15 K step is below 0.003 K), across the horizon crossing
// and on both sides of it.
TEST(Budget, MeanBrightnessAgainstABruteForceAverage) {
    SkyModel sky;
    sky.zenith_opacity = 0.05;
    const double cases[][2] = {{30, 10}, {30, 29}, {30, 31}, {30, 45}, {30, 80}, {30, 120}, {30, 170},
                               {5, 3},   {5, 40},  {90, 60}, {90, 100}, {60, 0},  {0, 90},   {-20, 50}};
    for (const auto& c : cases) {
        const double El = c[0] * deg, a = c[1] * deg;
        double sum = 0;
        const int n = 3600;
        for (int i = 0; i < n; ++i) {
            const double b = (i + 0.5) * 2 * pi / n;
            sum += brightness(sky, std::asin(std::sin(El) * std::cos(a) + std::cos(El) * std::sin(a) * std::cos(b)));
        }
        EXPECT_NEAR(mean_brightness(sky, El, a), sum / n, 0.01) << "El " << c[0] << ", a " << c[1];
    }
}

double gaussian_P(double q, double t) { return std::pow((1 + std::cos(t)) / 2, 2) * std::exp(-q * (1 - std::cos(t))); }

TEST(Budget, AntennaTemperature) {
    const SkyModel sky;
    const auto P = [](double t) { return gaussian_P(30, t); };
    // No spillover: the sky on the axis.
    EXPECT_NEAR(antenna_temperature(sky, {90 * deg, 20 * deg, 60 * deg, 0, 0}, P), brightness(sky, 90 * deg), 1e-6);
    // At the zenith a main spillover along the shadow boundary of a rim seen
    // at 60 degrees (FM/DM = 0.433) leaves 120 degrees off the axis: the
    // ground, exactly.  A deeper dish (rim at 100 degrees) sends it 80
    // degrees off the axis: the sky at 10 degrees elevation.
    const double s = 0.02;
    EXPECT_NEAR(antenna_temperature(sky, {90 * deg, 20 * deg, 60 * deg, 0, s}, P),
                (1 - s) * brightness(sky, 90 * deg) + s * 290, 1e-9);
    EXPECT_NEAR(antenna_temperature(sky, {90 * deg, 20 * deg, 100 * deg, 0, s}, P),
                (1 - s) * brightness(sky, 90 * deg) + s * brightness(sky, 10 * deg), 1e-9);
    // A subreflector spillover at the zenith: the feed's pattern past TE
    // weighted by the sky at 90 - t, the ground beyond 90 degrees
    // (Tbar(t) = T_sky(90 - t) at the zenith); an independent midpoint sum.
    double num = 0, den = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const double t = 20 * deg + (i + 0.5) * (pi - 20 * deg) / n;
        const double w = gaussian_P(30, t) * std::sin(t);
        num += w * brightness(sky, pi / 2 - t);
        den += w;
    }
    const double ss = 0.1;
    EXPECT_NEAR(antenna_temperature(sky, {90 * deg, 20 * deg, 60 * deg, ss, 0}, P),
                (1 - ss) * brightness(sky, 90 * deg) + ss * num / den, 0.01);
    // Lower in elevation the ground fills more of the spillover: warmer.
    EXPECT_GT(antenna_temperature(sky, {20 * deg, 20 * deg, 60 * deg, ss, 0.01}, P),
              antenna_temperature(sky, {60 * deg, 20 * deg, 60 * deg, ss, 0.01}, P));
}

// Ruze: sigma = lambda / 16 costs 10 log10(e) (pi/4)^2 = 2.679 dB; the rms
// for 0.1 dB gives 0.1 dB back; no error, no loss.
TEST(Budget, SurfaceLoss) {
    EXPECT_NEAR(surface_loss_dB(1.0, 1.0 / 16, 0), 10 * std::log10(std::exp(1.0)) * pi * pi / 16, 1e-12);
    EXPECT_NEAR(surface_loss_dB(1.0, 1.0 / 16, 0), 2.679, 5e-4);
    EXPECT_EQ(surface_loss_dB(0.03, 0, 0), 0);
    EXPECT_NEAR(rms_for_tenth_dB(1.0), 0.012075, 5e-7);
    EXPECT_NEAR(surface_loss_dB(0.03, rms_for_tenth_dB(0.03) * 0.6, rms_for_tenth_dB(0.03) * 0.8), 0.1, 1e-12);
    EXPECT_NEAR(g_over_t_dBK(50, 0.5, 40, 60), 50 - 0.5 - 20, 1e-12);
}

// A pattern 3 dB under the envelope everywhere but one sidelobe that
// touches it at 5 degrees: margin 0 there.  Below 100 wavelengths theta_min
// moves out (100 lambda / DM degrees) and is evaluated between samples.
TEST(Budget, EnvelopeMargin) {
    std::vector<double> theta, G;
    for (int i = 0; i <= 250; ++i) {
        theta.push_back(i * 0.1);
        G.push_back(i == 0 ? 60 : envelope_dBi(i * 0.1) - 3);
    }
    G[50] = envelope_dBi(5.0);
    EnvelopeMargin m = envelope_margin(theta, G, 400);
    EXPECT_NEAR(m.margin_dB, 0, 1e-12);
    EXPECT_NEAR(m.worst_deg, 5.0, 1e-12);
    EXPECT_EQ(m.theta_min_deg, 1);
    // Beyond 20 degrees nothing counts.
    G[50] = envelope_dBi(5.0) - 3;
    G[240] = envelope_dBi(24.0) + 10;
    m = envelope_margin(theta, G, 400);
    EXPECT_NEAR(m.margin_dB, 3, 1e-12);
    // DM = 80 wavelengths: theta_min 1.25 degrees, between samples 1.2 and
    // 1.3, where the gain is interpolated in dB: a main beam still 1 dB
    // above the envelope there (the sample at 1.2 is inside theta_min and
    // does not count; the one at 1.3 is 0.43 dB above).
    G.assign(theta.size(), 0);
    for (size_t i = 0; i < theta.size(); ++i) G[i] = envelope_dBi(theta[i] > 0 ? theta[i] : 0.01) - 5;
    G[12] = envelope_dBi(1.25) + 2, G[13] = envelope_dBi(1.25);
    m = envelope_margin(theta, G, 80);
    EXPECT_NEAR(m.theta_min_deg, 1.25, 1e-12);
    EXPECT_NEAR(m.margin_dB, -1, 1e-9);
    EXPECT_NEAR(m.worst_deg, 1.25, 1e-12);
    // Samples that stop short of theta_min: no margin.
    EXPECT_TRUE(std::isnan(envelope_margin(std::vector<double>{0, 0.5}, std::vector<double>{50, 40}, 400).margin_dB));
}

// The typical Cassegrain (DM 10, TE 20 degrees) at 100 wavelengths by the
// aperture method: as the edge taper rises from 5 to 20 dB the feed spills
// less past the subreflector and T_A falls towards the sky on the axis; the
// excess is at most the spillover times the warmest thing it can see (the
// ground), and at least the spillover times the coldest direction past TE.
TEST(Budget, AntennaTemperatureFallsWithTheEdgeTaper) {
    using namespace reference_antennas;
    const SkyModel sky;
    for (double El : {90.0, 30.0, 10.0}) {
        SCOPED_TRACE(El);
        BudgetInputs in;
        in.elevation_deg = El;
        double before = 1e9;
        for (double taper = 5; taper <= 20; taper += 2.5) {
            const double q = taper_exponent(20 * deg, taper);
            const Antenna a{.DM = 10, .FM = CASSEGRAIN.FM, .DS = CASSEGRAIN.DS, .TE = 20 * deg, .wavelength = 0.1,
                            .feed = GaussianFeedPattern{q}};
            const Radiation r = radiate(a, {.samples = true, .envelope = true});
            const AntennaBudget b = antenna_budget(a, r, in);
            // The spillover past TE: the feed's power beyond it, a midpoint sum.
            double inside = 0, outside = 0;
            const int n = 20000;
            for (int i = 0; i < n; ++i) {
                const double t = (i + 0.5) * 20 * deg / n, u = 20 * deg + (i + 0.5) * 160 * deg / n;
                inside += gaussian_P(q, t) * std::sin(t) * 20 * deg / n;
                outside += gaussian_P(q, u) * std::sin(u) * 160 * deg / n;
            }
            const double s = outside / (inside + outside);
            EXPECT_NEAR(b.sub_spillover, s, 1e-6);
            EXPECT_EQ(b.main_spillover, 0);
            const double sky_axis = brightness(sky, El * deg);
            EXPECT_LT(b.T_A, before) << taper;
            EXPECT_GT(b.T_A, sky_axis + s * (std::min(brightness(sky, 90 * deg), sky_axis) - sky_axis) - 1e-9);
            EXPECT_LE(b.T_A - sky_axis, s * (290 - sky_axis) + 1e-9);
            before = b.T_A;
            if (taper == 20) {
                EXPECT_LT(s, 0.01);  // negligible spillover
                EXPECT_LT(b.T_A - sky_axis, 0.01 * (290 - sky_axis));
            }
            // The pattern's samples reach 20 degrees for the envelope.
            EXPECT_GE(r.aperture.angle_deg.back(), 20.0);
            EXPECT_TRUE(b.envelope_checked);
        }
    }
}

// The Gaussian of `taper` dB at 20 degrees as a table in steps of `step`
// degrees out to `last` (linear in dB between its rows: kinks at each, and
// nothing beyond the last).
AntennaFeed gaussian_table(double taper, double step, double last) {
    const GaussianFeedPattern g{reference_antennas::taper_exponent(20 * deg, taper)};
    std::vector<double> angle;
    std::vector<std::complex<double>> E, H;
    for (double a = 0; a <= last + 1e-9; a += step) {
        angle.push_back(a);
        E.push_back(g.amplitude_E(a * deg));
        H.push_back(g.amplitude_H(a * deg));
    }
    return sampled_feed_value(sampled_feed(angle, E, H), "table");
}

// The engineer's feeds the envelope is checked with: corrugated horns
// (smooth) and tables (kinks at their rows; one ending inside the cone).
std::vector<AntennaFeed> pattern_feeds() {
    return {horn_feed(2, 8, "horn"), horn_feed(1.5, INFINITY, "flat horn"), gaussian_table(12, 2, 90),
            gaussian_table(8, 1.5, 18)};
}

// The bound on |A(u)| that rules samples out holds for the Gaussian's field
// across tapers and blockages: checked against A(u) itself (its quadrature,
// good to 1e-13 of A(0)) every 0.7 in u (lobes are some pi wide) out to
// 1,000.
TEST(Budget, AmplitudeBoundHoldsOverTheFarSidelobes) {
    for (double taper : {3.0, 12.0, 25.0})
        for (double DS_DM : {0.0, 0.2}) {
            SCOPED_TRACE(::testing::Message() << taper << " dB, DS/DM " << DS_DM);
            const ApertureAntenna a{.q = reference_antennas::taper_exponent(20 * deg, taper), .TE = 20 * deg,
                                    .DS_DM = DS_DM, .DM_wavelengths = 1000};
            const AmplitudeBound bound = aperture_amplitude_bound(a);
            const AperturePattern p = aperture_pattern(a, 1000);
            double closest = 1e300;  // the least bound / |A| seen
            for (double u = 0.5; u <= 1000; u += 0.7) {
                const double A = std::fabs(aperture_amplitude(p, u));
                ASSERT_LE(A, bound(u)) << u;
                if (u > 200) closest = std::min(closest, bound(u) / A);
            }
            // Not so loose that it rules nothing out: within 6 dB of a far sidelobe's peak.
            EXPECT_LT(closest, 2.0);
        }
    // And for the co-polar field of the engineer's feeds, tables with
    // their kinks included.
    for (const AntennaFeed& feed : pattern_feeds()) {
        SCOPED_TRACE(feed.name);
        const ApertureAntenna a{.TE = 20 * deg, .DS_DM = 0.1, .DM_wavelengths = 1000, .pattern = feed.pattern,
                                .pattern_power = feed.whole_power};
        const AmplitudeBound bound = aperture_amplitude_bound(a);
        const AperturePattern p = aperture_pattern(a, 1000);
        for (double u = 0.5; u <= 1000; u += 0.7) ASSERT_LE(std::abs(aperture_co_amplitude(p, u)), bound(u)) << u;
    }
}

// The envelope's margin from only the samples that can decide it is the
// margin over every sample, at the same angle: Cassegrain and Gregorian
// from 60 to 1,000 wavelengths, tapers from 3 to 25 dB.
TEST(Budget, EnvelopeFromTheDecidingSamplesIsTheWholePatterns) {
    using namespace reference_antennas;
    const struct {
        Reference ref;
        double taper, DM_wavelengths;
    } cases[] = {{CASSEGRAIN, 12, 60},  {CASSEGRAIN, 3, 300},  {CASSEGRAIN, 25, 300},
                 {GREGORIAN, 12, 300},  {GREGORIAN, 3, 150},   {CASSEGRAIN, 12, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ref.gregorian << " " << c.taper << " dB, " << c.DM_wavelengths);
        const Antenna a{.DM = 10, .FM = c.ref.FM, .DS = c.ref.DS, .TE = 20 * deg, .gregorian = c.ref.gregorian,
                        .wavelength = 10 / c.DM_wavelengths,
                        .feed = GaussianFeedPattern{taper_exponent(20 * deg, c.taper)}};
        const Radiation all = radiate(a, {.samples = true, .envelope = true});
        const Radiation some = radiate(a, {.samples = true, .envelope = true, .envelope_only = true});
        const EnvelopeMargin m_all = envelope_margin(all.aperture.angle_deg, all.aperture.gain_samples_dBi, c.DM_wavelengths);
        const EnvelopeMargin m_some =
            envelope_margin(some.aperture.angle_deg, some.aperture.gain_samples_dBi, c.DM_wavelengths);
        ASSERT_TRUE(std::isfinite(m_all.margin_dB));
        EXPECT_NEAR(m_some.margin_dB, m_all.margin_dB, 1e-9);
        EXPECT_EQ(m_some.worst_deg, m_all.worst_deg);
        EXPECT_LT(some.aperture.angle_deg.size(), all.aperture.angle_deg.size() / 2);
    }
    // The engineer's feeds on the typical Cassegrain at 300 wavelengths.
    for (const AntennaFeed& feed : pattern_feeds()) {
        SCOPED_TRACE(feed.name);
        const Antenna a{.DM = 10, .FM = CASSEGRAIN.FM, .DS = CASSEGRAIN.DS, .TE = 20 * deg, .wavelength = 10.0 / 300,
                        .feed = feed};
        const Radiation all = radiate(a, {.samples = true, .envelope = true});
        const Radiation some = radiate(a, {.samples = true, .envelope = true, .envelope_only = true});
        const EnvelopeMargin m_all = envelope_margin(all.aperture.angle_deg, all.aperture.gain_samples_dBi, 300);
        const EnvelopeMargin m_some = envelope_margin(some.aperture.angle_deg, some.aperture.gain_samples_dBi, 300);
        ASSERT_TRUE(std::isfinite(m_all.margin_dB));
        EXPECT_NEAR(m_some.margin_dB, m_all.margin_dB, 1e-9);
        EXPECT_EQ(m_some.worst_deg, m_all.worst_deg);
        EXPECT_LT(some.aperture.angle_deg.size(), all.aperture.angle_deg.size() / 2);
    }
}

}  // namespace
