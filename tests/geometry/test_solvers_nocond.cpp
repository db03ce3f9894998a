// Quadratic roots, total length and the no-condition solvers.
//
// Reference geometry: DM = 10, LM = 1, LS = 3, TE = 20 degrees, solved by
// DRGEON1 as a Cassegrain (T = -1) and as a Gregorian (T = +1) antenna.
// Expected numbers were worked out independently in double precision from
// the closed-form relations of the antenna.

#include "geometry/solvers.h"

#include "design_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <limits>

namespace {

const float kTE = 20.0f * kDegree;

// Tolerances, relative to the quantity compared (kClosed: design_checks.h).
// Cases 4, 5 and 7 solve a quadratic whose solution is ill-conditioned in the
// given lengths: for the reference geometries d ln(DM)/d ln(DS) (case 4) and
// d ln(FM)/d ln(LS), d ln(FM)/d ln(TE) (case 7) reach 10.5 and 11.7, and
// d ln(DM)/d ln(LS) in case 5 reaches 11.0 (finite differences in double).
// So 12 times the closed-form budget.
constexpr double kQuadratic = 12.0 * kClosed;

struct Design {
    float DM, FM, LM, DS, LS, A, FS;
};

Design solve_case1(float T) {
    Design d{10.0f, 0.0f, 1.0f, 0.0f, 3.0f, 0.0f, 0.0f};
    DRGEON1(T, d.DM, d.LM, d.LS, kTE, d.FM, d.DS, d.A, d.FS);
    return d;
}

// R1 to R4, evaluated in double on the float design.  Each residual is taken
// relative to the sum of the magnitudes of its terms, so the tolerance is a
// relative rounding budget of the design itself.
void expect_relations(float T, float TE, const Design& d, double rel) {
    const double t = std::tan(TE / 2.0);
    const double s = std::sin(TE);
    const double inv_sin_psi = (double(d.DM) * d.DM + 16.0 * d.FM * d.FM) / (8.0 * d.FM * d.DM);

    const double r1 = d.FM - (double(d.LM) + 2.0 * d.FS);
    EXPECT_LE(std::fabs(r1), rel * (std::fabs(d.FM) + std::fabs(d.LM) + 2.0 * std::fabs(d.FS))) << "R1 foci";

    const double r2 = d.LS - (double(d.A) + d.FS);
    EXPECT_LE(std::fabs(r2), rel * (std::fabs(d.LS) + std::fabs(d.A) + std::fabs(d.FS))) << "R2 vertex";

    const double r3 = d.DS * (1.0 / s + T * inv_sin_psi) - 4.0 * d.A;
    EXPECT_LE(std::fabs(r3), rel * (std::fabs(d.DS) * (1.0 / s + inv_sin_psi) + 4.0 * std::fabs(d.A))) << "R3 rim";

    const double r4 = T * d.DM * (double(d.LS) - 2.0 * d.FS) - 4.0 * d.LS * d.FM * t;
    EXPECT_LE(std::fabs(r4),
              rel * (std::fabs(d.DM) * (std::fabs(d.LS) + 2.0 * std::fabs(d.FS)) + 4.0 * std::fabs(d.LS * d.FM * t)))
        << "R4 feed angle";
}

// ---------------------------------------------------------------------------
// QUADR

TEST(Quadr, RootsOrderAndFlag) {
    // Exact in float: every intermediate is a small integer.  Complex roots
    // are stored as well: (5, 2, 1) checks the complex quotient c0/q.
    struct Case {
        float c0, c1, c2;
        float r1re, r1im, r2re, r2im;
        int flag;
    };
    const Case cases[] = {
        {2.0f, -3.0f, 1.0f, 2.0f, 0.0f, 1.0f, 0.0f, 0},
        {-2.0f, 1.0f, 1.0f, -2.0f, 0.0f, 1.0f, 0.0f, 0},
        {1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 1.0f, 1},
        {5.0f, 2.0f, 1.0f, -1.0f, -2.0f, -1.0f, 2.0f, 1},
    };
    for (const Case& c : cases) {
        std::complex<float> r1{99.0f, 99.0f}, r2{99.0f, 99.0f};
        int flag = -1;
        QUADR(c.c0, c.c1, c.c2, r1, r2, flag);
        SCOPED_TRACE(testing::Message() << "c = (" << c.c0 << ", " << c.c1 << ", " << c.c2 << ")");
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(r1.real(), c.r1re);
        EXPECT_EQ(r1.imag(), c.r1im);
        EXPECT_EQ(r2.real(), c.r2re);
        EXPECT_EQ(r2.imag(), c.r2im);
    }
}

TEST(Quadr, SmallRootKeepsFullPrecision) {
    // 1 + 1e4 x + x^2: roots -1e4 and -1e-4 (to 1e-8 relative).  The textbook
    // formula loses the small root completely in float (1e8 - 4 rounds to
    // 1e8); the stable form gets both to a few ulp.
    std::complex<float> r1, r2;
    int flag = -1;
    QUADR(1.0f, 1.0e4f, 1.0f, r1, r2, flag);
    EXPECT_EQ(flag, 0);
    expect_rel(r1.real(), -1.0e4, 4.0 * FLT_EPSILON, "large root");
    expect_rel(r2.real(), -1.0e-4, 4.0 * FLT_EPSILON, "small root");
}

// ---------------------------------------------------------------------------
// Total length

TEST(TotalLength, OtherTypesLeaveTotalLengthUntouched) {
    // T is compared with -1 and +1 exactly; anything else writes nothing.
    for (float T : {2.0f, 0.0f, -0.999f}) {
        float TL = 123.25f;
        total_length(T, 5.0f, 2.0f, 1.0f, 2.0f, TL);
        EXPECT_EQ(TL, 123.25f) << "T = " << T;
    }
}

// ---------------------------------------------------------------------------
// No-condition solvers, Cassegrain and Gregorian

class NoCondition : public testing::TestWithParam<float> {};

INSTANTIATE_TEST_SUITE_P(Types, NoCondition, testing::Values(-1.0f, 1.0f), [](const testing::TestParamInfo<float>& i) {
    return i.param < 0.0f ? std::string("Cassegrain") : std::string("Gregorian");
});

TEST_P(NoCondition, Case1MatchesReferenceGeometry) {
    const float T = GetParam();
    const Design d = solve_case1(T);
    // Double-precision values of the closed form for DM 10, LM 1, LS 3, 20 deg.
    const Design want = T < 0.0f ? Design{10.0f, 5.0735176f, 1.0f, 2.3172612f, 3.0f, 0.96324119f, 2.0367588f}
                                 : Design{10.0f, 3.3014404f, 1.0f, 1.8666795f, 3.0f, 1.8492798f, 1.1507202f};
    expect_same_lengths(d, want, kClosed);
    expect_relations(T, kTE, d, kClosed);
    // The physical picture behind the formulas: the rim, seen from the feed
    // under TE, lies on the line from the main focus to the main-reflector
    // rim (behind the focus for Cassegrain, beyond it for Gregorian).
    const double rim_z = d.LM + d.DS / (2.0 * std::tan(double(kTE)));
    const double main_rim_z = double(d.DM) * d.DM / (16.0 * d.FM);
    const double line_z = d.FM + T * (d.DS / double(d.DM)) * (d.FM - main_rim_z);
    EXPECT_NEAR(rim_z, line_z, kClosed * d.FM);
}

TEST_P(NoCondition, EverySolverReturnsTheSameGeometry) {
    const float T = GetParam();
    const Design ref = solve_case1(T);

    // Each case copies its three given lengths into a design that is NaN
    // everywhere else and lets its solver fill in the other four, so a
    // quantity the solver forgets to write shows up as a mismatch.
    struct Case {
        const char* name;
        void (*solve)(float T, const Design& g, Design& o);
        double rel;
    };
    const Case cases[] = {
        {"DRGEON2",
         [](float T, const Design& g, Design& o) {
             o.DM = g.DM;
             o.FM = g.FM;
             o.LM = g.LM;
             DRGEON2(T, o.DM, o.FM, o.LM, kTE, o.DS, o.LS, o.A, o.FS);
         },
         kClosed},
        {"DRGEON3",
         [](float T, const Design& g, Design& o) {
             o.DM = g.DM;
             o.FM = g.FM;
             o.LS = g.LS;
             DRGEON3(T, o.DM, o.FM, o.LS, kTE, o.LM, o.DS, o.A, o.FS);
         },
         kClosed},
        {"DRGEON4",
         [](float T, const Design& g, Design& o) {
             o.FM = g.FM;
             o.DS = g.DS;
             o.LS = g.LS;
             DRGEON4(T, o.FM, o.DS, o.LS, kTE, o.DM, o.LM, o.A, o.FS);
         },
         kQuadratic},
        {"DRGEON5",
         [](float T, const Design& g, Design& o) {
             o.LM = g.LM;
             o.DS = g.DS;
             o.LS = g.LS;
             DRGEON5(T, o.LM, o.DS, o.LS, kTE, o.DM, o.FM, o.A, o.FS);
         },
         kQuadratic},
        {"DRGEON6",
         [](float T, const Design& g, Design& o) {
             o.DM = g.DM;
             o.FM = g.FM;
             o.DS = g.DS;
             DRGEON6(T, o.DM, o.FM, o.DS, kTE, o.LM, o.LS, o.A, o.FS);
         },
         kClosed},
        {"DRGEON7",
         [](float T, const Design& g, Design& o) {
             o.DM = g.DM;
             o.DS = g.DS;
             o.LS = g.LS;
             DRGEON7(T, o.DM, o.DS, o.LS, kTE, o.FM, o.LM, o.A, o.FS);
         },
         kQuadratic},
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Design out{nan, nan, nan, nan, nan, nan, nan};
        c.solve(T, ref, out);
        expect_same_lengths(out, ref, c.rel);
        expect_relations(T, kTE, out, c.rel);
    }
}

TEST_P(NoCondition, Case7TakesTheRootOfThisGeometry) {
    const float T = GetParam();
    const Design ref = solve_case1(T);
    const float s = std::sin(kTE);
    const float t = std::tan(kTE / 2.0f);
    const float c0 = -s * (ref.DM * ref.DM) * ref.DS;
    const float c1 = 8.0f * T * ref.DM * (2.0f * ref.LS * s - ref.DS);
    const float c2 = 16.0f * s * (4.0f * ref.LS * t - ref.DS);
    std::complex<float> r1, r2;
    int flag = -1;
    QUADR(c0, c1, c2, r1, r2, flag);
    ASSERT_EQ(flag, 0);
    // The other root, 14.178205 in magnitude, belongs to a different antenna.
    float other = 0.0f;
    if (T < 0.0f) {
        // Cassegrain: two positive roots, the smaller is this geometry's FM.
        EXPECT_GT(r1.real(), 0.0f);
        EXPECT_GT(r2.real(), 0.0f);
        other = std::max(r1.real(), r2.real());
        EXPECT_NEAR(other, 14.178205, kQuadratic * 14.178205);
    } else {
        // Gregorian: one negative, one positive root; the positive is FM.
        EXPECT_LT(std::min(r1.real(), r2.real()), 0.0f);
        EXPECT_GT(std::max(r1.real(), r2.real()), 0.0f);
        other = std::min(r1.real(), r2.real());
        EXPECT_NEAR(other, -14.178205, kQuadratic * 14.178205);
    }
    float FM = 0.0f, LM = 0.0f, A = 0.0f, FS = 0.0f;
    DRGEON7(T, ref.DM, ref.DS, ref.LS, kTE, FM, LM, A, FS);
    expect_rel(FM, ref.FM, kQuadratic, "FM is the root of this geometry");
}

TEST_P(NoCondition, TotalLengthIsTheFarthestSubreflectorPoint) {
    const float T = GetParam();
    const Design d = solve_case1(T);
    float TL = -1.0f;
    total_length(T, d.FM, d.DS, d.A, d.FS, TL);
    // Cassegrain: the rim, which the feed sees under TE at radius DS/2.
    // Gregorian: the far vertex, LM + LS = 4.
    const double want = T < 0.0f ? d.LM + d.DS / (2.0 * std::tan(double(kTE))) : 4.0;
    EXPECT_NEAR(TL, want, kClosed * want);
}

TEST(NoConditionNoRealRoots, QuantityZeroOthersUntouched) {
    // With |T| = 1 the discriminants of cases 4 and 7 are perfect squares, so
    // real geometries always have real roots.  T is used as typed, though: with
    // T = 0 the linear coefficient vanishes and c0, c2 have one sign, so
    // D = -4 c0 c2 < 0.  Inputs: the Cassegrain reference (DS > 4 LS t).
    const Design ref = solve_case1(-1.0f);
    const float sentinel = -7.5f;
    {
        float DM = sentinel, LM = sentinel, A = sentinel, FS = sentinel;
        DRGEON4(0.0f, ref.FM, ref.DS, ref.LS, kTE, DM, LM, A, FS);
        EXPECT_EQ(DM, 0.0f);
        EXPECT_EQ(LM, sentinel);
        EXPECT_EQ(A, sentinel);
        EXPECT_EQ(FS, sentinel);
    }
    {
        float FM = sentinel, LM = sentinel, A = sentinel, FS = sentinel;
        DRGEON7(0.0f, ref.DM, ref.DS, ref.LS, kTE, FM, LM, A, FS);
        EXPECT_EQ(FM, 0.0f);
        EXPECT_EQ(LM, sentinel);
        EXPECT_EQ(A, sentinel);
        EXPECT_EQ(FS, sentinel);
    }
}

}  // namespace
