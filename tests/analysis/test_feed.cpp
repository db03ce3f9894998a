// The Gaussian feed: beam parameter, far-field normalisation, near field and
// rotated feeds.
#include "analysis/feed.h"
#include "analysis/reference/feed_field.h"
#include "expected_constants.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <vector>

namespace {

constexpr float PI = expected::PI_FLOAT;
constexpr float KAPPA = 0.1826374f;

// A feed of wavenumber k with the given feed-block words, its phase centre
// at the origin of an unturned frame.
Feed beam(float k, float bE, float bH, float Cn = 0.0f, float s = 0.0f) {
    return Feed{.k = k, .patg = {.bE = bE, .bH = bH, .Cn = Cn, .s = s}};
}

// The same feed turned by the orientation M.
Feed turned(const Mat3& M, Feed feed) {
    feed.M = M;
    return feed;
}

// Forward-half-space directivity by Simpson's rule over u = cos(theta):
// D = 4 pi / (2 pi int_0^1 ((1 + u)/2)^2 exp(-q (1 - u)) du).
double directivity_by_quadrature(double q, double u_min) {
    const int n = 20000;
    const double h = (1.0 - u_min) / n;
    double sum = 0.0;
    for (int i = 0; i <= n; ++i) {
        const double u = u_min + i * h;
        const double f = (1 + u) * (1 + u) / 4 * std::exp(-q * (1 - u));
        sum += f * (i == 0 || i == n ? 1 : (i % 2 ? 4 : 2));
    }
    return 2.0 / (sum * h / 3.0);
}

TEST(Gauexp, LevelSignAndWavenumberScaling) {
    const float k = 209.5845f;  // 10 GHz
    const float b = GAUEXP(k, 40.0f, 10.0f);
    EXPECT_EQ(GAUEXP(k, 40.0f, -10.0f), b);
    // k b depends only on BW and L: doubling k halves b (exactly: the
    // doubling is exact in binary).
    EXPECT_EQ(GAUEXP(2.0f * k, 40.0f, 10.0f), b / 2.0f);
    // The far field (1 + cos t)/2 exp(-k b (1 - cos t)) is 10 dB down at
    // t = 20 degrees.  Tolerance: float b, 1e-4 dB.
    const double t = 20.0 * expected::PI / 180.0;
    const double level = 20.0 * std::log10((1 + std::cos(t)) / 2 * std::exp(-double(k) * b * (1 - std::cos(t))));
    EXPECT_NEAR(level, -10.0, 1e-4);
    // The sweep's pattern exponent is 2 k b, computed independently.
    EXPECT_NEAR(pattern_exponent({40.0f, -10.0f}), 2.0f * k * b, 2e-5f * 2.0f * k * b);
}

TEST(Directivity, HalfSpaceFormula) {
    // Against quadrature over the forward half-space (relative 1e-9: Simpson
    // with 20000 intervals on a smooth integrand).
    for (double q : {0.5, 2.0, 10.0, 60.0})
        EXPECT_NEAR(half_space_directivity(q), directivity_by_quadrature(q, 0.0), 1e-9 * (2 * q + 2)) << q;
    // Large q: D_q = 2q + 2 + 1/q + O(1/q^2), and the backward half-space
    // holds almost nothing, so it matches the full-sphere gain G to one part
    // in a million (G in single precision: a few roundings of 6e-8).
    for (float q : {20.5f, 50.0f, 300.0f}) {
        const double D = half_space_directivity(q);
        EXPECT_NEAR(D, 2.0 * q + 2.0, 1.5 / q) << q;
        EXPECT_NEAR(analytic_gain(q), D, 1e-6 * D) << q;
    }
}

// The same directivity by quadrature in t = q (1 - cos theta), where the
// integrand is (1 - t/(2q))^2 e^-t on [0, q]: D = 2 q / int, the tail beyond
// t = 60 (e^-60) left out.  Simpson with 40000 intervals of at most 0.0015:
// relative error below 1e-12 for any q.
double directivity_in_t(double q) {
    const int n = 40000;
    const double top = q < 60.0 ? q : 60.0;
    const double h = top / n;
    double sum = 0.0;
    for (int i = 0; i <= n; ++i) {
        const double t = i * h;
        const double w = 1.0 - t / (2.0 * q);
        sum += w * w * std::exp(-t) * (i == 0 || i == n ? 1 : (i % 2 ? 4 : 2));
    }
    return 2.0 * q / (sum * h / 3.0);
}

TEST(Directivity, AgreesWithQuadratureFromBroadToNarrowBeams) {
    // Half-decades from 1e-8 (a beam broader than a hemisphere: D tends to
    // 24/7) to 1e6 (a beam of a fraction of a degree: D near 2q + 2), and
    // both sides of the points where the evaluation changes form.
    std::vector<double> qs;
    for (int e = -16; e <= 12; ++e) qs.push_back(std::pow(10.0, e / 2.0));
    for (double q : {0.0999999, 0.1, 0.1000001, 699.999, 700.0, 700.001, 709.0, 710.0, 1420.0, 2000.0}) qs.push_back(q);
    for (double q : qs) {
        const double D = half_space_directivity(q);
        ASSERT_TRUE(std::isfinite(D)) << q;
        EXPECT_NEAR(D, directivity_in_t(q), 1e-6 * D) << q;
    }
    EXPECT_NEAR(half_space_directivity(1e-8), 24.0 / 7.0, 1e-7);
    // Continuous where the form changes: well below the 1e-6 above.
    for (double q : {0.1, 700.0})
        EXPECT_NEAR(half_space_directivity(std::nextafter(q, 0.0)), half_space_directivity(std::nextafter(q, 1e9)),
                    1e-12 * half_space_directivity(q))
            << q;
}

TEST(Gaupat, NarrowBeamsStayFinite) {
    // q = 2 k b from just below to far beyond the point where e^q overflows
    // a double (q = 709.8); on the axis |E_theta| = sqrt(D)/kappa with D
    // near 2q + 2, and at 1 and 3 degrees off the axis the Gaussian factor
    // exp(-k b (1 - cos t)).  Tolerance: a handful of float roundings, and
    // far out on the narrowest beam the float squares underflow to 0.
    const float k = 1000.0f;
    for (double q : {650.0, 709.0, 720.0, 1500.0, 1.0e4, 1.0e6}) {
        SCOPED_TRACE(q);
        const float b = static_cast<float>(q / (2.0 * k));
        const double qf = 2.0 * k * double(b);
        const double D = half_space_directivity(qf);
        for (double deg : {0.0, 0.05, 1.0, 3.0}) {
            const float t = static_cast<float>(deg * expected::PI / 180.0);
            cfloat Eth, Eph;
            GAUPAT(beam(k, b, b), t, 0.0f, Eth, Eph);
            const double want =
                (1 + std::cos(double(t))) / 2 * std::sqrt(D) * std::exp(-qf / 2 * (1 - std::cos(double(t)))) / KAPPA;
            ASSERT_TRUE(std::isfinite(Eth.real()));
            EXPECT_NEAR(Eth.real(), want, 4e-6 * want + 1e-29) << deg;
        }
        const float Cn = GAUNORM(beam(k, b, b));
        EXPECT_TRUE(std::isfinite(Cn) && Cn > 0.0f);
    }
}

TEST(AnalyticGain, FullSphereDirectivity) {
    // Full sphere: u from -1.  Float evaluation with mild cancellation in the
    // denominator: 2e-6 relative.
    for (float Q : {1.0f, 5.0f, 12.0f}) {
        const double G = directivity_by_quadrature(Q, -1.0);
        EXPECT_NEAR(analytic_gain(Q), G, 2e-6 * G) << Q;
    }
    // Narrower beam at the same level: larger exponent and gain.
    EXPECT_GT(pattern_exponent({20.0f, 10.0f}), pattern_exponent({40.0f, 10.0f}));
    EXPECT_EQ(pattern_exponent({30.0f, 12.0f}), pattern_exponent({30.0f, -12.0f}));
}

struct PatCase {
    float theta, phi, bE, bH, s;
    const char* what;
};

TEST(Gaupat, NormalisedFarField) {
    const float k = 100.0f;
    const float b = 0.05f;  // k b = 5: q = 10
    const float D = static_cast<float>(half_space_directivity(10.0));
    // Expected values from the pattern definition, in double.
    const PatCase cases[] = {
        {0.0f, 0.0f, b, b, 0.0f, "on axis: sqrt(D)/kappa, real"},
        {PI / 2, 0.0f, b, b, 0.0f, "90 degrees, E plane: sqrt(D) exp(-k b)/(2 kappa)"},
        {PI / 2, PI / 6, b, b, 0.0f, "90 degrees, phi 30: A cos phi, -A sin phi"},
        {0.3f, 1.0f, b, b, 1.0f, "circular: E_phi = j E_theta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cfloat Eth, Eph;
        GAUPAT(beam(k, c.bE, c.bH, 0.0f, c.s), c.theta, c.phi, Eth, Eph);
        const double A = (1 + std::cos(double(c.theta))) / 2 * std::sqrt(double(D)) *
                         std::exp(-double(k) * b * (1 - std::cos(double(c.theta)))) / KAPPA;
        const double tol = 2e-6 * A;  // a handful of float roundings
        if (c.s == 0.0f) {
            EXPECT_NEAR(Eth.real(), A * std::cos(c.phi), tol);
            EXPECT_NEAR(Eph.real(), -A * std::sin(c.phi), tol);
            EXPECT_EQ(Eth.imag(), 0.0f);
            EXPECT_EQ(Eph.imag(), 0.0f);
        } else {
            EXPECT_NEAR(std::abs(Eth), A / std::sqrt(2.0), tol);
            EXPECT_NEAR(std::abs(Eph - cfloat(0, 1) * Eth), 0.0, tol);
        }
    }
    // On the axis |r E|^2 = eta0 D / (4 pi): unit power in the forward half-space.
    cfloat Eth, Eph;
    GAUPAT(beam(k, b, b), 0.0f, 0.0f, Eth, Eph);
    EXPECT_NEAR(Eth.real() * Eth.real() * 4.0 * expected::PI / expected::ETA0, D, 2e-6 * D);
    // Astigmatic beam on the axis: D is the harmonic mean of the two planes.
    GAUPAT(beam(k, b, 2.0f * b), 0.0f, 0.0f, Eth, Eph);
    const double DE = half_space_directivity(10.0), DH = half_space_directivity(20.0);
    EXPECT_NEAR(Eth.real(), std::sqrt(2 * DE * DH / (DE + DH)) / KAPPA, 2e-6 * Eth.real());
}

TEST(Gaupan, GaussianBeamNearField) {
    const float k = 100.0f, b = 0.05f, Cn = 0.7f;  // k b = 5
    cfloat Eth, Eph;
    // On the axis |U| = 2 Cn / sqrt(1 + (z/b)^2); at z = b, sqrt(2) Cn.
    for (float z : {b, 10.0f * b, 0.1f * b}) {
        GAUPAN(beam(k, b, b, Cn), z, 0.0f, 0.0f, Eth, Eph);
        EXPECT_NEAR(std::abs(Eth), 2.0 * Cn / std::sqrt(1.0 + double(z / b) * (z / b)), 1e-6) << z;
        EXPECT_EQ(Eph, cfloat(0.0f, 0.0f));
    }
    // At z = b: Phi = k b - 2 (pi/4)/2, and U = -j Amp exp(-j Phi), so the
    // phase of U is -pi/2 - (k b - pi/4).  Phase to 1e-5 rad (float k b = 5).
    GAUPAN(beam(k, b, b, Cn), b, 0.0f, 0.0f, Eth, Eph);
    const double want = -expected::PI / 2 - (5.0 - expected::PI / 4);
    EXPECT_NEAR(std::remainder(std::arg(Eth) - want, 2 * expected::PI), 0.0, 1e-5);

    // Off the axis at the same z, transverse offset x = w(z): the Gaussian
    // falls to 1/e, the phase front curves by k x^2/(2 Rc), and the
    // obliquity factor (1 + cos t) applies.
    const double z = 2.0 * b, w0 = std::sqrt(2.0 * b / k), w = w0 * std::sqrt(1 + 4.0);
    const double Rc = z * (1 + 0.25);
    const double t = std::atan(w / z), r = std::hypot(w, z);
    cfloat U0, Ux;
    GAUPAN(beam(k, b, b, Cn), float(z), 0.0f, 0.0f, U0, Eph);
    GAUPAN(beam(k, b, b, Cn), float(r), float(t), 0.0f, Ux, Eph);
    const std::complex<double> ratio = std::complex<double>(Ux) / std::complex<double>(U0);
    const std::complex<double> expect =
        (1 + std::cos(t)) / 2 * std::exp(std::complex<double>(-1.0, -k * w * w / (2 * Rc)));
    EXPECT_NEAR(std::abs(ratio - expect), 0.0, 2e-5);  // float angles and distances

    // Circular polarisation on the axis at phi = 0: E_theta = U/sqrt2, E_phi = jU/sqrt2.
    cfloat Ec, Ecp;
    GAUPAN(beam(k, b, b, Cn, 1.0f), b, 0.0f, 0.0f, Ec, Ecp);
    EXPECT_NEAR(std::abs(Ec - Eth / std::sqrt(2.0f)), 0.0f, 1e-6f);
    EXPECT_NEAR(std::abs(Ecp - cfloat(0, 1) * Eth / std::sqrt(2.0f)), 0.0f, 1e-6f);
}

TEST(Gaunorm, NearFieldCarriesTheFarFieldScale) {
    // R |Cn U(R)| = sqrt(D)/kappa at R = 200 b / pi, for any k at fixed k b.
    const float D = static_cast<float>(half_space_directivity(10.0));
    for (float k : {20.0f, 209.5845f, 3000.0f}) {
        const float b = 5.0f / k;
        const float Cn = GAUNORM(beam(k, b, b));
        const float R = 200.0f * b / PI;
        cfloat Eth, Eph;
        GAUPAN(beam(k, b, b, Cn), R, 0.0f, 0.0f, Eth, Eph);
        EXPECT_NEAR(R * std::abs(Eth), std::sqrt(D) / KAPPA, 2e-6f * std::sqrt(D) / KAPPA) << k;
    }
}

TEST(MakeFeed, OneBeamOfTheGivenWidthAtTheGivenPlace) {
    // 40 degrees at 10 dB at 10 GHz, moved and turned.  The far field is
    // 10 dB below the axis at 20 degrees in both principal planes (1e-4 dB:
    // float b); far out on the axis, at R = 200 b / pi, the near field
    // carries the unit-power scale R |E| = sqrt(D)/kappa, D the half-space
    // directivity of q = 2 k b (2e-6: float roundings); linear polarisation;
    // wavenumber, phase centre and orientation as given.
    const float k = 209.5845f;
    const Vec3 F{0.1f, -0.2f, 0.3f};
    const Mat3 M = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const Feed feed = make_feed(k, {40.0f, 10.0f}, F, M);
    EXPECT_EQ(feed.k, k);
    EXPECT_EQ(feed.F, F);
    EXPECT_EQ(feed.M, M);
    EXPECT_EQ(feed.patg.s, 0.0f);
    cfloat Eth, Eph;
    GAUPAT(feed, 0.0f, 0.0f, Eth, Eph);
    const double axis = std::abs(Eth);
    for (float phi : {0.0f, PI / 2}) {
        GAUPAT(feed, 20.0f * PI / 180.0f, phi, Eth, Eph);
        EXPECT_NEAR(20.0 * std::log10(std::hypot(std::abs(Eth), std::abs(Eph)) / axis), -10.0, 1e-4) << phi;
    }
    const double D = half_space_directivity(2.0 * double(k) * feed.patg.bE);
    const float R = 200.0f * feed.patg.bE / PI;
    GAUPAN(feed, R, 0.0f, 0.0f, Eth, Eph);
    EXPECT_NEAR(R * std::abs(Eth), std::sqrt(D) / KAPPA, 2e-6 * std::sqrt(D) / KAPPA);
}

// The Gaussian beam of one beam parameter b in double precision, by its
// plain formulas: E = E_theta theta^ + E_phi phi^ at the offset d from the
// phase centre, linear polarisation, identity orientation.
std::array<std::complex<double>, 3> beam_in_double(double k, double b, double Cn, const double d[3]) {
    const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double t = std::acos(d[2] / r), p = std::atan2(d[1], d[0]);
    const double z = r * std::cos(t), rho = r * std::sin(t);
    const double w0 = std::sqrt(2 * b / k), w = w0 * std::sqrt(1 + (z / b) * (z / b));
    const double Rc = z * (1 + (b / z) * (b / z)), psi = std::atan(z / b);
    const double Phi = k * z + k * rho * rho / (2 * Rc) - psi;
    const std::complex<double> U = std::complex<double>(0, -1) * (1 + std::cos(t)) * (w0 / w) * Cn *
                                   std::exp(std::complex<double>(-(rho * rho) / (w * w), -Phi));
    const double ct = std::cos(t), st = std::sin(t), cp = std::cos(p), sp = std::sin(p);
    // U (cos phi theta^ - sin phi phi^)
    return {U * (ct * cp * cp + sp * sp), U * (ct * cp * sp - sp * cp), U * (-st * cp)};
}

TEST(AxialBeam, FieldOfTheAnalysisFeedToFloatRounding) {
    // Points in front of the feed from a few to thousands of radians of
    // phase (k r up to 3600).  The phase is reduced in double, so the error
    // stays at a few float roundings of the amplitude, however large k r.
    struct Case {
        float k;
        Vec3 P;
    };
    const Vec3 F{0.01f, -0.02f, 0.4f};
    const Case cases[] = {{100.0f, {0.02f, 0.01f, 0.45f}},  {209.5845f, {0.05f, -0.04f, 0.7f}},
                          {3556.0f, {0.3f, 0.2f, 1.3f}},    {3556.0f, {-0.35f, 0.0f, 1.25f}},
                          {3556.0f, {0.01f, -0.02f, 1.4f}}, {890.0f, {0.0f, 0.25f, 1.1f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        const float b = GAUEXP(c.k, 40.0f, 10.0f);
        const float Cn = GAUNORM(beam(c.k, b, b));
        cfloat U;
        Vec3 e, g;
        Feed feed = beam(c.k, b, b, Cn);
        feed.F = F;
        AxialBeam(feed).field(c.P, U, e, g);
        const double d[3] = {double(c.P[0]) - F[0], double(c.P[1]) - F[1], double(c.P[2]) - F[2]};
        const auto E = beam_in_double(c.k, b, Cn, d);
        const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double scale = std::abs(U);
        ASSERT_GT(scale, 0.0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(std::abs(std::complex<double>(U) * double(e[i]) - E[i]), 0.0, 2e-6 * scale) << i;
            // g = r^ x e
            const double rg = (d[(i + 1) % 3] * e[(i + 2) % 3] - d[(i + 2) % 3] * e[(i + 1) % 3]) / r;
            EXPECT_NEAR(g[i], rg, 1e-6) << i;
        }
    }
    EXPECT_TRUE(AxialBeam::covers(beam(100.0f, 0.1f, 0.1f)));
    EXPECT_FALSE(AxialBeam::covers(beam(100.0f, 0.1f, 0.2f)));
    EXPECT_FALSE(AxialBeam::covers(beam(100.0f, 0.1f, 0.1f, 0.0f, 1.0f)));
    EXPECT_FALSE(AxialBeam::covers(turned({-1, 0, 0, 0, -1, 0, 0, 0, 1}, beam(100.0f, 0.1f, 0.1f))));
}

struct RotCase {
    float theta, phi, s;
};

TEST(Rgapan, RotatedFeed) {
    const float k = 100.0f, b = 0.05f, Cn = 0.7f, r = 0.3f;
    const RotCase cases[] = {{0.2f, 0.0f, 0.0f}, {0.4f, 1.1f, 0.0f}, {0.7f, -2.5f, 0.0f}, {0.4f, 1.1f, 1.0f}};
    // Rotations about z, by columns: the image of x, then of y, then of z.
    const Mat3 half_turn = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
    const Mat3 quarter_turn = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // phi' = phi + 90 degrees
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phi);
        cfloat Gth, Gph, Rth, Rph;
        GAUPAN(beam(k, b, b, Cn, c.s), r, c.theta, c.phi, Gth, Gph);
        const float tol = 2e-6f * std::abs(Gth) + 1e-7f;  // rounding of the frame dot products
        // Identity: the feed model's own components.
        RGAPAN(turned(IDENTITY3, beam(k, b, b, Cn, c.s)), r, c.theta, c.phi, Rth, Rph);
        EXPECT_NEAR(std::abs(Rth - Gth), 0.0f, tol);
        EXPECT_NEAR(std::abs(Rph - Gph), 0.0f, tol);
        if (c.s == 0.0f) {
            // Linear feed turned by 180 degrees about its axis: both components change sign.
            RGAPAN(turned(half_turn, beam(k, b, b, Cn, c.s)), r, c.theta, c.phi, Rth, Rph);
            EXPECT_NEAR(std::abs(Rth + Gth), 0.0f, tol);
            EXPECT_NEAR(std::abs(Rph + Gph), 0.0f, tol);
        } else {
            // Circular feed (E_theta ~ e^{j phi}) turned by 90 degrees: a factor j.
            RGAPAN(turned(quarter_turn, beam(k, b, b, Cn, c.s)), r, c.theta, c.phi, Rth, Rph);
            EXPECT_NEAR(std::abs(Rth - cfloat(0, 1) * Gth), 0.0f, tol);
            EXPECT_NEAR(std::abs(Rph - cfloat(0, 1) * Gph), 0.0f, tol);
        }
    }
}

}  // namespace

namespace {

TEST(GaussianFeed, ExistsOnlyWhereItsLevelExceedsTheObliquityLoss) {
    // The obliquity factor (1 + cos t)/2 alone is -20 log10((1 + cos(BW/2))/2)
    // dB down at half the beamwidth (double, from the definition): a feed a
    // little more than that down exists, a little less does not.  The float
    // loss to 1e-4 dB, the double one (40 log10 cos(BW/4), the same by the
    // half-angle formula) to 1e-9 dB.
    for (float BW : {20.0f, 60.0f, 120.0f, 170.0f}) {
        SCOPED_TRACE(BW);
        const double t = BW / 2.0 * expected::PI / 180.0;
        const double loss = -20.0 * std::log10((1.0 + std::cos(t)) / 2.0);
        EXPECT_NEAR(obliquity_loss(GaussianFeed{BW, 3.0f}), loss, 1e-4);
        EXPECT_NEAR(obliquity_loss_of_beamwidth(BW), loss, 1e-9);
        const float above = static_cast<float>(loss) + 0.05f, below = static_cast<float>(loss) - 0.05f;
        EXPECT_TRUE(feed_exists({BW, above}));
        EXPECT_TRUE(feed_exists({BW, -above}));  // the sign of the level is ignored
        EXPECT_FALSE(feed_exists({BW, below}));
        // Where it exists the beam parameter is positive at every frequency.
        EXPECT_GT(beam_parameter({BW, above}, 1000.0f), 0.0f);
    }
}

TEST(GaussianFeed, ExponentOfABeamwidthAndOfAnEdgeTaperAgree) {
    // A horn of beamwidth 2 TE that is T dB down at TE has the pattern of
    // the edge taper T at TE: both q put ((1 + cos TE)/2)^2 exp(-q (1 - cos TE))
    // at 10^(-T/10).  Checked against that power directly, and the float
    // exponent of the dialogue against the double one (float 1 - cos t loses
    // digits at small angles: 1e-4 relative).
    for (double TE_deg : {5.0, 20.0, 60.0})
        for (double T : {6.0, 10.0, 20.0}) {
            SCOPED_TRACE(std::to_string(TE_deg) + " deg, " + std::to_string(T) + " dB");
            const double TE = TE_deg * expected::PI / 180.0;
            const double q = q_of_edge_taper(TE, T);
            EXPECT_NEAR(q_of_beamwidth(2.0 * TE_deg, T), q, 1e-9 * q);
            const double c = (1.0 + std::cos(TE)) / 2.0;
            EXPECT_NEAR(10.0 * std::log10(c * c * std::exp(-q * (1.0 - std::cos(TE)))), -T, 1e-9);
            const GaussianFeed feed{static_cast<float>(2.0 * TE_deg), static_cast<float>(T)};
            EXPECT_NEAR(pattern_exponent(feed), q, 1e-4 * q);
            EXPECT_EQ(analytic_gain(feed), analytic_gain(pattern_exponent(feed)));
        }
}

}  // namespace
