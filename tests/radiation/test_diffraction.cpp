#include "radiation/diffraction.h"
#include "radiation/reference/diffraction_analysis.h"
#include "radiation/reference/instruments.h"
#include "radiation/reference/pair_kernels.h"
#include "radiation/diffraction_kernels.h"
#include "radiation/fast_field.h"
#include "radiation/gaussian_feed.h"

#include <gtest/gtest.h>

#include "reference_antennas.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

// The subreflector's diffraction by physical optics, checked against closed
// forms worked out here: the conic of the reference designs, the field of a
// current element from its vector potential, the aperture-field method's
// integral, and the conservation of the feed's power.

namespace {

using namespace reference_antennas;

using cd = std::complex<double>;
constexpr double PI = std::numbers::pi;
constexpr double ETA = 376.730313668;

// The aperture-field method's gain, written out:
//   G(theta) = (pi DM/lambda)^2 2 cot^2(TE/2) |integral tb..TE sqrt(P) tan(t/2) J0(k rho(t) sin theta) dt|^2
//              ((1 + cos theta)/2)^2 / integral 0..pi P sin t dt,
// rho(t) = (DM/2) tan(t/2) / tan(TE/2), tan(tb/2) = (DS/DM) tan(TE/2); both
// integrals by Simpson's rule on 20,000 intervals.
double aperture_method_gain(const DualReflector& d, double theta) {
    auto P = [&](double t) { return std::pow(std::cos(t / 2.0), 4) * std::exp(-d.q * (1.0 - std::cos(t))); };
    auto simpson = [](auto&& f, double a, double b) {
        const int n = 20000;
        const double h = (b - a) / n;
        double s = f(a) + f(b);
        for (int i = 1; i < n; ++i) s += (i % 2 ? 4.0 : 2.0) * f(a + i * h);
        return s * h / 3.0;
    };
    const double T = std::tan(d.TE / 2.0);
    const double tb = 2.0 * std::atan(d.DS / d.DM * T);
    const double k = 2.0 * PI / d.wavelength;
    const double X = simpson(
        [&](double t) {
            const double rho = d.DM / 2.0 * std::tan(t / 2.0) / T;
            return std::sqrt(P(t)) * std::tan(t / 2.0) * j0(k * rho * std::sin(theta));
        },
        tb, d.TE);
    const double I = simpson([&](double t) { return P(t) * std::sin(t); }, 0.0, PI);
    const double ob = (1.0 + std::cos(theta)) / 2.0;
    return std::pow(PI * d.DM / d.wavelength, 2) * 2.0 / (T * T) * X * X * ob * ob / I;
}

TEST(SubreflectorConic, ReproducesTheReferenceDesigns) {
    // The conic's semi-axis and focal half-distance, the feed 1 above the
    // main vertex and 3 below the subreflector's vertex.
    for (const Reference& r : {CASSEGRAIN, GREGORIAN}) {
        const SubreflectorConic c = subreflector_conic(antenna(r, 10.0));
        EXPECT_NEAR(c.a, r.A, 2e-6);
        EXPECT_NEAR(c.c, r.FS, 2e-6);
        EXPECT_NEAR(c.zF, 1.0, 2e-6);
        EXPECT_NEAR(c.Oz + c.a - c.zF, 3.0, 2e-6);
    }
}


// The field of one current element J at the origin from its vector
// potential A = J exp(-j k R)/(4 pi R), differentiated numerically:
// E = -j k eta (A + grad div A / k^2), H = curl A.
struct DipoleField {
    cd E[3], H[3];
};
DipoleField potential_field(const cd J[3], double k, const double P[3]) {
    auto G = [&](double x, double y, double z) {
        const double R = std::sqrt(x * x + y * y + z * z);
        return std::polar(1.0 / (4.0 * PI * R), -k * R);
    };
    const double h = 1e-4 / k;
    // first and second derivatives of G by central differences
    cd g[3], H2[3][3];
    for (int a = 0; a < 3; ++a) {
        double e[3] = {0, 0, 0};
        e[a] = h;
        g[a] = (G(P[0] + e[0], P[1] + e[1], P[2] + e[2]) - G(P[0] - e[0], P[1] - e[1], P[2] - e[2])) / (2.0 * h);
        for (int b = 0; b < 3; ++b) {
            double f[3] = {0, 0, 0};
            f[b] = h;
            auto at = [&](double sa, double sb) {
                return G(P[0] + sa * e[0] + sb * f[0], P[1] + sa * e[1] + sb * f[1], P[2] + sa * e[2] + sb * f[2]);
            };
            H2[a][b] = (at(1, 1) - at(1, -1) - at(-1, 1) + at(-1, -1)) / (4.0 * h * h);
        }
    }
    const cd G0 = G(P[0], P[1], P[2]);
    DipoleField f;
    for (int a = 0; a < 3; ++a) {
        cd graddiv = 0.0;
        for (int b = 0; b < 3; ++b) graddiv += H2[a][b] * J[b];
        f.E[a] = cd(0.0, -k * ETA) * (J[a] * G0 + graddiv / (k * k));
    }
    // curl (J G) = grad G x J
    f.H[0] = g[1] * J[2] - g[2] * J[1];
    f.H[1] = g[2] * J[0] - g[0] * J[2];
    f.H[2] = g[0] * J[1] - g[1] * J[0];
    return f;
}

TEST(PairKernels, NearFieldOfACurrentElementFromItsPotential) {
    // From a wavelength (where the 1/(kR) terms matter) to 1000 wavelengths;
    // 13 sources, so that the padding of the columns is used.
    const double k = 2.0 * PI;
    PairSources s;
    s.count = 13;
    const std::size_t n = 16;
    s.x.assign(n, 0.0), s.y.assign(n, 0.0), s.z.assign(n, 0.0);
    for (auto& c : s.J) c.assign(n, 0.0);
    std::vector<cd> J[3];
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t src = std::min<std::size_t>(i, 12);
        s.x[i] = 0.3 * std::sin(1.7 * src), s.y[i] = 0.2 * std::cos(0.9 * src), s.z[i] = 0.1 * src;
        if (i >= 13) continue;
        for (int c = 0; c < 3; ++c) {
            const cd j(std::sin(1.0 + i + 2.0 * c), std::cos(3.0 * i - c));
            J[c].push_back(j);
            s.J[2 * c][i] = j.real(), s.J[2 * c + 1][i] = j.imag();
        }
    }
    const std::vector<double> px = {1.1, -0.7, 40.0, 300.0}, py = {0.4, 2.0, -13.0, 700.0}, pz = {-0.9, 0.5, 9.0, 400.0};
    std::vector<double> out(px.size() * 12), out_e(px.size() * 6), out_e3(px.size() * 6);
    near_field_pairs_eh(s, k, px.data(), py.data(), pz.data(), px.size(), out.data(), 2);
    near_field_pairs(s, k, px.data(), py.data(), pz.data(), px.size(), out_e.data(), 1);
    near_field_pairs(s, k, px.data(), py.data(), pz.data(), px.size(), out_e3.data(), 3);
    for (std::size_t p = 0; p < px.size(); ++p) {
        cd E[3] = {0, 0, 0}, H[3] = {0, 0, 0};
        double scale = 0.0;
        for (std::size_t i = 0; i < 13; ++i) {
            const cd Ji[3] = {J[0][i], J[1][i], J[2][i]};
            const double P[3] = {px[p] - s.x[i], py[p] - s.y[i], pz[p] - s.z[i]};
            const DipoleField f = potential_field(Ji, k, P);
            for (int c = 0; c < 3; ++c) E[c] += f.E[c], H[c] += f.H[c];
            scale = std::max(scale, 1.0 / std::sqrt(P[0] * P[0] + P[1] * P[1] + P[2] * P[2]));
        }
        const cd factor(0.0, -k * ETA / (4.0 * PI));
        for (int c = 0; c < 3; ++c) {
            const cd Ek = factor * cd(out[12 * p + 2 * c], out[12 * p + 2 * c + 1]);
            const cd Hk = cd(out[12 * p + 6 + 2 * c], out[12 * p + 7 + 2 * c]) / (4.0 * PI);
            EXPECT_LT(std::abs(Ek - E[c]), 1e-5 * k * ETA * scale) << p << " " << c;
            EXPECT_LT(std::abs(Hk - H[c]), 1e-5 * k * scale) << p << " " << c;
            // the E-only kernel gives the same sums, on any number of workers
            EXPECT_EQ(out_e[6 * p + 2 * c], out[12 * p + 2 * c]);
            EXPECT_EQ(out_e3[6 * p + 2 * c + 1], out[12 * p + 2 * c + 1]);
        }
    }
}

