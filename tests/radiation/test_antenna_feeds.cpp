// The antenna model fed by any feed, through its one entry radiate(): a
// Gaussian written as a table (CSV text, a cut file, arrays) gives the
// Gaussian's efficiency, gain and physical-optics gain; a pattern with a
// known phase-centre offset is found and placed; an unbalanced feed (two
// Gaussians of different q in the E- and H-planes) loses polarisation
// efficiency and radiates a cross-polar field as the integrals written
// here say; the diffraction model's geometrical-optics back end reproduces
// the aperture method for that feed too, co- and cross-polar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "feed_integrals.h"
#include "radiation/antenna.h"
#include "radiation/feed.h"
#include "radiation/feed_files.h"
#include "radiation/reference/instruments.h"
#include "reference_antennas.h"

namespace {

using cd = std::complex<double>;
using namespace reference_antennas;
constexpr double PI_D = std::numbers::pi;

// sqrt(P) of the Gaussian feed, P = ((1 + cos t)/2)^2 exp(-q (1 - cos t)).
double gaussian_amplitude(double q, double t) { return (1 + std::cos(t)) / 2 * std::exp(-q * (1 - std::cos(t)) / 2); }

// The reference Cassegrain and Gregorian (reference_antennas.h) as the
// model's antenna, its subreflector `size` wavelengths across.
Antenna antenna_of(const Reference& r, double size, AntennaFeed feed) {
    const DualReflector d = antenna(r, size);
    return {.DM = d.DM,
            .FM = d.FM,
            .DS = d.DS,
            .TE = d.TE,
            .gregorian = d.gregorian,
            .wavelength = d.wavelength,
            .feed = std::move(feed)};
}

// Gain by physical optics from the report's options.
Radiation radiate_all(const Antenna& a) { return radiate(a, {.samples = true, .diffraction = true, .threads = 2}); }

// The Gaussian of q (12 dB at TE = 20 degrees) written three ways at
// 0.25-degree steps, at a level of its own: the same feed.
std::string gaussian_csv(double q) {
    std::string s = "Angle (deg),E-plane (dB),H-plane (dB)\n";
    char line[100];
    for (int i = 0; i <= 720; ++i) {
        // the zero at 180 degrees far below the floor
        double a = std::max(-1000.0, 20 * std::log10(gaussian_amplitude(q, 0.25 * i * DEG)) - 7.5);
        std::snprintf(line, sizeof line, "%.2f,%.12f,%.12f\n", 0.25 * i, a, a);
        s += line;
    }
    return s;
}

// As a simulator writes it: two polar cuts of (E_theta, E_phi), ICOMP 1,
// from -180 degrees; the H-plane's field along -phi^.
std::string gaussian_cut(double q) {
    std::string s;
    char line[160];
    for (int cut = 0; cut < 2; ++cut) {
        s += cut == 0 ? "Gaussian feed, phi = 0\n" : "Gaussian feed, phi = 90\n";
        s += cut == 0 ? "-180.0 0.25 1441 0.0 1 1 2\n" : "-180.0 0.25 1441 90.0 1 1 2\n";
        for (int i = 0; i <= 1440; ++i) {
            double a = 0.4 * gaussian_amplitude(q, std::fabs(-180 + 0.25 * i) * DEG);
            if (cut == 0)
                std::snprintf(line, sizeof line, "%.12e %.12e %.12e %.12e\n", a, 0.0, 0.0, 0.0);
            else
                std::snprintf(line, sizeof line, "%.12e %.12e %.12e %.12e\n", 0.0, 0.0, -a, 0.0);
            s += line;
        }
    }
    return s;
}

TEST(AntennaFeed, GaussianAsATableGivesTheGaussiansAntenna) {
    const double TE = 20 * DEG, q = taper_exponent(TE, 12.0);
    std::vector<double> angle;
    std::vector<cd> A;
    for (int i = 0; i <= 720; ++i) {
        angle.push_back(0.25 * i);
        A.push_back(cd(0, 2) * gaussian_amplitude(q, 0.25 * i * DEG));  // any level and phase
    }
    const FeedFile files[] = {read_feed_file(gaussian_csv(q), "csv"), read_feed_file(gaussian_cut(q), "cut"),
                              feed_from_arrays(angle, A, A, "arrays")};
    for (const Reference& r : {CASSEGRAIN, GREGORIAN}) {
        const Radiation g = radiate_all(antenna_of(r, 10.0, GaussianFeedPattern{q}));
        ASSERT_EQ(g.po.status, DiffractionStatus::computed);
        for (const FeedFile& file : files) {
            ASSERT_TRUE(file.ok) << file.error;
            SCOPED_TRACE(file.cuts);
            const Radiation t = radiate_all(antenna_of(r, 10.0, sampled_feed_value(file.feed, "table")));
            ASSERT_TRUE(t.phase_centre.ok);
            EXPECT_NEAR(t.phase_centre.d, 0.0, 1e-3);  // a real pattern: its reference point
            EXPECT_NEAR(dB(t.efficiency.aperture / g.efficiency.aperture), 0, 0.005);
            EXPECT_NEAR(dB(t.efficiency.spillover / g.efficiency.spillover), 0, 0.005);
            EXPECT_NEAR(t.efficiency.phase, 1, 1e-9);
            EXPECT_NEAR(t.efficiency.polarisation, 1, 1e-15);
            EXPECT_NEAR(t.aperture.gain_dBi, g.aperture.gain_dBi, 0.005);
            EXPECT_NEAR(t.aperture.sidelobe_dB, g.aperture.sidelobe_dB, 0.05);
            ASSERT_EQ(t.po.status, DiffractionStatus::computed);
            EXPECT_NEAR(t.po.gain_dBi, g.po.gain_dBi, 0.005);
            EXPECT_NEAR(t.po.sub_spillover, g.po.sub_spillover, 1e-3 * g.po.sub_spillover);
            EXPECT_NEAR(t.po.main_spillover, g.po.main_spillover, 1e-2 * g.po.main_spillover);
            // A balanced feed radiates no cross-polar field.
            EXPECT_EQ(t.cross_polar_peak_dB, -INFINITY);
        }
        EXPECT_TRUE(std::isnan(g.cross_polar_peak_dB));
        EXPECT_EQ(g.efficiency.phase, 1.0);
        EXPECT_EQ(g.efficiency.polarisation, 1.0);
    }
}

// C = sqrt(P) exp(j k d0 cos t): a phase centre d0 in front of the
// pattern's reference point.
TEST(AntennaFeed, PhaseCentreFoundAndPlacedOrKeptAtTheReference) {
    const double TE = 20 * DEG, q = taper_exponent(TE, 12.0), k = 2 * PI_D;
    for (const double d0 : {0.8, -2.3, 6.1}) {
        SCOPED_TRACE(d0);
        FeedPattern f{[=](double t) {
                          cd a = gaussian_amplitude(q, t) * std::polar(1.0, k * d0 * std::cos(t));
                          return FeedPlanes{a, a};
                      },
                      {}};
        const double W = gaussian_integrals(q, PI_D).power;
        const Radiation g = radiate(antenna_of(CASSEGRAIN, 20.0, GaussianFeedPattern{q}));
        const Radiation placed = radiate(antenna_of(CASSEGRAIN, 20.0, pattern_feed(f, W, "offset")));
        ASSERT_TRUE(placed.phase_centre.ok);
        EXPECT_NEAR(placed.phase_centre.d, d0, 0.01);
        EXPECT_NEAR(placed.efficiency.phase, 1, 1e-6);
        EXPECT_NEAR(placed.aperture.gain_dBi, g.aperture.gain_dBi, 1e-5);
        // At the reference point: the phase efficiency is the integral's,
        // and the aperture method's gain on the axis carries it.
        const Antenna a = antenna_of(CASSEGRAIN, 20.0, pattern_feed(f, W, "offset", true));
        const Radiation kept = radiate(a);
        EXPECT_NEAR(kept.phase_centre.d, d0, 0.01);
        auto C = [&](double t) { return f.at(t).E * std::tan(t / 2); };
        auto absC = [&](double t) { return std::abs(C(t)); };
        const double phase = std::norm(simpson(C, 0.0, TE, 20000)) / std::pow(simpson(absC, 0.0, TE, 20000), 2);
        EXPECT_LT(phase, 0.999);
        EXPECT_NEAR(kept.efficiency.phase, phase, 1e-8);
        const double tb = 2 * std::atan(a.DS / a.DM * std::tan(TE / 2));
        const cd I = simpson(C, tb, TE, 20000);
        const double G0 =
            std::pow(PI_D * a.DM / a.wavelength, 2) * 2 / std::pow(std::tan(TE / 2), 2) * std::norm(I) / W;
        EXPECT_NEAR(dB(std::norm(copolar_field_45(aperture_pattern({.TE = TE,
                                                                    .DS_DM = a.DS / a.DM,
                                                                    .DM_wavelengths = a.DM / a.wavelength,
                                                                    .pattern = std::make_shared<FeedPattern>(f),
                                                                    .pattern_power = W},
                                                                   24),
                                                  0.0))),
                    dB(G0), 1e-6);
        EXPECT_NEAR(kept.aperture.gain_dBi, dB(G0), 1e-6);
    }
}

// Two Gaussians, q_E and q_H, real: C and X real, so that the efficiency
// factors and the 45-degree fields are integrals written here.
struct Unbalanced {
    double qE, qH;
    FeedPattern pattern() const {
        return {[q = *this](double t) {
                    return FeedPlanes{gaussian_amplitude(q.qE, t), gaussian_amplitude(q.qH, t)};
                },
                {}};
    }
    double W() const { return (gaussian_integrals(qE, PI_D).power + gaussian_integrals(qH, PI_D).power) / 2; }
    double C(double t) const { return (gaussian_amplitude(qE, t) + gaussian_amplitude(qH, t)) / 2; }
    double X(double t) const { return (gaussian_amplitude(qE, t) - gaussian_amplitude(qH, t)) / 2; }
};

TEST(AntennaFeed, UnbalancedFeedPolarisationAndCrossPolarField) {
    const double TE = 20 * DEG;
    const Unbalanced u{taper_exponent(TE, 9.0), taper_exponent(TE, 16.0)};
    const Antenna a = antenna_of(GREGORIAN, 20.0, pattern_feed(u.pattern(), u.W(), "unbalanced"));
    const Radiation r = radiate(a, {.samples = true});
    const double CC = simpson([&](double t) { return u.C(t) * u.C(t) * std::sin(t); }, 0.0, TE, 4000);
    const double XX = simpson([&](double t) { return u.X(t) * u.X(t) * std::sin(t); }, 0.0, TE, 4000);
    EXPECT_NEAR(r.efficiency.polarisation, CC / (CC + XX), 1e-10);
    EXPECT_LT(r.efficiency.polarisation, 0.999);
    // The 45-degree fields at the pattern's samples: G(theta) from
    // I0 = integral C tan(t/2) J0(k rho(t) sin theta) dt and the cross-polar
    // from I2 with J2, both under (pi DM/lambda)^2 2 cot^2(TE/2) / W.
    const double T = std::tan(TE / 2), tb = 2 * std::atan(a.DS / a.DM * T), ka = PI_D * a.DM / a.wavelength;
    const double scale = ka * ka * 2 / (T * T) / u.W();
    double cross_peak = 0, G0 = 0;
    ASSERT_GT(r.aperture.angle_deg.size(), 20u);
    for (std::size_t i = 0; i < r.aperture.angle_deg.size(); ++i) {
        const double theta = r.aperture.angle_deg[i] * DEG, v = ka * std::sin(theta);
        const double ob = (1 + std::cos(theta)) / 2;
        auto J = [&](int n, double t) { return std::cyl_bessel_j(n, v * std::tan(t / 2) / T); };
        const double I0 = simpson([&](double t) { return u.C(t) * std::tan(t / 2) * J(0, t); }, tb, TE, 4000);
        const double I2 = simpson([&](double t) { return u.X(t) * std::tan(t / 2) * J(2, t); }, tb, TE, 4000);
        const double G = scale * I0 * I0 * ob * ob, X = scale * I2 * I2 * ob * ob;
        if (i == 0) G0 = G;
        cross_peak = std::max(cross_peak, X);
        if (G > 1e-3 * G0) {
            EXPECT_NEAR(r.aperture.gain_samples_dBi[i], dB(G), 1e-6) << theta;
        }
        if (X > 1e-6 * G0) {
            EXPECT_NEAR(r.aperture.cross_samples_dBi[i], dB(X), 1e-6) << theta;
        }
        EXPECT_NEAR(std::norm(r.aperture.co_field[i]), G, 1e-9 * G0);
    }
    EXPECT_EQ(r.aperture.cross_samples_dBi[0], -INFINITY);  // none on the axis
    // The peak between samples is at least the largest sample.
    EXPECT_GE(r.cross_polar_peak_dB, dB(cross_peak / G0) - 1e-9);
    EXPECT_LT(r.cross_polar_peak_dB, dB(cross_peak / G0) + 0.2);
    EXPECT_NEAR(r.aperture.gain_dBi, dB(ka * ka * r.efficiency.aperture), 1e-9);
}

TEST(AntennaFeed, GeometricalOpticsBackEndReproducesTheApertureMethodForAnUnbalancedFeed) {
    // The GO field of the subreflector with A_E on the cut phi = 0 and A_H
    // on phi = 90 degrees, reflected, transformed with J0 and J2: the
    // aperture method's co-polar gain in the E-, H- and 45-degree planes
    // (fields I0 - I2, I0 + I2, I0) and its 45-degree cross-polar field.
    const double TE = 20 * DEG;
    const Unbalanced u{taper_exponent(TE, 8.0), taper_exponent(TE, 15.0)};
    for (const Reference& r : {CASSEGRAIN, GREGORIAN})
        for (const double size : {10.0, 100.0}) {
            DualReflector d = antenna(r, size);
            d.pattern = std::make_shared<FeedPattern>(u.pattern());
            d.pattern_power = u.W();
            MainReflectorField f = main_reflector_radii(d, DiffractionSampling{});
            geometrical_optics_on_main(d, f);
            const ApertureCuts a = aperture_cuts(d, f);
            const AperturePattern ap = aperture_pattern({.TE = d.TE,
                                                         .DS_DM = d.DS / d.DM,
                                                         .DM_wavelengths = d.DM / d.wavelength,
                                                         .pattern = d.pattern,
                                                         .pattern_power = d.pattern_power},
                                                        12.0);
            for (const double v : {0.0, 2.0, 6.2}) {
                const double theta = std::asin(v / (PI_D * d.DM / d.wavelength));
                const cd co = copolar_field_45(ap, theta), x = crosspolar_field_45(ap, theta);
                SCOPED_TRACE(v);
                EXPECT_NEAR(dB(copolar_gain(a, theta, PI_D / 4)), dB(std::norm(co)), 0.001);
                EXPECT_NEAR(dB(copolar_gain(a, theta, 0.0)), dB(std::norm(co + x)), 0.001);
                EXPECT_NEAR(dB(copolar_gain(a, theta, PI_D / 2)), dB(std::norm(co - x)), 0.001);
                if (v > 0) {
                    EXPECT_NEAR(dB(crosspolar_gain_45(a, theta)), dB(std::norm(x)), 0.001);
                }
            }
        }
}

TEST(AntennaFeed, PhysicalOpticsCurrentsCarryTheUnbalancedFeedsPower) {
    // The feed's power through the subreflector: integral 0..TE of
    // (|A_E|^2 + |A_H|^2)/2 sin t dt / W, to 0.1 % at 10 wavelengths.
    const double TE = 20 * DEG;
    const Unbalanced u{taper_exponent(TE, 6.0), taper_exponent(TE, 18.0)};
    for (const Reference& r : {CASSEGRAIN, GREGORIAN}) {
        DualReflector d = antenna(r, 10.0);
        d.pattern = std::make_shared<FeedPattern>(u.pattern());
        d.pattern_power = u.W();
        const CurrentElements J = physical_optics_currents(d, 0.25);
        const double inside = simpson(
            [&](double t) {
                return (std::pow(gaussian_amplitude(u.qE, t), 2) + std::pow(gaussian_amplitude(u.qH, t), 2)) / 2 *
                       std::sin(t);
            },
            0.0, TE, 4000);
        EXPECT_NEAR(J.flux, inside / u.W(), 1e-3 * J.flux);
    }
}

}  // namespace

