// The aperture-field pattern of a circular aperture and of the dual reflector
// fed by the Gaussian feed: the quadrature against the Bessel-function closed
// forms of tapered and blocked apertures, the textbook beamwidths and
// sidelobes, the gain against the report's aperture efficiency, the power
// radiated over the sphere against the power the aperture receives, and the
// whole pattern against an independent dense quadrature from 2 to 10,000
// wavelengths.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "files.h"
#include "radiation/aperture.h"
#include "radiation/reference/instruments.h"
#include "report/rebuilt_design.h"
#include "report/evaluate.h"
#include "report/parse.h"

namespace {

constexpr double PI_D = std::numbers::pi;
constexpr double DEG = PI_D / 180;

double dB(double ratio) { return 10 * std::log10(ratio); }

double J(int n, double x) { return std::cyl_bessel_j(static_cast<double>(n), x); }

// Circular apertures with their exact transforms,
//     A(u) = integral from r0 to 1 of E(r) J0(u r) r dr:
// (1 - r^2)^p gives 2^p p! J_{p+1}(u) / u^{p+1} (Silver 6.6; Balanis table 12.2),
// an even field on the ring r0 < r < 1 gives (J1(u) - r0 J1(r0 u)) / u.
struct Aperture {
    const char* name;
    std::function<double(double)> E;
    double r0;
    std::function<double(double)> A;  // for u > 0
    double A0;                        // A(0)
};

const Aperture APERTURES[] = {
    {"uniform", [](double) { return 1.0; }, 0, [](double u) { return J(1, u) / u; }, 0.5},
    {"1-r^2", [](double r) { return 1 - r * r; }, 0, [](double u) { return 2 * J(2, u) / (u * u); }, 0.25},
    {"(1-r^2)^2", [](double r) { return (1 - r * r) * (1 - r * r); }, 0,
     [](double u) { return 8 * J(3, u) / (u * u * u); }, 1.0 / 6},
    {"uniform, blocked 0.1", [](double) { return 1.0; }, 0.1,
     [](double u) { return (J(1, u) - 0.1 * J(1, 0.1 * u)) / u; }, 0.5 * (1 - 0.01)},
    {"uniform, blocked 0.2", [](double) { return 1.0; }, 0.2,
     [](double u) { return (J(1, u) - 0.2 * J(1, 0.2 * u)) / u; }, 0.5 * (1 - 0.04)},
};

std::vector<double> field_at(const ApertureQuadrature& rule, const std::function<double(double)>& E) {
    std::vector<double> f;
    for (double r : rule.r) f.push_back(E(r));
    return f;
}

}  // namespace

TEST(ApertureQuadrature, MatchesTheBesselClosedFormsUpToTenThousandWavelengths) {
    // A rule built for u_max = pi x 10,000 (a 10,000-wavelength aperture at
    // 90 degrees) must hold at every u up to there, at 1e-12 of A(0): the
    // deepest sample the pattern keeps (1e-5 of the peak, 0.001 dB) needs
    // about 1e-7.
    const double u_max = PI_D * 10000;
    for (const Aperture& a : APERTURES) {
        ApertureQuadrature rule = aperture_quadrature(a.r0, 1, u_max, a.E);
        std::vector<double> f = field_at(rule, a.E);
        EXPECT_NEAR(aperture_integral(rule, f, 0), a.A0, 1e-14) << a.name;
        for (double u : {0.5, 1.61634, 3.8317, 7.0, 30.0, 333.3, 4567.8, 20000.0, u_max})
            EXPECT_NEAR(aperture_integral(rule, f, u), a.A(u), 1e-12 * a.A0) << a.name << " u " << u;
        // The complex form is the same sum.
        std::vector<std::complex<double>> cf(f.begin(), f.end());
        for (auto& c : cf) c *= std::complex<double>(0.6, -0.8);
        std::complex<double> s = aperture_integral(rule, cf, 7.0);
        EXPECT_NEAR(s.real(), 0.6 * a.A(7.0), 1e-12);
        EXPECT_NEAR(s.imag(), -0.8 * a.A(7.0), 1e-12);
    }
    // A narrow illumination (a Gaussian a tenth of the radius wide) is
    // resolved by bisection although J0 alone would ask for one panel:
    // integral of exp(-r^2/s^2) r dr = s^2/2 (the tail beyond 1 is e^-100).
    auto narrow = [](double r) { return std::exp(-r * r / 0.01); };
    ApertureQuadrature rule = aperture_quadrature(0, 1, 0.1, narrow);
    EXPECT_NEAR(aperture_integral(rule, field_at(rule, narrow), 0), 0.005, 1e-16);
    // Its transform is (s^2/2) exp(-u^2 s^2/4) to that tail.
    EXPECT_NEAR(aperture_integral(rule, field_at(rule, narrow), 0.1), 0.005 * std::exp(-0.01 * 0.01 / 4), 1e-16);
}

