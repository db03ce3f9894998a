// Minimum-blockage solvers, phase centre in the feed aperture (DRGEOB) and
// LP behind it (DRGEOP).
//
// Reference designs: DM = 100, FM = 40, LM = 10, feed diameter DF = 3, solved
// by DRGEOB1 (LP = 0) and DRGEOP1 (LP = 0.7) as Cassegrain (T = -1) and
// Gregorian (T = +1) antennas.  Expected numbers were worked out
// independently in double precision from relations R1 to R5.

#include "geometry/solvers.h"

#include "design_checks.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>

namespace {

constexpr float kDF = 3.0f;
constexpr float kLP = 0.7f;

// Tolerances, relative to the quantity compared (kClosed: design_checks.h).
// Case 7 is sensitive to rounding: DRGEOP7 forms FM from LS - 2 FS, about
// -1.6 (Cassegrain) and +1.6 (Gregorian) against LS and 2 FS near 30, a
// cancellation that magnifies the rounding of FS about 20 times; LM = FM - 2 FS
// then inherits that absolute error.  So 20 times the closed-form budget.
constexpr double kCase7 = 20.0 * kClosed;

struct Design {
    float DM, FM, LM, DS, LS, TE, A, FS;
};

Design nan_design() {
    const float n = std::numeric_limits<float>::quiet_NaN();
    return {n, n, n, n, n, n, n, n};
}

Design reference(float T, float LP) {
    Design d = nan_design();
    d.DM = 100.0f;
    d.FM = 40.0f;
    d.LM = 10.0f;
    DRGEOP1(T, LP, d.DM, d.FM, d.LM, kDF, d.DS, d.LS, d.A, d.FS, d.TE);
    return d;
}

void expect_same_design(const Design& got, const Design& want, double rel) {
    expect_same_lengths(got, want, rel);
    expect_rel(got.TE, want.TE, rel, "TE");
}

// R1 to R5, evaluated in double on the float design.  Each residual is taken
// relative to the sum of the magnitudes of its terms.
void expect_relations(float T, float LP, const Design& d, double rel) {
    const double DM = d.DM, FM = d.FM, LM = d.LM, DS = d.DS, LS = d.LS, TE = d.TE, A = d.A, FS = d.FS;
    const double tau = std::tan(TE / 2.0);

    EXPECT_LE(std::fabs(2.0 * FS - (FM - LM)), rel * (2.0 * std::fabs(FS) + std::fabs(FM) + std::fabs(LM)))
        << "R1 foci";

    EXPECT_LE(std::fabs(DS * (2.0 * FS - LP) - FM * kDF),
              rel * (std::fabs(DS) * (2.0 * std::fabs(FS) + LP) + std::fabs(FM) * kDF))
        << "R2 minimum blockage";

    // R3 as tan(TE) times the denominator equals the numerator; the principal
    // arctangent keeps TE within +-90 degrees.
    const double num = 8.0 * DM * FM * DS;
    const double den_a = 32.0 * FS * FM * DM;
    const double den_b = T * DS * (16.0 * FM * FM - DM * DM);
    EXPECT_LE(std::fabs(std::tan(TE) * (den_a + den_b) - num),
              rel * (std::fabs(std::tan(TE)) * (std::fabs(den_a) + std::fabs(den_b)) + std::fabs(num)))
        << "R3 feed angle";
    EXPECT_LT(std::fabs(TE), std::numbers::pi / 2.0) << "R3 principal value";

    EXPECT_LE(std::fabs(LS * (T * DM - 4.0 * FM * tau) - 2.0 * T * DM * FS),
              rel * (std::fabs(LS) * (std::fabs(DM) + 4.0 * std::fabs(FM * tau)) + 2.0 * std::fabs(DM * FS)))
        << "R4 feed to vertex";

    EXPECT_LE(std::fabs(A - (LS - FS)), rel * (std::fabs(A) + std::fabs(LS) + std::fabs(FS))) << "R5 semi-axis";
}

// One entry per case: the three given quantities, and a call of the solver
// that reads them from the design and writes its results into it.
using Member = float Design::*;
struct Case {
    const char* name;
    Member given[3];
    void (*solve)(float T, float LP, Design& o);
    double rel;
};

const Case kBlockage[] = {
    {"DRGEOB1",
     {&Design::DM, &Design::FM, &Design::LM},
     [](float T, float, Design& o) { DRGEOB1(T, o.DM, o.FM, o.LM, kDF, o.DS, o.LS, o.A, o.FS, o.TE); },
     kClosed},
    {"DRGEOB2",
     {&Design::DM, &Design::FM, &Design::TE},
     [](float T, float, Design& o) { DRGEOB2(T, o.DM, o.FM, o.TE, kDF, o.LM, o.DS, o.LS, o.A, o.FS); },
     kClosed},
    {"DRGEOB3",
     {&Design::DM, &Design::FM, &Design::DS},
     [](float T, float, Design& o) { DRGEOB3(T, o.DM, o.FM, o.DS, kDF, o.LM, o.LS, o.A, o.FS, o.TE); },
     kClosed},
    {"DRGEOB4",
     {&Design::DM, &Design::LM, &Design::DS},
     [](float T, float, Design& o) { DRGEOB4(T, o.DM, o.LM, o.DS, kDF, o.FM, o.LS, o.A, o.FS, o.TE); },
     kClosed},
    {"DRGEOB5",
     {&Design::DM, &Design::DS, &Design::TE},
     [](float T, float, Design& o) { DRGEOB5(T, o.DM, o.DS, o.TE, kDF, o.FM, o.LM, o.LS, o.A, o.FS); },
     kClosed},
    {"DRGEOB6",
     {&Design::DM, &Design::LM, &Design::TE},
     [](float T, float, Design& o) { DRGEOB6(T, o.DM, o.LM, o.TE, kDF, o.FM, o.DS, o.LS, o.A, o.FS); },
     kClosed},
    {"DRGEOB7",
     {&Design::DM, &Design::LS, &Design::TE},
     [](float T, float, Design& o) { DRGEOB7(T, o.DM, o.LS, o.TE, kDF, o.FM, o.LM, o.DS, o.A, o.FS); },
     kCase7},
};

const Case kPhaseCentre[] = {
    {"DRGEOP1",
     {&Design::DM, &Design::FM, &Design::LM},
     [](float T, float LP, Design& o) { DRGEOP1(T, LP, o.DM, o.FM, o.LM, kDF, o.DS, o.LS, o.A, o.FS, o.TE); },
     kClosed},
    {"DRGEOP2",
     {&Design::DM, &Design::FM, &Design::TE},
     [](float T, float LP, Design& o) { DRGEOP2(T, LP, o.DM, o.FM, o.TE, kDF, o.LM, o.DS, o.LS, o.A, o.FS); },
     kClosed},
    {"DRGEOP3",
     {&Design::DM, &Design::FM, &Design::DS},
     [](float T, float LP, Design& o) { DRGEOP3(T, LP, o.DM, o.FM, o.DS, kDF, o.LM, o.LS, o.A, o.FS, o.TE); },
     kClosed},
    {"DRGEOP4",
     {&Design::DM, &Design::LM, &Design::DS},
     [](float T, float LP, Design& o) { DRGEOP4(T, LP, o.DM, o.LM, o.DS, kDF, o.FM, o.LS, o.A, o.FS, o.TE); },
     kClosed},
    {"DRGEOP5",
     {&Design::DM, &Design::DS, &Design::TE},
     [](float T, float LP, Design& o) { DRGEOP5(T, LP, o.DM, o.DS, o.TE, kDF, o.FM, o.LM, o.LS, o.A, o.FS); },
     kClosed},
    {"DRGEOP6",
     {&Design::DM, &Design::LM, &Design::TE},
     [](float T, float LP, Design& o) { DRGEOP6(T, LP, o.DM, o.LM, o.TE, kDF, o.FM, o.DS, o.LS, o.A, o.FS); },
     kClosed},
    {"DRGEOP7",
     {&Design::DM, &Design::LS, &Design::TE},
     [](float T, float LP, Design& o) { DRGEOP7(T, LP, o.DM, o.LS, o.TE, kDF, o.FM, o.LM, o.DS, o.A, o.FS); },
     kCase7},
};

// Run a case on the given quantities taken from `from`; everything else
// starts as NaN, so an output the solver fails to write shows up.
Design run(const Case& c, float T, float LP, const Design& from) {
    Design o = nan_design();
    for (Member m : c.given) o.*m = from.*m;
    c.solve(T, LP, o);
    return o;
}

class Blockage : public testing::TestWithParam<float> {};

INSTANTIATE_TEST_SUITE_P(Types, Blockage, testing::Values(-1.0f, 1.0f), [](const testing::TestParamInfo<float>& i) {
    return i.param < 0.0f ? std::string("Cassegrain") : std::string("Gregorian");
});

TEST_P(Blockage, Case1InTheAperture) {
    const float T = GetParam();
    const Design d = reference(T, 0.0f);
    // FS = (40 - 10)/2 and DS = 40 * 3 / 30 are exact in float.
    EXPECT_EQ(d.FS, 15.0f);
    EXPECT_EQ(d.DS, 4.0f);
    EXPECT_GT(d.TE, 0.0f);
    EXPECT_LT(d.TE, 90.0f * kDegree);
    // Double-precision values from R3 and R4.
    const double te = T < 0.0f ? 0.068797368 : 0.064478695;
    const double ls = T < 0.0f ? 28.434412 : 31.632251;
    expect_rel(d.TE, te, kClosed, "TE");
    expect_rel(d.LS, ls, kClosed, "LS");
    EXPECT_EQ(d.A, d.LS - d.FS);  // R5 is how A is formed
    expect_relations(T, 0.0f, d, kClosed);
}

TEST(BlockageTypes, GregorianSubreflectorLiesFartherFromTheFeed) {
    const Design cas = reference(-1.0f, 0.0f);
    const Design gre = reference(1.0f, 0.0f);
    EXPECT_EQ(gre.FS, cas.FS);
    EXPECT_EQ(gre.DS, cas.DS);
    EXPECT_GT(gre.LS, cas.LS);
}

TEST_P(Blockage, Case1WithPhaseCentreBehindAperture) {
    const float T = GetParam();
    const Design in = reference(T, 0.0f);
    const Design d = reference(T, kLP);
    EXPECT_EQ(d.FS, 15.0f);
    // The feed aperture moves 0.7 towards the main focus: its shadow, and with
    // it the subreflector, grows to 40 * 3 / 29.3; the rim is seen wider.
    expect_rel(d.DS, 120.0 / 29.3, 4.0 * FLT_EPSILON, "DS");
    EXPECT_GT(d.DS, in.DS);
    EXPECT_GT(d.TE, in.TE);
    const double te = T < 0.0f ? 0.070492009 : 0.065965259;
    const double ls = T < 0.0f ? 28.397878 : 31.672008;
    expect_rel(d.TE, te, kClosed, "TE");
    expect_rel(d.LS, ls, kClosed, "LS");
    expect_relations(T, kLP, d, kClosed);
}

TEST_P(Blockage, EveryMemberRecoversTheDesign) {
    const float T = GetParam();
    for (float LP : {0.0f, kLP}) {
        const Design ref = reference(T, LP);
        const auto& family = LP == 0.0f ? kBlockage : kPhaseCentre;
        for (const Case& c : family) {
            SCOPED_TRACE(testing::Message() << c.name << " LP = " << LP);
            const Design got = run(c, T, LP, ref);
            expect_same_design(got, ref, c.rel);
            expect_relations(T, LP, got, c.rel);
        }
    }
}

TEST_P(Blockage, PhaseCentreFamilyWithZeroDepthMatchesItsTwin) {
    // Same design by different steps: a quadratic in DS for case 2, the case-5
    // coefficients times kappa, quadratics in FS for cases 6 and 7.
    const float T = GetParam();
    const Design ref = reference(T, 0.0f);
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(kPhaseCentre[k].name);
        const Design p = run(kPhaseCentre[k], T, 0.0f, ref);
        const Design b = run(kBlockage[k], T, 0.0f, ref);
        expect_same_design(p, b, 2.0 * kBlockage[k].rel);  // both drift from ref
    }
}