namespace {

TEST(AntennaFeed, PhysicalOpticsCarriesEachPlanesPatternToItsCut) {
    // A subreflector 30 wavelengths across sends the E-plane pattern to the
    // main reflector's cut phi = 0 and the H-plane pattern to phi = 90
    // degrees: the power of each aperture cut over the annulus within 5 %
    // of geometrical optics' (the subreflector's diffraction takes some 3 %
    // from the wider-lit plane and moves no power between the planes; the
    // planes here differ by 10 dB at the rim, their powers by a factor 2).
    const double TE = 20 * DEG;
    const Unbalanced u{taper_exponent(TE, 6.0), taper_exponent(TE, 16.0)};
    for (const Reference& r : {CASSEGRAIN, GREGORIAN}) {
        DualReflector d = antenna(r, 30.0);
        d.pattern = std::make_shared<FeedPattern>(u.pattern());
        d.pattern_power = u.W();
        const DiffractionResult po = diffraction_gain(d, DiffractionSampling{}, 2);
        MainReflectorField f = main_reflector_radii(d, DiffractionSampling{});
        geometrical_optics_on_main(d, f);
        const ApertureCuts go = aperture_cuts(d, f);
        auto power = [](const ApertureCuts& a, bool E) {
            double p = 0;
            for (std::size_t i = 0; i < a.rho.size(); ++i) p += std::norm(E ? a.A[i] : a.B[i]) * a.rho[i] * a.weight[i];
            return p;
        };
        EXPECT_NEAR(power(po.aperture, true) / power(go, true), 1, 0.05) << r.gregorian;
        EXPECT_NEAR(power(po.aperture, false) / power(go, false), 1, 0.05) << r.gregorian;
        EXPECT_GT(power(go, true) / power(go, false), 1.2);
    }
}

}  // namespace
