// One analysis step end to end: physics sanity of the three printed numbers.
#include "analysis/driver.h"
#include "analysis/feed.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// DM = 10, LM = 1, LS = 3, TE = 20 degrees, solved by hand (see the geometry
// tests) for both reflector types; lengths in feet.
const AnalysisDesign cassegrain{10.0f, 5.073518f, 2.036759f, 0.963241f, 20.0f * 0.017453292f, 3.0f, 2.317261f};
const AnalysisDesign gregorian{10.0f, 3.301440f, 1.150720f, 1.849280f, 20.0f * 0.017453292f, 3.0f, 1.866680f};
constexpr float FEET = 0.3048f;

struct DriverTest : ::testing::Test {
    TempDir dir;
    ScratchFile file{dir.file("subrf.cur")};
    Feed feed;
    StepResult step(const AnalysisDesign& d, float f_GHz, float unit = FEET, bool wavelengths = false)
    {
        return analysis_step(d, unit, wavelengths, f_GHz, 40.0f, 10.0f, feed, file);
    }
};

TEST_F(DriverTest, PhysicalOpticsAgreesWithGeometricalOpticsWhenLarge)
{
    // Subreflector 12 to 94 wavelengths across (2.3 ft at 5..40 GHz).  The
    // vertex echo dominates an electrically large subreflector, so PO and GO
    // return losses agree within a couple of dB (edge diffraction adds a
    // ripple of about a dB), and both grow by 6 dB per octave (Gamma ~ lambda).
    struct Case { const AnalysisDesign* d; float f; const char* what; };
    const Case cases[] = {{&cassegrain, 10, "Cassegrain"}, {&cassegrain, 40, "Cassegrain"},
                          {&gregorian, 10, "Gregorian"}, {&gregorian, 40, "Gregorian"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.f) + " GHz");
        const StepResult r = step(*c.d, c.f);
        EXPECT_NEAR(r.po_rl, r.go_rl, 2.0f);
        EXPECT_NEAR(step(*c.d, 2 * c.f).go_rl - r.go_rl, 20 * std::log10(2.0f), 0.1f);
    }
}

TEST_F(DriverTest, GainIsTheNearFieldGainAtTheVertex)
{
    for (float f : {3.0f, 12.0f}) {
        const StepResult r = step(cassegrain, f);
        // The feed block as the step left it.
        const float k = 2.0f * 3.1415927f * f / 0.2997925f;
        EXPECT_EQ(feed.patg.bE, GAUEXP(k, 40.0f, 10.0f));
        EXPECT_EQ(feed.patg.bH, feed.patg.bE);
        EXPECT_EQ(feed.patg.Cn, GAUNORM(feed));
        EXPECT_EQ(feed.patg.s, 0.0f);
        // 10 log10 (kappa' r |E_theta|)^2 on the axis at r = LS; 1e-4 dB.
        const float r_m = 3.0f * FEET;
        cfloat Eth, Eph;
        GAUPAN(feed, r_m, 0.0f, 0.0f, Eth, Eph);
        const double g = std::pow(0.182637 * r_m * double(std::abs(Eth)), 2);
        EXPECT_NEAR(r.gain, 10 * std::log10(g), 1e-4);
        // Below the directivity of the beam, since LS is only a few b away.
        EXPECT_LT(r.gain, 10 * std::log10(half_space_directivity(2.0 * k * feed.patg.bE)));
    }
}

TEST_F(DriverTest, AboveFourHundredWavelengthsOnlyGeometricalOptics)
{
    const StepResult small = step(cassegrain, 10.0f);
    const auto before = file_bytes(file.path);
    // 2.3 ft is 400 wavelengths at 169.7 GHz: no sampling, |Gamma| = 1.
    const StepResult big = step(cassegrain, 171.0f);
    EXPECT_EQ(big.po_rl, 0.0f);
    EXPECT_EQ(file_bytes(file.path), before);
    EXPECT_NEAR(big.go_rl - small.go_rl, 20 * std::log10(171.0f / 10.0f), 0.1f);
}

TEST_F(DriverTest, SampleSpacingQuarterUpToHundredWavelengths)
{
    // The first ring lies at half the ring width, which is close to the
    // spacing: about lambda/8 up to 100 wavelengths, lambda/4 above.
    struct Case { float size, first_ring; };
    for (const Case c : {Case{99.9f, 0.125f}, Case{100.1f, 0.25f}}) {
        SCOPED_TRACE(c.size);
        const float f = 0.2997925f * c.size / cassegrain.DS;  // lengths in metres
        step(cassegrain, f, 1.0f);
        PointRecord p;
        read_point(file, 2, p);
        const float lambda = 0.2997925f / f;
        EXPECT_NEAR(std::hypot(p.pos[0], p.pos[1]) / lambda, c.first_ring, 0.002f);  // Nr rounding: 0.1 %
    }
}

TEST_F(DriverTest, WavelengthUnitsMatchMetresAtOneMetreWavelength)
{
    // Lengths in wavelengths are taken as metres by PO and with a wavelength
    // of 1 by GO: the two readings coincide at f = c' = 0.2997925 GHz.
    AnalysisDesign d = cassegrain;
    const StepResult metres = step(d, 0.2997925f, 1.0f, false);
    const StepResult waves = step(d, 0.2997925f, 1.0f, true);
    EXPECT_EQ(waves.po_rl, metres.po_rl);
    EXPECT_EQ(waves.go_rl, metres.go_rl);
    EXPECT_EQ(waves.gain, metres.gain);
    // At twice the frequency GO in wavelengths still sees a wavelength of 1.
    EXPECT_NE(step(d, 0.599585f, 1.0f, true).go_rl, step(d, 0.599585f, 1.0f, false).go_rl);
}

}  // namespace