TEST_P(Blockage, Case7SignRuleTakesFocalLength40) {
    const float T = GetParam();
    const Design ref = reference(T, 0.0f);
    const float kappa = std::tan(ref.TE);
    const float tau = std::tan(ref.TE / 2.0f);
    const float DM = ref.DM, LS = ref.LS;
    const float c0 = kappa * (DM * DM) * (16.0f * (LS * LS) - T * kDF * DM);
    const float c1 = -8.0f * DM * (16.0f * T * kappa * tau * (LS * LS) + kDF * DM);
    const float c2 = 16.0f * kappa * (T * kDF * DM + 16.0f * (tau * tau) * (LS * LS));
    std::complex<float> r1, r2;
    int flag = -1;
    QUADR(c0, c1, c2, r1, r2, flag);
    ASSERT_EQ(flag, 0);
    // Double-precision roots: Cassegrain -726.48531 and 40 (they straddle
    // zero), Gregorian 775.18126 and 40 (the larger would put FS near zero).
    expect_rel(r1.real(), T < 0.0f ? -726.48531 : 775.18126, kCase7, "first root");
    expect_rel(r2.real(), 40.0, kCase7, "second root");

    const Design got = run(kBlockage[6], T, 0.0f, ref);
    expect_rel(got.FM, 40.0, kCase7, "FM");
}