TEST(PairKernels, FarFieldIsTheSumOfPhasedCurrents) {
    const double k = 2.0 * PI * 3.0;
    PairSources s;
    s.count = 21;
    const std::size_t n = 24;
    s.x.resize(n), s.y.resize(n), s.z.resize(n);
    for (auto& c : s.J) c.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        s.x[i] = std::sin(2.3 * i) * 50.0, s.y[i] = std::cos(1.1 * i) * 50.0, s.z[i] = 0.37 * i;
        if (i < s.count)
            for (int c = 0; c < 6; ++c) s.J[c][i] = std::sin(0.7 * i + c);
    }
    const std::vector<double> dx = {0.0, 0.6, -0.48}, dy = {0.0, 0.0, 0.6}, dz = {1.0, 0.8, -0.64};
    std::vector<double> out(dx.size() * 6);
    far_field_pairs(s, k, dx.data(), dy.data(), dz.data(), dx.size(), out.data(), 2);
    for (std::size_t p = 0; p < dx.size(); ++p)
        for (int c = 0; c < 3; ++c) {
            cd sum = 0.0;
            for (std::size_t i = 0; i < s.count; ++i)
                sum += cd(s.J[2 * c][i], s.J[2 * c + 1][i]) *
                       std::polar(1.0, k * (dx[p] * s.x[i] + dy[p] * s.y[i] + dz[p] * s.z[i]));
            EXPECT_NEAR(out[6 * p + 2 * c], sum.real(), 1e-11);
            EXPECT_NEAR(out[6 * p + 2 * c + 1], sum.imag(), 1e-11);
        }
}

