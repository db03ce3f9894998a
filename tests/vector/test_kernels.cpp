// Vector and complex kernels against hand-worked values.
#include "vector/kernels.h"

#include <gtest/gtest.h>

#include <cmath>

#include "expected_constants.h"

namespace {

constexpr float PI = expected::PI_FLOAT;
// Results that are exact in binary (0, 1, 5, sums of small integers) are
// compared exactly; results passing through sin/cos/acos/atan2 of float
// arguments are compared to 4e-7 (a few ulp of numbers of order 1).
constexpr float TRIG_TOL = 4e-7f;

void expect_vec(const Vec3& got, const Vec3& want, float tol) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << "component " << i;
}

void expect_cvec(const CVec3& got, const CVec3& want, float tol) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got[i].real(), want[i].real(), tol) << "Re component " << i;
        EXPECT_NEAR(got[i].imag(), want[i].imag(), tol) << "Im component " << i;
    }
}

struct RetspCase {
    Vec3 x;
    Sph3 s;
    const char* what;
};

TEST(Retsp, PointsOnAxesAndOrigin) {
    const RetspCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}, "origin: all zero"},
        {{0, 0, 5}, {5, 0, 0}, "+z axis: theta 0, azimuth defined 0"},
        {{0, 0, -5}, {5, PI, 0}, "-z axis: theta pi, azimuth defined 0"},
        {{0, -2, 0}, {2, PI / 2, -PI / 2}, "-y axis"},
        {{-1, 0, 0}, {1, PI / 2, PI}, "-x axis: azimuth +pi, not -pi"},
        {{1, 1, std::sqrt(2.0f)}, {2, PI / 4, PI / 4}, "diagonal at 45 degrees"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sph3 s{9, 9, 9};
        RETSP(c.x, s);
        expect_vec(s, c.s, TRIG_TOL);
    }
}

TEST(Retsp, AzimuthIsExactlyZeroOnTheAxis) {
    // atan2(0, -0.) would give pi; the axis rule must win.
    Sph3 s{};
    RETSP({-0.0f, 0.0f, -3.0f}, s);
    EXPECT_EQ(s[2], 0.0f);
    RETSP({-0.0f, 0.0f, 3.0f}, s);
    EXPECT_EQ(s[2], 0.0f);
}

struct DircCase {
    float th, ph;
    Vec3 r, t, p;
};

