// One analysis step end to end: physics sanity of the three printed numbers.
#include "analysis/feed.h"
#include "analysis/step.h"
#include "analysis_designs.h"
#include "expected_constants.h"
#include "geometry/solvers.h"
#include "reference_design.h"
#include "scratch_bytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The reference designs, lengths in feet.
const AnalysisDesign cassegrain = analysis_design(CASSEGRAIN_REFERENCE);
const AnalysisDesign gregorian = analysis_design(GREGORIAN_REFERENCE);
constexpr float FEET = expected::FOOT_FLOAT;

struct AnalysisStep : ::testing::Test {
    TempDir dir;
    ScratchFile file{dir.file("subrf.cur")};
    StepWorkspace ws;
    StepResult step(const AnalysisDesign& d, float f_GHz, float unit = FEET, bool wavelengths = false) {
        return analysis_step(d, unit, wavelengths, f_GHz, {40.0f, 10.0f}, file, ws);
    }
};

TEST_F(AnalysisStep, WithoutTheScratchFileTheSameRowsBitForBit) {
    // Feet and wavelengths, both types, a subreflector above 400
    // wavelengths (no PO), and a feed that cannot exist (170 degrees at
    // 1 dB: rows that are not finite).
    struct Case {
        const AnalysisDesign* d;
        float f, unit;
        bool wavelengths;
        GaussianFeed feed;
    };
    const Case cases[] = {{&cassegrain, 1.0f, FEET, false, {40.0f, 10.0f}},
                          {&gregorian, 2.5f, FEET, false, {30.0f, 12.0f}},
                          {&cassegrain, 0.2997925f, 1.0f, true, {40.0f, 10.0f}},
                          {&cassegrain, 150.0f, FEET, false, {40.0f, 10.0f}},
                          {&gregorian, 1.0f, FEET, false, {170.0f, 1.0f}}};
    std::vector<StepResult> in_memory;
    for (const Case& c : cases) in_memory.push_back(analysis_step(*c.d, c.unit, c.wavelengths, c.f, c.feed, ws));
    EXPECT_FALSE(std::filesystem::exists(file.path)) << "the step without the file wrote " << file.path;
    auto bits = [](const StepResult& r) {
        return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(r.po_rl), std::bit_cast<std::uint32_t>(r.go_rl),
                                          std::bit_cast<std::uint32_t>(r.gain)};
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        const StepResult with_file = analysis_step(*c.d, c.unit, c.wavelengths, c.f, c.feed, file, ws);
        EXPECT_EQ(bits(in_memory[i]), bits(with_file));
    }
    EXPECT_TRUE(std::isnan(in_memory[4].po_rl));
}

TEST_F(AnalysisStep, PhysicalOpticsAgreesWithGeometricalOpticsWhenLarge) {
    // Subreflector 12 to 94 wavelengths across (2.3 ft at 5..40 GHz).  The
    // vertex echo dominates an electrically large subreflector, so PO and GO
    // return losses agree within a couple of dB (edge diffraction adds a
    // ripple of about a dB), and both grow by 6 dB per octave (Gamma ~ lambda).
    struct Case {
        const AnalysisDesign* d;
        float f;
        const char* what;
    };
    const Case cases[] = {{&cassegrain, 10, "Cassegrain"},
                          {&cassegrain, 40, "Cassegrain"},
                          {&gregorian, 10, "Gregorian"},
                          {&gregorian, 40, "Gregorian"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.f) + " GHz");
        const StepResult r = step(*c.d, c.f);
        EXPECT_NEAR(r.po_rl, r.go_rl, 2.0f);
        EXPECT_NEAR(step(*c.d, 2 * c.f).go_rl - r.go_rl, 20 * std::log10(2.0f), 0.1f);
    }
}