TEST(GeometricalOpticsBackEnd, ReproducesTheApertureMethod) {
    // The subreflector's GO field (a spherical wave from the main focus
    // carrying the feed's pattern) through the main reflector's reflection,
    // the aperture's radial rule and the J0/J2 transform: the aperture
    // method's gain to 0.001 dB on the axis and at the first sidelobe, no
    // cross-polar field, equal E- and H-planes.
    for (const Reference& r : {CASSEGRAIN, GREGORIAN})
        for (const double size : {10.0, 100.0}) {
            const DualReflector d = antenna(r, size);
            MainReflectorField f = main_reflector_radii(d, DiffractionSampling{});
            geometrical_optics_on_main(d, f);
            const ApertureCuts a = aperture_cuts(d, f);
            // first sidelobe of a tapered aperture near u = k (DM/2) sin theta = 6.2
            const double side = std::asin(6.2 / (PI * d.DM / d.wavelength));
            // and the aperture method of the report (aperture.h)
            const ApertureAntenna am{.q = d.q, .TE = d.TE, .DS_DM = d.DS / d.DM, .DM_wavelengths = d.DM / d.wavelength};
            const AperturePattern ap = aperture_pattern(am, 10.0);
            EXPECT_NEAR(dB(copolar_gain(a, 0.0, 0.0)), dB(antenna_gain(ap, 0.0)), 0.001) << size;
            for (const double theta : {0.0, side}) {
                const double G = aperture_method_gain(d, theta);
                EXPECT_NEAR(dB(copolar_gain(a, theta, 0.0)), dB(G), 0.001) << size << " " << theta;
                EXPECT_NEAR(dB(copolar_gain(a, theta, PI / 2.0)), dB(G), 0.001) << size << " " << theta;
                EXPECT_LT(crosspolar_gain_45(a, theta), 1e-20 * G);
            }
        }
}