TEST(PatternAnalysis, TextbookBeamwidthsNullsAndSidelobesOfCircularApertures) {
    // Silver table 6.2, Balanis table 12.2 (large aperture, pattern in u):
    // the half-power full width 2 u3 in degrees times D/lambda is
    // 2 u3 (180/pi) / pi; the taper efficiency 2 A(0)^2 / integral E^2 r dr.
    // Tolerances: 0.02 dB on levels, 0.1 % on angles and efficiencies.
    struct Expected {
        double hpbw_lambda_D_deg, first_null_u, sidelobe_dB, taper_efficiency;
    };
    const Expected expected[] = {
        {58.96, 3.8317, -17.57, 1.0},      // uniform: u3 = 1.61634, null at the first zero of J1
        {72.75, 5.1356, -24.64, 0.75},     // 1 - r^2: null at the first zero of J2
        {84.38, 6.3802, -30.61, 5.0 / 9},  // (1 - r^2)^2: null at the first zero of J3
        {NAN, NAN, -16.87, NAN},           // blocked 0.1 of the radius
        {NAN, NAN, -15.18, NAN},           // blocked 0.2
    };
    for (size_t i = 0; i < std::size(APERTURES); ++i) {
        const Aperture& a = APERTURES[i];
        const Expected& x = expected[i];
        ApertureQuadrature rule = aperture_quadrature(a.r0, 1, 30, a.E);
        std::vector<double> f = field_at(rule, a.E);
        auto G = [&](double u) {
            double A = aperture_integral(rule, f, u);
            return A * A;
        };
        PatternFeatures pf = analyse_pattern(G, 30, 0.25, 3);
        EXPECT_NEAR(dB(pf.sidelobe), x.sidelobe_dB, 0.02) << a.name;
        if (!std::isnan(x.hpbw_lambda_D_deg)) {
            EXPECT_NEAR(2 * pf.half_power * 180 / (PI_D * PI_D) / x.hpbw_lambda_D_deg, 1, 1e-3) << a.name;
            EXPECT_NEAR(pf.first_null / x.first_null_u, 1, 1e-3) << a.name;
            double power = 0;
            for (size_t k = 0; k < rule.r.size(); ++k) power += rule.w[k] * f[k] * f[k];
            EXPECT_NEAR(2 * pf.peak / power / x.taper_efficiency, 1, 1e-3) << a.name;
        }
        // Exact to the search's own precision: the half-power point and the
        // nulls from the closed form, the sidelobe at a zero of A'(u).
        EXPECT_NEAR(std::pow(a.A(pf.half_power) / a.A0, 2), 0.5, 1e-12) << a.name;
        ASSERT_EQ(pf.nulls.size(), 3u) << a.name;
        for (double un : pf.nulls) EXPECT_NEAR(a.A(un) / a.A0, 0, 1e-8) << a.name << " null " << un;
        double h = 1e-5;
        EXPECT_NEAR((a.A(pf.sidelobe_at + h) - a.A(pf.sidelobe_at - h)) / (2 * h * a.A0), 0, 1e-6) << a.name;
        EXPECT_GT(pf.sidelobe_at, pf.first_null);
        EXPECT_LT(pf.sidelobe_at, pf.nulls[1]);

        // From samples 0.02 apart, with parabolic and linear refinement.
        std::vector<double> xs, gs;
        for (int k = 0; k <= 1000; ++k) {
            xs.push_back(0.02 * k);
            gs.push_back(G(xs.back()));
        }
        PatternFeatures ps = analyse_sampled_pattern(xs, gs);
        EXPECT_NEAR(ps.half_power / pf.half_power, 1, 1e-4) << a.name;
        EXPECT_NEAR(ps.first_null / pf.first_null, 1, 1e-3) << a.name;
        EXPECT_NEAR(dB(ps.sidelobe), dB(pf.sidelobe), 0.005) << a.name;
        EXPECT_EQ(ps.nulls.size() >= 3, true) << a.name;
    }
}