TEST_P(Blockage, Case7IsSensitiveToPrintedDigits) {
    // LS and TE as a table prints them (4 decimals, degrees with 3 decimals)
    // move FM off 40 in the third decimal: 40.002226 for Cassegrain, 39.996658
    // for Gregorian (double precision).  The condition number of FM in LS and
    // TE is only about 2; the shift is the rounding of TE to 0.0005 degree.
    const float T = GetParam();
    Design d = nan_design();
    d.DM = 100.0f;
    d.LS = T < 0.0f ? 28.4344f : 31.6323f;
    d.TE = (T < 0.0f ? 3.942f : 3.694f) * kDegree;
    kBlockage[6].solve(T, 0.0f, d);
    expect_rel(d.FM, T < 0.0f ? 40.002226 : 39.996658, kCase7, "FM");
    EXPECT_GT(std::fabs(d.FM - 40.0f), 1.0e-3f);
}

TEST(BlockageCase5, GregorianAt30DegreesIsComplete) {
    // The same inputs have no real roots as a Cassegrain (see below).
    Design d = nan_design();
    d.DM = 100.0f;
    d.DS = 4.0f;
    d.TE = 30.0f * kDegree;
    for (const Case* c : {&kBlockage[4], &kPhaseCentre[4]}) {
        SCOPED_TRACE(c->name);
        const Design got = run(*c, 1.0f, 0.0f, d);
        expect_same_design(
            got, Design{100.0f, 8.2300594f, 2.0575148f, 4.0f, 6.7696961f, 30.0f * kDegree, 3.6834238f, 3.0862723f},
            kClosed);
        expect_relations(1.0f, 0.0f, got, kClosed);
    }
}