TEST_F(AnalysisStep, GainIsTheNearFieldGainAtTheVertex) {
    // On its axis the field of a Gaussian beam of Rayleigh distance b falls
    // as 1/sqrt(1 + (z/b)^2), so at the vertex, z = LS, the gain is the
    // beam's directivity D times u^2/(1 + u^2), u = LS/b: below D, and closer
    // to it at the higher frequency, where the vertex lies more Rayleigh
    // distances out (u = 3.1 at 3 GHz, 12.4 at 12 GHz).  The feed is
    // normalised at R = 200 b/pi, not at infinity, which raises the gain by
    // the factor 1 + (b/R)^2 (0.001 dB).  b from the definition of the
    // beamwidth (the far field 10 dB down at 20 degrees) and D of the
    // pattern, both in double.  Tolerance 1e-4 dB: float rounding and
    // kappa' = 0.182637 against kappa = 0.1826374 (2e-5 dB).
    for (float f : {3.0f, 12.0f}) {
        SCOPED_TRACE(f);
        const StepResult r = step(cassegrain, f);
        const float k = 2.0f * expected::PI_FLOAT * f / expected::C_LIGHT_FLOAT;
        EXPECT_LT(r.gain, 10 * std::log10(half_space_directivity(2.0 * k * GAUEXP(k, 40.0f, 10.0f))));

        const double t = 20.0 * expected::PI / 180.0;
        const double b = (0.5 + std::log10((1 + std::cos(t)) / 2)) / (k * (1 - std::cos(t)) / std::log(10.0));
        const double D = half_space_directivity(2.0 * k * b);
        const double u = 3.0 * FEET / b;
        const double far = 1 + std::pow(expected::PI / 200, 2);
        EXPECT_NEAR(r.gain, 10 * std::log10(D * u * u / (1 + u * u) * far), 1e-4);
    }
}

TEST_F(AnalysisStep, AboveFourHundredWavelengthsOnlyGeometricalOptics) {
    const StepResult small = step(cassegrain, 10.0f);
    const auto before = file_bytes(file.path);
    // 2.3 ft is 400 wavelengths at 169.7 GHz: no sampling, |Gamma| = 1.
    const StepResult big = step(cassegrain, 171.0f);
    EXPECT_EQ(big.po_rl, 0.0f);
    EXPECT_EQ(file_bytes(file.path), before);
    EXPECT_NEAR(big.go_rl - small.go_rl, 20 * std::log10(171.0f / 10.0f), 0.1f);
}

TEST_F(AnalysisStep, SampleSpacingQuarterUpToHundredWavelengths) {
    // The first ring lies at half the ring width, which is close to the
    // spacing: about lambda/8 up to 100 wavelengths, lambda/4 above.
    struct Case {
        float size, first_ring;
    };
    for (const Case c : {Case{99.9f, 0.125f}, Case{100.1f, 0.25f}}) {
        SCOPED_TRACE(c.size);
        const float f = expected::C_LIGHT_FLOAT * c.size / cassegrain.DS;  // lengths in metres
        step(cassegrain, f, 1.0f);
        PointRecord p;
        read_records(file, 2, &p, 1);
        const float lambda = expected::C_LIGHT_FLOAT / f;
        EXPECT_NEAR(std::hypot(p.pos[0], p.pos[1]) / lambda, c.first_ring, 0.002f);  // Nr rounding: 0.1 %
    }
}

TEST_F(AnalysisStep, WavelengthUnitsMatchMetresAtOneMetreWavelength) {
    // Lengths in wavelengths are taken as metres by PO and with a wavelength
    // of 1 by GO: the two readings coincide at f = c' = 0.2997925 GHz.
    AnalysisDesign d = cassegrain;
    const StepResult metres = step(d, expected::C_LIGHT_FLOAT, 1.0f, false);
    const StepResult waves = step(d, expected::C_LIGHT_FLOAT, 1.0f, true);
    EXPECT_EQ(waves.po_rl, metres.po_rl);
    EXPECT_EQ(waves.go_rl, metres.go_rl);
    EXPECT_EQ(waves.gain, metres.gain);
    // At twice the frequency GO in wavelengths still sees a wavelength of 1.
    EXPECT_NE(step(d, 0.599585f, 1.0f, true).go_rl, step(d, 0.599585f, 1.0f, false).go_rl);
}

// Narrow feeds and high edge tapers on three designs in inches: the typical
// Cassegrain (DM 10, LM 1, LS 3, TE 20 degrees), a minimum-blockage
// Cassegrain (DM 100, FM 40, LM 5, feed diameter 6: TE near 5.9 degrees,
// swept in edge taper with BW = 2 TE) and a Gregorian of the case DM, FM,
// LM, TE given (100, 40, 10, 12 degrees).  Their beam exponents q = 2 k b
// run from about 260 to 20000, mostly past the overflow of e^q in double.
struct NarrowCase {
    const char* what;
    AnalysisDesign d;
    float f, BW, L;
};