TEST(PatternAnalysis, WhatIsMissingStaysMissing) {
    // A Gaussian pattern falls away without a null: no null, no sidelobe.
    PatternFeatures g = analyse_pattern([](double x) { return std::exp(-x * x); }, 20, 0.25, 1);
    EXPECT_NEAR(g.half_power, std::sqrt(std::log(2.0)), 1e-12);
    EXPECT_TRUE(std::isnan(g.first_null));
    EXPECT_TRUE(std::isnan(g.sidelobe));
    // Never down to half: nothing but the peak.
    PatternFeatures flat = analyse_pattern([](double x) { return 2 - x; }, 0.9, 0.1, 1);
    EXPECT_EQ(flat.peak, 2);
    EXPECT_TRUE(std::isnan(flat.half_power));
    // A null, then a pattern still rising at the end: the sidelobe is taken
    // at the end.  cos^2 x has its half-power point at pi/4, its null at pi/2.
    PatternFeatures r = analyse_pattern([](double x) { return std::cos(x) * std::cos(x); }, 2.5, 0.1, 1);
    EXPECT_NEAR(r.half_power, PI_D / 4, 1e-12);
    EXPECT_NEAR(r.first_null, PI_D / 2, 1e-7);
    EXPECT_NEAR(r.sidelobe_at, 2.5, 1e-15);
    EXPECT_NEAR(r.sidelobe, std::cos(2.5) * std::cos(2.5), 1e-15);
    // A minimum at the end is no null.
    PatternFeatures m = analyse_pattern([](double x) { return std::cos(x) * std::cos(x); }, PI_D / 2, 0.1, 1);
    EXPECT_TRUE(std::isnan(m.first_null));
}

namespace {

// The tables of recorded sessions: Cassegrain and Gregorian designs without
// a condition and with minimum blockage.
std::vector<GeometryTable> session_tables(const char* name, const FeedChoice& feed) {
    ReportData r = parse_vantorel_out(read_file(std::filesystem::path(SESSIONS_DIR) / name));
    evaluate_report(r, feed);
    std::vector<GeometryTable> g;
    for (const Table& t : r.tables)
        if (t.kind == Table::Geometry) g.push_back(t.g);
    return g;
}

}  // namespace

TEST(DualReflectorGain, OnAxisGainIsTheReportsApertureEfficiency) {
    // G(0) / (pi DM/lambda)^2 = spillover x taper x blockage: the same feed,
    // mapping and blockage integrated two ways (a Bessel quadrature in the
    // aperture radius, closed forms in the feed angle).
    FeedChoice horn;
    horn.kind = FeedChoice::Horn, horn.BW_deg = 20, horn.level_dB = 10;
    int rows = 0;
    for (const char* session : {"typical-run.out", "nc-gregorian-total-length.out", "mb-case1-cassegrain.out",
                                "mb-case1-gregorian.out", "mb-case3.out"})
        for (const FeedChoice& feed : {FeedChoice{}, horn})
            for (const GeometryTable& g : session_tables(session, feed))
                for (size_t i = 0; i < g.rows.size(); ++i) {
                    if (!g.rows[i].efficiency.ok) continue;
                    Design d = reconstruct_design(g, g.rows[i].cells);
                    ApertureAntenna a{.q = g.rows[i].efficiency.q, .TE = d.TE, .DS_DM = d.DS / d.DM, .DM_wavelengths = 50};
                    AperturePattern p = aperture_pattern(a, 0);
                    EXPECT_NEAR(aperture_efficiency(p) / g.rows[i].efficiency.e.aperture, 1, 1e-9)
                        << session << " row " << i;
                    EXPECT_NEAR(antenna_gain(p, 0) / (PI_D * PI_D * 2500 * g.rows[i].efficiency.e.aperture), 1, 1e-9);
                    ++rows;
                }
    EXPECT_GT(rows, 20);
}