TEST(PhysicalOptics, SubreflectorFluxIsTheFeedPowerInsideItsCone) {
    // The sampled subreflector intercepts the feed's power within TE of its
    // axis: (integral 0..TE of P sin t dt) / I_P, to 0.1 % of the
    // intercepted power at 10 wavelengths.
    for (const Reference& r : {CASSEGRAIN, GREGORIAN}) {
        const DualReflector d = antenna(r, 10.0);
        const CurrentElements J = physical_optics_currents(d, 0.25);
        const int n = 20000;
        double inside = 0.0;
        for (int i = 0; i < n; ++i) {
            const double t = (i + 0.5) * d.TE / n;
            inside += GaussianFeedPattern{d.q}.power(t) * std::sin(t) * d.TE / n;
        }
        EXPECT_NEAR(J.flux, inside / GaussianFeedPattern{d.q}.total_power(), 1e-3 * J.flux);
    }
}

TEST(PhysicalOptics, HalfThePairsBySymmetryGiveTheWholeField) {
    const DualReflector d = antenna(CASSEGRAIN, 10.0);
    const CurrentElements J = physical_optics_currents(d, 0.25);
    MainReflectorField half = main_reflector_radii(d, DiffractionSampling{});
    MainReflectorField whole = half;
    MainReflectorH H;
    radiate_to_main(d, J, 2, half);
    radiate_to_main_eh(d, J, 2, whole, H);
    double peak = 0.0;
    for (const cd& e : whole.E0[0]) peak = std::max(peak, std::abs(e));
    for (std::size_t i = 0; i < half.rho.size(); ++i) {
        EXPECT_LT(std::abs(half.E0[0][i] - whole.E0[0][i]), 1e-12 * peak);
        EXPECT_LT(std::abs(half.E0[2][i] - whole.E0[2][i]), 1e-12 * peak);
        EXPECT_LT(std::abs(half.E90[0][i] - whole.E90[0][i]), 1e-12 * peak);
        // what the symmetry makes zero is zero
        EXPECT_LT(std::abs(whole.E0[1][i]), 1e-12 * peak);
        EXPECT_LT(std::abs(whole.E90[1][i]), 1e-12 * peak);
        EXPECT_LT(std::abs(whole.E90[2][i]), 1e-12 * peak);
    }
}

TEST(PhysicalOptics, ScalingLengthsAndWavelengthTogetherKeepsTheGain) {
    // Every length halved in the same unit at twice the frequency.
    for (const Reference& r : {CASSEGRAIN, GREGORIAN}) {
        DualReflector d = antenna(r, 12.0);
        const double G = diffraction_gain(d, DiffractionSampling{}, 2).gain;
        for (double* length : {&d.DM, &d.FM, &d.DS, &d.wavelength}) *length /= 2.0;
        const DiffractionResult half = diffraction_gain(d, DiffractionSampling{}, 1);
        EXPECT_NEAR(dB(half.gain), dB(G), 1e-4);
    }
}

TEST(PhysicalOptics, ResultDoesNotDependOnTheNumberOfWorkers) {
    const DualReflector d = antenna(GREGORIAN, 10.0);
    const DiffractionResult one = diffraction_gain(d, DiffractionSampling{}, 1);
    const DiffractionResult three = diffraction_gain(d, DiffractionSampling{}, 3);
    EXPECT_EQ(one.gain, three.gain);
    EXPECT_EQ(one.main_spillover, three.main_spillover);
}