std::vector<NarrowCase> narrow_cases(const std::vector<float>& typical_f, const std::vector<float>& blockage_f,
                                     const std::vector<float>& gregorian_f) {
    const float DEG = expected::DEG_FLOAT;
    std::vector<NarrowCase> v;
    const AnalysisDesign typical = cassegrain;
    for (float f : typical_f)
        for (float BW : {8.0f, 6.0f}) v.push_back({"typical Cassegrain, beamwidth at 10 dB", typical, f, BW, 10.0f});
    float DS, LS, A, FS, TE;
    DRGEOB1(-1.0f, 100.0f, 40.0f, 5.0f, 6.0f, DS, LS, A, FS, TE);
    const AnalysisDesign blockage{100.0f, 40.0f, FS, A, TE, LS, DS};
    for (float f : blockage_f)
        for (float L : {6.0f, 12.0f, 16.0f, 18.0f, 20.0f})
            v.push_back({"minimum-blockage Cassegrain, edge taper", blockage, f, 2.0f * TE / DEG, L});
    DRGEON2(1.0f, 100.0f, 40.0f, 10.0f, 12.0f * DEG, DS, LS, A, FS);
    const AnalysisDesign gregorian{100.0f, 40.0f, FS, A, 12.0f * DEG, LS, DS};
    for (float f : gregorian_f)
        for (float BW : {2.0f, 4.0f, 6.0f, 8.0f})
            v.push_back({"Gregorian, beamwidth at 10 dB", gregorian, f, BW, 10.0f});
    return v;
}

TEST_F(AnalysisStep, NarrowBeamsAndHighTapersGiveFiniteRows) {
    constexpr float INCH = expected::INCH_FLOAT;
    for (const NarrowCase& c : narrow_cases({10, 11, 12}, {10}, {12})) {
        SCOPED_TRACE(std::string(c.what) + ": " + std::to_string(c.BW) + " deg, " + std::to_string(c.L) + " dB at " +
                     std::to_string(c.f) + " GHz");
        const StepResult r = analysis_step(c.d, INCH, false, c.f, {c.BW, c.L}, file, ws);
        ASSERT_TRUE(std::isfinite(r.po_rl) && std::isfinite(r.go_rl) && std::isfinite(r.gain));
        EXPECT_GE(r.po_rl, 0.0f);  // |Gamma| <= 1
        // The near-field gain at the vertex stays below the directivity the
        // beam reaches in its far field.
        const float k = 2.0f * expected::PI_FLOAT * c.f / expected::C_LIGHT_FLOAT;
        const double q = 2.0 * k * double(GAUEXP(k, c.BW, c.L));
        EXPECT_GT(q, 200.0);
        EXPECT_LT(r.gain, 10 * std::log10(half_space_directivity(q)));
    }
}

TEST_F(AnalysisStep, NarrowBeamsPhysicalOpticsNearGeometricalOptics) {
    // Subreflectors of 10 to 80 wavelengths (the typical design at 60 to
    // 400 GHz, the others at 1 to 4 times their frequency).  The GO
    // estimate is the far-field echo of a feed of the near-field gain, so it
    // holds where the vertex lies at least half a Rayleigh distance b from
    // the feed; closer in, a collimated narrow beam returns several dB more
    // than that estimate (the typical design at 12 to 40 wavelengths).
    constexpr float INCH = expected::INCH_FLOAT;
    for (const NarrowCase& c : narrow_cases({60, 200, 400}, {20, 40}, {12, 24, 48})) {
        SCOPED_TRACE(std::string(c.what) + ": " + std::to_string(c.BW) + " deg, " + std::to_string(c.L) + " dB at " +
                     std::to_string(c.f) + " GHz");
        const StepResult r = analysis_step(c.d, INCH, false, c.f, {c.BW, c.L}, file, ws);
        ASSERT_GE(c.d.DS * INCH * c.f / expected::C_LIGHT_FLOAT, 10.0f);
        const float k = 2.0f * expected::PI_FLOAT * c.f / expected::C_LIGHT_FLOAT;
        if (c.d.LS * INCH < GAUEXP(k, c.BW, c.L) / 2.0f) continue;
        EXPECT_NEAR(r.po_rl, r.go_rl, 4.0f);
    }
}

}  // namespace