namespace {

// The power of the Gaussian feed within x of its axis, integral of
// cos^4(t/2) exp(-q (1 - cos t)) sin t dt, by Simpson's rule.
double feed_power_within(double q, double x) {
    int n = 20000;
    double h = x / n, s = 0;
    for (int i = 0; i <= n; ++i) {
        double t = i * h;
        double c = (1 + std::cos(t)) / 2;
        double v = c * c * std::exp(-q * (1 - std::cos(t))) * std::sin(t);
        s += v * (i == 0 || i == n ? 1 : i % 2 ? 4 : 2);
    }
    return s * h / 3;
}

}  // namespace

TEST(DualReflectorGain, PowerOverTheSphereIsThePowerTheApertureReceives) {
    // (1/4 pi) integral of G over the sphere = the feed's power that reaches
    // the unshaded aperture, (I_P(TE) - I_P(tb)) / I_P(pi), up to the
    // aperture method's error of order lambda/D: 0.1 dB at 10 wavelengths,
    // 0.02 dB at 50.  A feed angle of 35 degrees, a 12 dB edge taper and a
    // subreflector of 0.12 of the main diameter.
    const double TE = 35 * DEG, taper_dB = 12, b = 0.12;
    double s2 = std::sin(TE / 2) * std::sin(TE / 2);
    double q = (taper_dB / 10 * std::log(10.0) + 4 * std::log(std::cos(TE / 2))) / (2 * s2);
    double tb = 2 * std::atan(b * std::tan(TE / 2));
    double received = (feed_power_within(q, TE) - feed_power_within(q, tb)) / feed_power_within(q, PI_D);
    for (auto [size, tolerance_dB] : {std::pair{10.0, 0.1}, std::pair{50.0, 0.02}}) {
        ApertureAntenna a{.q = q, .TE = TE, .DS_DM = b, .DM_wavelengths = size};
        AperturePattern p = aperture_pattern(a, PI_D * size);
        // (1/2) integral from 0 to pi of G sin(theta) d theta, Simpson with
        // some 40 points per lobe.
        int n = 2 * static_cast<int>(20 * size * 2);
        double h = PI_D / n, s = 0;
        for (int i = 0; i <= n; ++i) {
            double t = i * h;
            s += antenna_gain(p, t) * std::sin(t) * (i == 0 || i == n ? 1 : i % 2 ? 4 : 2);
        }
        double radiated = s * h / 3 / 2;
        EXPECT_NEAR(dB(radiated / received), 0, tolerance_dB) << size << " wavelengths";
    }
}

namespace {

// An independent evaluation of the dual reflector's gain: the integral of
// the gain written in the feed angle t, from tb to TE, by Simpson's rule
// with n intervals, and the feed's power by Simpson too.
struct DirectPattern {
    double q, TE, tb, ka, power;
    int n;
    double operator()(double theta) const {
        double T = std::tan(TE / 2), u = ka * std::sin(theta), h = (TE - tb) / n, s = 0;
        for (int i = 0; i <= n; ++i) {
            double t = tb + i * h;
            double c = (1 + std::cos(t)) / 2;
            double sqrtP = c * std::exp(-q * (1 - std::cos(t)) / 2);
            double rho = std::tan(t / 2) / T;  // over DM/2
            s += sqrtP * std::tan(t / 2) * j0(u * rho) * (i == 0 || i == n ? 1 : i % 2 ? 4 : 2);
        }
        double I = s * h / 3, obliquity = (1 + std::cos(theta)) / 2;
        return ka * ka * 2 / (T * T) * I * I * obliquity * obliquity / power;
    }
};

// theta in (a, b) where f is largest (f unimodal there), by golden sections.
template <class F>
double golden_max(const F& f, double a, double b) {
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 100 && b - a > 1e-12 * b; ++i) {
        double c = b - g * (b - a), d = a + g * (b - a);
        if (f(c) > f(d))
            b = d;
        else
            a = c;
    }
    return (a + b) / 2;
}

}  // namespace