TEST(Ffdirc, UnitVectorsOfADirection) {
    const float s3 = std::sqrt(3.0f) / 2;  // sin 60
    const DircCase cases[] = {
        {0, 0, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {PI / 2, PI / 2, {0, 1, 0}, {0, 0, -1}, {-1, 0, 0}},
        // theta = 60, phi = 180: r^ in the x-z plane toward -x
        {PI / 3, PI, {-s3, 0, 0.5f}, {-0.5f, 0, -s3}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        Vec3 r, t, p;
        FFDIRC(c.th, c.ph, r, t, p);
        expect_vec(r, c.r, TRIG_TOL);
        expect_vec(t, c.t, TRIG_TOL);
        expect_vec(p, c.p, TRIG_TOL);
        // a right-handed orthonormal triple: r^ x theta^ = phi^
        const Vec3 cr = {r[1] * t[2] - r[2] * t[1], r[2] * t[0] - r[0] * t[2], r[0] * t[1] - r[1] * t[0]};
        expect_vec(cr, p, TRIG_TOL);
    }
}

TEST(LinearCombinationAndDot, Examples) {
    Vec3 z;
    VLINC(2, {1, 2, 3}, -1, {0.5f, 1, -4}, z);
    expect_vec(z, {1.5f, 3, 10}, 0);
    EXPECT_EQ(DOT({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(ComplexProducts, NoConjugation) {
    const cfloat j(0, 1);
    // X.X = sum X_i^2, not sum |X_i|^2
    EXPECT_EQ(CCDOT({j, 0, 0}, {j, 0, 0}), cfloat(-1, 0));
    // (1+j, 2, -j) . (1-j, j, 3) = 2 + 2j - 3j = 2 - j
    EXPECT_EQ(CCDOT({cfloat(1, 1), 2, -j}, {cfloat(1, -1), j, 3}), cfloat(2, -1));

    CVec3 w;
    CCROSS({1, 0, 0}, {0, j, 0}, w);
    expect_cvec(w, {0, 0, j}, 0);
    // every component of the formula: (1, j, 2) x (j, 3, 1)
    //  = (j*1 - 2*3, 2*j - 1*1, 1*3 - j*j) = (-6 + j, -1 + 2j, 4)
    CCROSS({1, j, 2}, {j, 3, 1}, w);
    expect_cvec(w, {cfloat(-6, 1), cfloat(-1, 2), 4}, 0);
}

TEST(Mtmult, ColumnMajorProducts) {
    const Mat3 id = IDENTITY3;
    const float v[3] = {1.5f, -2, 7};
    float p[3];
    MTMULT(v, id.data(), p, 1, 3, 3);
    expect_vec({p[0], p[1], p[2]}, {1.5f, -2, 7}, 0);

    // Matrix whose columns are the unit vectors of the (theta, phi) frame:
    // the row form gives the components of a vector in that frame.
    Vec3 r, t, ph;
    FFDIRC(0.7f, 2.1f, r, t, ph);
    const Mat3 frame = {r[0], r[1], r[2], t[0], t[1], t[2], ph[0], ph[1], ph[2]};
    float u[3];
    for (int i = 0; i < 3; ++i) u[i] = 2 * r[i] + 3 * t[i] - ph[i];
    MTMULT(u, frame.data(), p, 1, 3, 3);
    expect_vec({p[0], p[1], p[2]}, {2, 3, -1}, 2e-6f);  // 3-term sums of O(3) values

    // Non-square: A (2x3) = [1 2 3; 4 5 6], B (3x2) = [1 0; 0 1; 1 1]
    // A B = [4 5; 10 11]; all stored by columns.
    const float A[6] = {1, 4, 2, 5, 3, 6};
    const float B[6] = {1, 0, 1, 0, 1, 1};
    float P[4] = {9, 9, 9, 9};
    MTMULT(A, B, P, 2, 3, 2);
    EXPECT_EQ(P[0], 4.0f);
    EXPECT_EQ(P[1], 10.0f);
    EXPECT_EQ(P[2], 5.0f);
    EXPECT_EQ(P[3], 11.0f);
}

TEST(Cvtrot, TransposedRotationLikeRowProduct) {
    const cfloat j(0, 1);
    CVec3 w;
    const CVec3 v = {cfloat(1, 2), cfloat(-3, 0.5f), j};
    CVTROT(v, IDENTITY3, w);
    expect_cvec(w, v, 0);

    // W = R^T V: a non-symmetric R catches a transposition.
    // R by columns: c1 = (1,2,0), c2 = (0,1,0), c3 = (0,0,3)
    const Mat3 R = {1, 2, 0, 0, 1, 0, 0, 0, 3};
    CVTROT({1, j, 2}, R, w);
    expect_cvec(w, {cfloat(1, 2), j, 6}, 0);

    // Same transformation as the row form of MTMULT, separately on the
    // real and imaginary parts: points and currents stay consistent.
    const Mat3 Q = {0.3f, -0.2f, 0.9f, 1.1f, 0.4f, -0.5f, 0.0f, 0.7f, 0.2f};
    CVTROT(v, Q, w);
    float re[3] = {v[0].real(), v[1].real(), v[2].real()}, im[3] = {v[0].imag(), v[1].imag(), v[2].imag()};
    float pre[3], pim[3];
    MTMULT(re, Q.data(), pre, 1, 3, 3);
    MTMULT(im, Q.data(), pim, 1, 3, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w[i].real(), pre[i]);
        EXPECT_EQ(w[i].imag(), pim[i]);
    }
}

}  // namespace