TEST(BlockageCase2, RadicandNegativeGivesNaN) {
    // Gregorian, 70 degrees: (8 FM DM - kappa (16 FM^2 - DM^2)) DF < 0.
    Design d = nan_design();
    d.DM = 100.0f;
    d.FM = 40.0f;
    d.TE = 70.0f * kDegree;
    d.LM = d.DS = d.LS = d.A = d.FS = 1.0f;
    kBlockage[1].solve(1.0f, 0.0f, d);
    EXPECT_TRUE(std::isnan(d.FS));
    EXPECT_TRUE(std::isnan(d.LS));
    EXPECT_TRUE(std::isnan(d.DS));
    EXPECT_TRUE(std::isnan(d.A));
    EXPECT_TRUE(std::isnan(d.LM));
}

TEST(BlockageNoRealRoots, QuantityZeroOthersUntouched) {
    // Every output starts as a sentinel; only the quantity of the quadratic
    // may change, and only to 0 (DRGEOP2 sets nothing beforehand).
    const float s = -7.5f;
    struct NoRoots {
        const Case* c;
        float T, LP;
        Design in;      // given quantities, sentinel elsewhere
        Member zeroed;  // nullptr: nothing is written
    };
    const NoRoots cases[] = {
        // Cassegrain, DS 4 at 30 degrees: the subreflector cannot be that small.
        {&kBlockage[4], -1.0f, 0.0f, {100.0f, s, s, 4.0f, s, 30.0f * kDegree, s, s}, &Design::FM},
        {&kPhaseCentre[4], -1.0f, kLP, {100.0f, s, s, 4.0f, s, 30.0f * kDegree, s, s}, &Design::FM},
        // Gregorian, FM 40 at 70 degrees: the twin of the negative radicand.
        {&kPhaseCentre[1], 1.0f, kLP, {100.0f, 40.0f, s, s, s, 70.0f * kDegree, s, s}, nullptr},
        // Cassegrain, LM 10 at 60 degrees.
        {&kBlockage[5], -1.0f, 0.0f, {100.0f, s, 10.0f, s, s, 60.0f * kDegree, s, s}, &Design::FM},
        {&kPhaseCentre[5], -1.0f, kLP, {100.0f, s, 10.0f, s, s, 60.0f * kDegree, s, s}, &Design::FS},
    };
    for (const NoRoots& n : cases) {
        SCOPED_TRACE(n.c->name);
        Design got = n.in;
        n.c->solve(n.T, n.LP, got);
        Design want = n.in;
        if (n.zeroed != nullptr) want.*n.zeroed = 0.0f;
        for (Member m :
             {&Design::DM, &Design::FM, &Design::LM, &Design::DS, &Design::LS, &Design::TE, &Design::A, &Design::FS}) {
            EXPECT_EQ(got.*m, want.*m);
        }
    }
}

}  // namespace