TEST(DualReflectorPattern, ConvergedFromTwoToTenThousandWavelengths) {
    // The typical Cassegrain (TE 20 degrees, DS/DM 0.23) with a 10 dB edge
    // taper, a minimum-blockage-like design with a narrow subreflector and
    // a horn's heavier taper, and a very peaked illumination, from 2 to
    // 10,000 wavelengths: gain, half-power
    // width, sidelobe and every sample above 1e-5 of the peak against the
    // direct evaluation (the pattern's accuracy: 0.001 dB, HPBW 1e-5).
    struct Case {
        double q, TE_deg, DS_DM;
    };
    auto q_edge = [](double TE, double taper_dB) {
        double s = std::sin(TE / 2);
        return (taper_dB / 10 * std::log(10.0) + 4 * std::log(std::cos(TE / 2))) / (2 * s * s);
    };
    const Case cases[] = {{q_edge(20 * DEG, 10), 20, 0.23173},
                          {q_edge(8 * DEG, 18), 8, 0.04},
                          {q_edge(30 * DEG, 30), 30, 0.1}};  // shallow minima, the fifth beyond u = 24
    for (const Case& c : cases)
        for (double size : {2.0, 10.0, 137.0, 1000.0, 10000.0}) {
            ApertureAntenna a{.q = c.q, .TE = c.TE_deg * DEG, .DS_DM = c.DS_DM, .DM_wavelengths = size};
            AntennaPattern p = antenna_pattern(a, true);
            DirectPattern d{c.q, a.TE, 2 * std::atan(c.DS_DM * std::tan(a.TE / 2)), PI_D * size, 0, 1000};
            d.power = feed_power_within(c.q, PI_D);
            double G0 = d(0);
            std::string where = "q " + std::to_string(c.q) + " size " + std::to_string(size);
            EXPECT_NEAR(p.gain_dBi, dB(G0), 0.001) << where;
            // The half-power point by bisection on the direct form.
            double lo = 0, hi = p.hpbw_deg / 2 * DEG * 1.5;
            for (int i = 0; i < 60; ++i) (d((lo + hi) / 2) > G0 / 2 ? lo : hi) = (lo + hi) / 2;
            EXPECT_NEAR(p.hpbw_deg / 2 * DEG / lo, 1, 1e-5) << where;
            // The direct pattern's minima past the half-power point, in
            // steps of 0.05 in u, up to the fifth, 90 degrees or u = 100.
            double theta_end = PI_D * size > 100 ? std::asin(100 / (PI_D * size)) : 90 * DEG;
            double dt = 0.05 / (PI_D * size), fifth = theta_end;
            int minima = 0;
            double g0 = d(0), g1 = d(dt);
            for (double t = 2 * dt; t < theta_end; t += dt) {
                double g2 = d(t);
                if (g1 < G0 / 2 && g1 < g0 && g1 <= g2 && ++minima == 5) {
                    fifth = t - dt;
                    break;
                }
                g0 = g1, g1 = g2;
            }
            // The sidelobe: the largest direct value about the angle found;
            // none when the direct pattern has no null below 90 degrees.
            if (minima == 0) {
                EXPECT_TRUE(std::isnan(p.first_null_deg) && std::isnan(p.sidelobe_dB)) << where;
            } else {
                ASSERT_FALSE(std::isnan(p.sidelobe_deg)) << where;
                double w = 0.5 / (PI_D * size);  // half a unit of u
                double ts = golden_max(d, p.sidelobe_deg * DEG - w, p.sidelobe_deg * DEG + w);
                EXPECT_NEAR(p.sidelobe_dB, dB(d(ts) / G0), 0.001) << where;
                EXPECT_GT(p.sidelobe_deg, p.first_null_deg);
            }
            // The samples: equal steps, at most a twentieth of the beamwidth,
            // out to the fifth null or 90 degrees.
            ASSERT_GE(p.angle_deg.size(), 2u);
            double step = p.angle_deg[1];
            EXPECT_LE(step, p.hpbw_deg / 20);
            EXPECT_GT(step, p.hpbw_deg / 20 / 2.5 * 0.999);
            size_t n = p.angle_deg.size();
            for (size_t i = 0; i < n; ++i) {
                EXPECT_NEAR(p.angle_deg[i], std::min(i * step, 90.0), 1e-9 * step);
                double g = d(p.angle_deg[i] * DEG);
                if (g > 1e-5 * G0) {
                    EXPECT_NEAR(p.gain_samples_dBi[i], dB(g), 0.001) << where << " at " << p.angle_deg[i];
                }
            }
            // The last sample lies within a step beyond the fifth null, or
            // the end.
            EXPECT_GE(p.angle_deg.back() * DEG, fifth - dt) << where;
            EXPECT_LT(p.angle_deg.back() * DEG - step * DEG, fifth + dt) << where;
        }
}