TEST(DiffractionPattern, ComputedWithinTheLimitsOnly) {
    // A 10-wavelength Cassegrain: the gain of diffraction_gain, equal E- and
    // H-planes on the axis, no cross-polar field there (an empty value) but
    // some off the axis.
    const DualReflector d = antenna(CASSEGRAIN, 10.0);
    const DiffractionPattern p = diffraction_pattern(d, {0.0, 2.0}, 2);
    ASSERT_EQ(p.status, DiffractionStatus::computed);
    EXPECT_DOUBLE_EQ(p.gain_dBi, dB(diffraction_gain(d, DiffractionSampling{}, 1).gain));
    EXPECT_DOUBLE_EQ(p.E_dBi[0], p.gain_dBi);
    EXPECT_DOUBLE_EQ(p.H_dBi[0], p.gain_dBi);
    EXPECT_TRUE(std::isnan(p.X45_dBi[0]));
    EXPECT_LT(p.X45_dBi[1], p.E_dBi[1] - 20.0);
    EXPECT_GT(p.sub_spillover, 0.0);
    EXPECT_GT(p.main_spillover, 0.0);

    // 400 wavelengths on 4,000 within the bound on the work, on 400,000
    // over it (whether physical optics runs at all is the analysis step's
    // decision, not this one's); no antenna, nothing
    DualReflector big = d;
    big.DS = 4.0, big.DM = 40.0, big.FM = 4.0 * d.FM, big.wavelength = 0.01;
    EXPECT_LT(fast_field_work(big, DiffractionSampling{}), DIFFRACTION_PAIR_CAP);
    big.DM = 4000.0, big.FM = 400.0 * d.FM;
    EXPECT_EQ(diffraction_pattern(big, {0.0}, 2).status, DiffractionStatus::over_pair_cap);
    DualReflector wrong = d;
    wrong.TE = 60.0 * DEG;  // beyond the main reflector's rim seen from the focus (52 degrees)
    EXPECT_EQ(diffraction_pattern(wrong, {0.0}, 2).status, DiffractionStatus::not_an_antenna);
    wrong = d;
    wrong.q = std::nan("");
    EXPECT_EQ(diffraction_pattern(wrong, {0.0}, 2).status, DiffractionStatus::not_an_antenna);
}

TEST(AnalysisCurrents, TheFusedPassInMemoryOnTheSameSubreflector) {
    // The analysis's own sampling, beam and currents read through the
    // in-memory sink: every point on the conic of diffraction.h, and, 20
    // wavelengths across (LS = 5.6 b), the beam's flux through the
    // subreflector and the gain within what its near-field form changes
    // (its far field matches the pattern on the axis only; 0.25 dB of gain
    // here).
    const DualReflector d = antenna(CASSEGRAIN, 20.0);
    const SubreflectorConic c = subreflector_conic(d);
    const CurrentElements Ja = analysis_currents(d, 40.0f, 12.0f, 2);
    const CurrentElements Jp = physical_optics_currents(d, 0.25);
    ASSERT_GT(Ja.size(), 5000u);
    for (std::size_t i = 0; i < Ja.size(); ++i) {
        const double r2 = (Ja.x[i] * Ja.x[i] + Ja.y[i] * Ja.y[i]) / (c.b * c.b);
        ASSERT_NEAR(Ja.z[i], c.Oz + c.a * std::sqrt(1.0 + r2), 1e-5 * d.DS) << i;
        ASSERT_TRUE(std::isfinite(std::abs(Ja.Jx[i])) && std::abs(Ja.Jx[i]) > 0.0) << i;
    }
    EXPECT_NEAR(Ja.flux, Jp.flux, 0.01 * Jp.flux);
    const double Ga = dB(diffraction_gain(d, Ja, DiffractionSampling{}, 2).gain);
    const double Gp = dB(diffraction_gain(d, Jp, DiffractionSampling{}, 2).gain);
    EXPECT_NEAR(Ga, Gp, 0.3);
}

#ifndef DIFFRACTION_LIGHT_ONLY

TEST(PhysicalOpticsHeavy, EnergyBalance) {
    // Each term on its own: the Poynting flux of the currents' field into
    // the main reflector's annulus and into its blocked centre, plus the
    // main spillover (the far-field power of feed and currents outside the
    // main reflector's cone, less the feed's power that misses the
    // subreflector) equals the feed's flux through the subreflector, within
    // 1 %.  (PO conserves power only to O((lambda/DS)^2): feed and currents
    // together radiate 1.042 times the feed's power at 10 wavelengths and
    // 1.010 at 20 on the typical Cassegrain, hence 30 and 50 here.)
    for (const Reference& r : {CASSEGRAIN, GREGORIAN})
        for (const double size : {30.0, 50.0}) {
            const DualReflector d = antenna(r, size);
            const CurrentElements J = physical_optics_currents(d, 0.25);
            MainReflectorField f = main_reflector_radii(d, DiffractionSampling{});
            MainReflectorH H;
            radiate_to_main_eh(d, J, 2, f, H);
            const MainReflectorFlux main = poynting_flux_on_main(d, f, H);
            const SubreflectorConic c = subreflector_conic(d);
            const double outside = far_field_power(d, J, 0.0, PI - c.thetaM, 0.5 * d.wavelength / d.DS, 2);
            const double main_spillover = outside - (1.0 - J.flux);
            EXPECT_GT(main_spillover, 0.0);
            EXPECT_NEAR(main.annulus + main.centre + main_spillover, J.flux, 0.01 * J.flux) << size;
        }
}

TEST(PhysicalOpticsHeavy, DiffractionLossFallsAsTheSquareRootOfTheSize) {
    // The loss (aperture method minus PO subreflector) is positive, falls
    // with the subreflector's size, and about as 1/sqrt(DS/lambda): the
    // loss times sqrt(DS/lambda) stays within 20 % of its value at 10
    // wavelengths.  The first sidelobe agrees with the aperture method's
    // within 1 dB at 100 wavelengths.
    double previous = 1e9, first = 0.0;
    for (const double size : {10.0, 20.0, 40.0, 100.0}) {
        const DualReflector d = antenna(CASSEGRAIN, size);
        const DiffractionResult r = diffraction_gain(d, DiffractionSampling{}, 2);
        const double loss = dB(aperture_method_gain(d, 0.0)) - dB(r.gain);
        EXPECT_GT(loss, 0.0) << size;
        EXPECT_LT(loss, previous) << size;
        previous = loss;
        if (size == 10.0) first = loss * std::sqrt(size);
        EXPECT_NEAR(loss * std::sqrt(size) / first, 1.0, 0.2) << size;
        if (size == 100.0) {
            // the first sidelobe of both: the largest gain beyond the first null
            MainReflectorField f = main_reflector_radii(d, DiffractionSampling{});
            geometrical_optics_on_main(d, f);
            const ApertureCuts go = aperture_cuts(d, f);
            auto sidelobe_dB = [&](const ApertureCuts& a) {
                const double step = d.wavelength / d.DM / 50.0;
                double prev = copolar_gain(a, 0.0, 0.0), g0 = prev, best = 0.0;
                bool past_null = false;
                for (double th = step; th < 10.0 * d.wavelength / d.DM; th += step) {
                    const double g = copolar_gain(a, th, 0.0);
                    if (!past_null && g > prev) past_null = true;
                    if (past_null) best = std::max(best, g);
                    prev = g;
                }
                return dB(best / g0);
            };
            EXPECT_NEAR(sidelobe_dB(r.aperture), sidelobe_dB(go), 1.0);
        }
    }
}

TEST(PhysicalOpticsHeavy, SamplingIsConverged) {
    // The default sampling against a finer subreflector grid (lambda/6)
    // and finer radial panels (one wavelength) on both reflector types.
    for (const Reference& r : {CASSEGRAIN, GREGORIAN}) {
        const DualReflector d = antenna(r, 30.0);
        const double G = dB(diffraction_gain(d, DiffractionSampling{}, 2).gain);
        EXPECT_NEAR(dB(diffraction_gain(d, {.sub_spacing = 1.0 / 6.0}, 2).gain), G, 0.002);
        EXPECT_NEAR(dB(diffraction_gain(d, {.main_panel = 1.0}, 2).gain), G, 1e-4);
    }
}

#endif

}  // namespace