TEST(DualReflectorPattern, NoAntennaGivesNoNumbers) {
    const ApertureAntenna bad[] = {
        {.q = 1, .TE = 0, .DS_DM = 0.1, .DM_wavelengths = 100},
        {.q = 1, .TE = PI_D, .DS_DM = 0.1, .DM_wavelengths = 100},
        {.q = 1, .TE = 0.5, .DS_DM = 1, .DM_wavelengths = 100},
        {.q = NAN, .TE = 0.5, .DS_DM = 0.1, .DM_wavelengths = 100},
        {.q = 1, .TE = 0.5, .DS_DM = 0.1, .DM_wavelengths = 0},
        {.q = 1, .TE = 0.5, .DS_DM = 0.1, .DM_wavelengths = INFINITY},
    };
    for (const ApertureAntenna& a : bad) {
        AntennaPattern p = antenna_pattern(a, true);
        EXPECT_TRUE(std::isnan(p.gain_dBi) && std::isnan(p.hpbw_deg) && std::isnan(p.sidelobe_dB));
        EXPECT_TRUE(p.angle_deg.empty());
    }
    EXPECT_TRUE(std::isnan(large_aperture_sidelobe_dB(bad[0])));
}

TEST(DualReflectorPattern, LargeApertureSidelobeIsTheLimitOfLargeAntennas) {
    // Obliquity 1 and the pattern in u: the limit of the sized pattern as the
    // antenna grows (at 10,000 wavelengths the obliquity and sin(theta) move
    // the sidelobe by far less than 0.001 dB).
    for (double TE_deg : {10.0, 30.0, 60.0})
        for (double taper : {0.0, 10.0, 20.0, 40.0, 60.0}) {
            double TE = TE_deg * DEG, s = std::sin(TE / 2);
            double q = (taper / 10 * std::log(10.0) + 4 * std::log(std::cos(TE / 2))) / (2 * s * s);
            ApertureAntenna a{.q = q, .TE = TE, .DS_DM = 0.1, .DM_wavelengths = 10000};
            EXPECT_NEAR(large_aperture_sidelobe_dB(a), antenna_pattern(a, false).sidelobe_dB, 0.001)
                << TE_deg << " " << taper;
        }
    // Illuminations so peaked that the small blockage makes the sidelobes
    // (first null near u = 19, sidelobe beyond u = 24).
    for (auto [b, taper] : {std::pair{0.02, 150.0}, std::pair{0.05, 250.0}}) {
        double TE = 30 * DEG, s = std::sin(TE / 2);
        double q = (taper / 10 * std::log(10.0) + 4 * std::log(std::cos(TE / 2))) / (2 * s * s);
        ApertureAntenna a{.q = q, .TE = TE, .DS_DM = b, .DM_wavelengths = 10000};
        AntennaPattern p = antenna_pattern(a, false);
        EXPECT_GT(p.sidelobe_deg * DEG * PI_D * 10000, 24) << b;
        EXPECT_NEAR(large_aperture_sidelobe_dB(a), p.sidelobe_dB, 0.001) << b;
    }
}
