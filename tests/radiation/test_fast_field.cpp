#include "radiation/diffraction.h"
#include "radiation/diffraction_kernels.h"
#include "radiation/fast_field.h"

#include <gtest/gtest.h>

#include "reference_antennas.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

// The subreflector currents' field on the main reflector by patches and
// interpolation, against the sum over every pair of current element and
// field point (radiate_to_main), which is the truth here: the field itself,
// the gain and the pattern down to the fifth sidelobe, the error falling as
// the sampling of the patches' fields tightens, and the independence from
// the number of workers.

namespace {

using namespace reference_antennas;

using cd = std::complex<double>;
constexpr double PI = std::numbers::pi;

MainReflectorField pair_sum(const DualReflector& d, const CurrentElements& J) {
    MainReflectorField f = main_reflector_radii(d, DiffractionSampling{});
    radiate_to_main(d, J, 2, f);
    return f;
}

MainReflectorField fast(const DualReflector& d, const CurrentElements& J, const FastFieldAccuracy& a = {},
                        int threads = 2) {
    MainReflectorField f = main_reflector_radii(d, DiffractionSampling{});
    radiate_to_main_fast(d, J, threads, f, a);
    return f;
}

// The largest difference of the three components on both cuts, over the
// largest field.
double field_error(const MainReflectorField& f, const MainReflectorField& truth) {
    double peak = 0.0, err = 0.0;
    for (std::size_t i = 0; i < truth.rho.size(); ++i)
        for (int c = 0; c < 3; ++c) {
            peak = std::max({peak, std::abs(truth.E0[c][i]), std::abs(truth.E90[c][i])});
            err = std::max({err, std::abs(f.E0[c][i] - truth.E0[c][i]), std::abs(f.E90[c][i] - truth.E90[c][i])});
        }
    return err / peak;
}

TEST(FastField, AgreesWithThePairSumOnBothCuts) {
    // Every component at every radius of both cuts, blocked centre and
    // annulus, to 1e-4 of the largest field, on both reflector types.
    for (const Reference& r : {CASSEGRAIN, GREGORIAN})
        for (const double size : {10.0, 20.0}) {
            const DualReflector d = antenna(r, size);
            const CurrentElements J = physical_optics_currents(d, 0.25);
            const MainReflectorField truth = pair_sum(d, J), f = fast(d, J);
            const double e = field_error(f, truth);
            EXPECT_LT(e, 1e-4) << size;
            EXPECT_GT(e, 0.0) << size;  // interpolated, not the pair sum again
        }
    // A deep main reflector (f/D 0.2: its rim 103 degrees off the axis seen
    // from the focus, more from the subreflector) with a wide subreflector.
    DualReflector deep = antenna(CASSEGRAIN, 20.0);
    deep.FM = 2.0, deep.DS = 3.0, deep.wavelength = deep.DS / 20.0;
    ASSERT_TRUE(diffraction_antenna_valid(deep));
    const CurrentElements J = physical_optics_currents(deep, 0.25);
    const double e = field_error(fast(deep, J), pair_sum(deep, J));
    EXPECT_LT(e, 1e-4);
    EXPECT_GT(e, 0.0);
}

TEST(FastField, ErrorFallsAsTheAccuracyTightens) {
    // Finer grids (oversampling) and longer interpolations (order) each
    // lower the error, by a factor of at least 3 a step here, to below 1e-5.
    const DualReflector d = antenna(CASSEGRAIN, 20.0);
    const CurrentElements J = physical_optics_currents(d, 0.25);
    const MainReflectorField truth = pair_sum(d, J);
    double previous = 1.0;
    for (const double s : {1.5, 2.0, 3.0}) {
        const double e = field_error(fast(d, J, {.oversampling = s}), truth);
        EXPECT_LT(3.0 * e, previous) << s;
        previous = e;
    }
    EXPECT_LT(previous, 1e-5);
    previous = 1.0;
    for (const int order : {4, 8, 12}) {
        const double e = field_error(fast(d, J, {.oversampling = 2.0, .order = order}), truth);
        EXPECT_LT(3.0 * e, previous) << order;
        previous = e;
    }
    EXPECT_LT(previous, 1e-4);
}

TEST(FastField, ResultDoesNotDependOnTheNumberOfWorkers) {
    const DualReflector d = antenna(GREGORIAN, 15.0);
    const CurrentElements J = physical_optics_currents(d, 0.25);
    const MainReflectorField one = fast(d, J, {}, 1);
    for (const int threads : {2, 3, 7}) {
        const MainReflectorField many = fast(d, J, {}, threads);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(one.E0[c], many.E0[c]) << threads;
            EXPECT_EQ(one.E90[c], many.E90[c]) << threads;
        }
    }
}

TEST(FastField, GridPointsLieOnTheCutAlongTheirRays) {
    // The rays from a centre inside the paraboloid z = u^2 / (4 FM) at
    // angles on both sides of the axis, some beyond a right angle (pointing
    // up, the open end): each point on the meridian, on its ray, its
    // distance and R exp(j k R) with it.  A centre outside misses.
    const double FM = 2.0, uc = 0.3, vc = 0.2, zc = 1.5, k = 40.0;
    const double beta0 = -2.6, h = 0.37;
    const std::size_t n = 15;  // to +2.58: a partial last vector
    std::vector<double> u(n), z(n), R(n), phase(2 * n);
    ASSERT_TRUE(cut_points(FM, uc, vc, zc, beta0, h, n, k, u.data(), z.data(), R.data(), phase.data()));
    for (std::size_t i = 0; i < n; ++i) {
        const double beta = beta0 + static_cast<double>(i) * h;
        EXPECT_NEAR(z[i], u[i] * u[i] / (4.0 * FM), 1e-12 * (1.0 + z[i])) << i;
        EXPECT_NEAR(std::atan2(u[i] - uc, zc - z[i]), beta, 1e-12) << i;
        const double dist = std::sqrt((u[i] - uc) * (u[i] - uc) + vc * vc + (z[i] - zc) * (z[i] - zc));
        EXPECT_NEAR(R[i], dist, 1e-12 * dist) << i;
        const cd want = dist * std::exp(cd(0.0, k * dist));
        EXPECT_NEAR(phase[2 * i], want.real(), 1e-11 * dist) << i;
        EXPECT_NEAR(phase[2 * i + 1], want.imag(), 1e-11 * dist) << i;
    }
    EXPECT_FALSE(cut_points(FM, 3.0, 0.0, 0.5, beta0, h, n, k, u.data(), z.data(), R.data(), nullptr));
}

TEST(FastField, InterpolationReproducesPolynomialsOfLowerDegree) {
    // Samples of a polynomial of degree order - 1 in beta (each of the six
    // numbers its own) are interpolated exactly wherever the point falls,
    // the window held inside the grid at its ends too; with Rp = R the
    // moving factor is 1, with Rp = R + d it is exp(j k d) R / Rp.
    for (const int order : {4, 10}) {
        SampledPatch p;
        p.n = 23, p.beta0 = -2.9, p.h = 0.26, p.uc = 0.4, p.vc = -0.1, p.zc = 1.0;
        auto value = [&](int c, double beta) {
            double v = 0.0;
            for (int m = order - 1; m >= 0; --m) v = v * beta + std::sin(1.0 + c + 0.7 * m);
            return v;
        };
        std::vector<double> F(6 * p.n);
        for (std::size_t i = 0; i < p.n; ++i)
            for (int c = 0; c < 6; ++c) F[6 * i + c] = value(c, p.beta0 + static_cast<double>(i) * p.h);
        p.F = F.data();
        std::vector<double> lagrange(static_cast<std::size_t>(order));
        for (int j = 0; j < order; ++j) {
            double q = 1.0;
            for (int m = 0; m < order; ++m)
                if (m != j) q *= j - m;
            lagrange[static_cast<std::size_t>(j)] = 1.0 / q;
        }
        // points at angles from the grid's first sample to its last, both
        // sides of the axis and beyond a right angle
        const std::size_t points = 37;
        std::vector<double> u(points), z(points), Rp(points), out(6 * points);
        std::vector<double> beta(points);
        for (std::size_t i = 0; i < points; ++i) {
            beta[i] = p.beta0 + (p.n - 1) * p.h * static_cast<double>(i) / (points - 1);
            const double t = 0.8 + 0.1 * static_cast<double>(i % 5);
            u[i] = p.uc + t * std::sin(beta[i]), z[i] = p.zc - t * std::cos(beta[i]);
            Rp[i] = std::sqrt(t * t + p.vc * p.vc);
        }
        const double k = 25.0;
        interpolate_patch(p, order, lagrange.data(), k, u.data(), z.data(), Rp.data(), points, out.data());
        for (std::size_t i = 0; i < points; ++i)
            for (int c = 0; c < 6; ++c)
                EXPECT_NEAR(out[6 * i + c], value(c, beta[i]), 1e-9 * (1.0 + std::abs(value(c, beta[i]))))
                    << order << " " << i << " " << c;
        const double shift = 0.013;
        for (double& r : Rp) r += shift;
        interpolate_patch(p, order, lagrange.data(), k, u.data(), z.data(), Rp.data(), points, out.data());
        for (std::size_t i = 0; i < points; ++i) {
            const cd factor = Rp[i] / (Rp[i] - shift) * std::exp(cd(0.0, k * shift));
            for (int c = 0; c < 3; ++c) {
                const cd want = factor * cd(value(2 * c, beta[i]), value(2 * c + 1, beta[i]));
                EXPECT_NEAR(out[6 * i + 2 * c], want.real(), 1e-9 * (1.0 + std::abs(want))) << order << " " << i;
                EXPECT_NEAR(out[6 * i + 2 * c + 1], want.imag(), 1e-9 * (1.0 + std::abs(want))) << order << " " << i;
            }
        }
    }
}

TEST(FastField, CurrentsBehindTheMainReflectorFallBackToThePairSum) {
    // Elements outside the paraboloid see its cut folded (the angle from
    // them is no parameter of it): the field is then the pair sum's, bit for
    // bit.  The program's subreflectors always lie inside.
    const DualReflector d = antenna(CASSEGRAIN, 10.0);
    CurrentElements J;
    for (int i = 0; i < 40; ++i) {
        const double x = -1.0 + 0.05 * i, y = 0.3 - 0.01 * i;
        J.x.push_back(x), J.y.push_back(y), J.z.push_back((x * x + y * y) / (4.0 * d.FM) - 0.2);
        J.Jx.push_back(cd(1.0, 0.1 * i)), J.Jy.push_back(cd(0.0, 0.5)), J.Jz.push_back(cd(-0.2, 0.0));
    }
    const MainReflectorField truth = pair_sum(d, J), f = fast(d, J);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(f.E0[c], truth.E0[c]);
        EXPECT_EQ(f.E90[c], truth.E90[c]);
    }
}

TEST(FastField, WorkIsCountedFromTheSamplingItself) {
    // The counts behind the pair count and the work bound are the
    // sampling's: as many current elements and main reflector radii as the
    // currents and the radii have, rings that cover the subreflector's
    // radius (their weights add up to DS/2) with a multiple of 4 points
    // about s apart, for the default and for coarser and finer samplings.
    DiffractionSampling coarse;
    coarse.sub_spacing = 0.4, coarse.main_panel = 3.0, coarse.main_order = 6;
    DiffractionSampling fine;
    fine.sub_spacing = 0.15, fine.main_panel = 1.0, fine.main_order = 10;
    for (const Reference* r : {&CASSEGRAIN, &GREGORIAN})
        for (double size : {6.0, 23.5, 60.0})
            for (const DiffractionSampling& s : {DiffractionSampling{}, coarse, fine}) {
                const DualReflector d = antenna(*r, size);
                const SamplingCounts n = sampling_counts(d, s);
                const CurrentElements J = physical_optics_currents(d, s.sub_spacing);
                const MainReflectorField f = main_reflector_radii(d, s);
                EXPECT_EQ(n.sub_points, static_cast<double>(J.size()));
                EXPECT_EQ(n.main_radii(), static_cast<double>(f.rho.size()));
                EXPECT_EQ(static_cast<std::size_t>(n.blocked_panels * s.main_order), f.blocked);
                EXPECT_EQ(diffraction_pairs(d, s), static_cast<double>(J.size()) * 2.0 * f.rho.size());
                double radius = 0;
                for (double w : n.ring_weight) radius += w;
                EXPECT_NEAR(radius, d.DS / 2.0, 1e-12 * d.DS);
                const double sp = s.sub_spacing * d.wavelength;
                for (std::size_t i = 0; i < n.ring_rho.size(); ++i) {
                    EXPECT_EQ(n.ring_points[i] % 4, 0);
                    const double gap = 2.0 * PI * n.ring_rho[i] / n.ring_points[i];
                    EXPECT_LE(gap, sp * (1 + 1e-12));
                    if (n.ring_points[i] > 4) {
                        EXPECT_GT(gap, 0.5 * sp);
                    }
                }
                // Nothing wider than the panels asked for.
                EXPECT_LE((d.DM - d.DS) / 2.0 / n.lit_panels, s.main_panel * d.wavelength * (1 + 1e-9));
                EXPECT_LE(d.DS / 2.0 / n.blocked_panels, s.main_panel * d.wavelength * (1 + 1e-9));
                EXPECT_LE(d.DS / 2.0 / n.ring_panels, 8.0 * sp * (1 + 1e-9));
            }
}

TEST(FastField, WorkGrowsAboutAsTheSubreflectorsArea) {
    // The estimate of the work, against the pair count: four times the
    // area costs about four times the work (the pairs grow eight times
    // with the main reflector scaled too), and the 400-wavelength
    // subreflector on a 4,000-wavelength main reflector stays within the
    // program's bound.
    DualReflector d = antenna(CASSEGRAIN, 100.0);
    d.DM = 10.0 * d.DS;
    const double w100 = fast_field_work(d, DiffractionSampling{});
    const double p100 = diffraction_pairs(d, DiffractionSampling{});
    d.wavelength /= 2.0;
    const double w200 = fast_field_work(d, DiffractionSampling{});
    const double p200 = diffraction_pairs(d, DiffractionSampling{});
    EXPECT_NEAR(w200 / w100, 4.0, 0.4);
    EXPECT_NEAR(p200 / p100, 8.0, 0.8);
    d.wavelength /= 2.0;
    EXPECT_LT(fast_field_work(d, DiffractionSampling{}), DIFFRACTION_PAIR_CAP);
    EXPECT_GT(diffraction_pairs(d, DiffractionSampling{}), DIFFRACTION_PAIR_CAP);
    // A main reflector open beyond 160 degrees (f/D 0.04) is counted as the
    // pair sum, which may have to run there.
    d.FM = 0.04 * d.DM;
    EXPECT_EQ(fast_field_work(d, DiffractionSampling{}), diffraction_pairs(d, DiffractionSampling{}));
}

#ifndef DIFFRACTION_LIGHT_ONLY

// Co-polar gain (dB) in the plane psi at the angles off the axis.
std::vector<double> pattern_dB(const ApertureCuts& a, const std::vector<double>& theta, double psi) {
    std::vector<double> g;
    for (const double t : theta) g.push_back(dB(copolar_gain(a, t, psi)));
    return g;
}

// The level of the fifth sidelobe (the fifth local maximum off the axis).
double fifth_sidelobe_dB(const std::vector<double>& g) {
    int maxima = 0;
    for (std::size_t i = 1; i + 1 < g.size(); ++i)
        if (g[i] > g[i - 1] && g[i] >= g[i + 1] && ++maxima == 5) return g[i];
    return NAN;
}

TEST(FastFieldHeavy, GainAndPatternAgreeWithThePairSum) {
    // The gain within 0.002 dB, the main spillover and the blocked power
    // within 0.3 % of their value (a third of what the sampling is held to),
    // and the co-polar E- and H-plane patterns within 0.05 dB
    // wherever they are above the fifth sidelobe's peak, out to it (at some
    // 6.5 lambda / DM), on both reflector types at 20, 50 and 100
    // wavelengths.
    for (const Reference& r : {CASSEGRAIN, GREGORIAN})
        for (const double size : {20.0, 50.0, 100.0}) {
            const DualReflector d = antenna(r, size);
            const CurrentElements J = physical_optics_currents(d, 0.25);
            const ApertureCuts truth = aperture_cuts(d, pair_sum(d, J));
            const DiffractionResult program = diffraction_gain(d, J, DiffractionSampling{}, 2);
            EXPECT_NEAR(dB(program.gain), dB(copolar_gain(truth, 0.0, 0.0)), 0.002) << size;
            const double main_spillover = J.flux - truth.annulus_power - truth.centre_power;
            EXPECT_NEAR(program.main_spillover, main_spillover, 3e-3 * main_spillover) << size;
            EXPECT_NEAR(program.blocked, truth.centre_power, 3e-3 * truth.centre_power) << size;
            std::vector<double> theta;
            for (double t = 0.0; t < 16.0 * d.wavelength / d.DM; t += d.wavelength / d.DM / 40.0) theta.push_back(t);
            for (const double psi : {0.0, PI / 2.0}) {
                const std::vector<double> want = pattern_dB(truth, theta, psi);
                const std::vector<double> got = pattern_dB(program.aperture, theta, psi);
                const double floor = fifth_sidelobe_dB(want);
                ASSERT_TRUE(std::isfinite(floor)) << size << " " << psi;
                EXPECT_LT(floor, want[0] - 30.0) << size;
                int checked = 0;
                for (std::size_t i = 0; i < theta.size(); ++i) {
                    if (want[i] < floor) continue;
                    ++checked;
                    EXPECT_NEAR(got[i], want[i], 0.05) << size << " " << psi << " " << theta[i];
                }
                EXPECT_GT(checked, 30);
            }
        }
}

#endif

}  // namespace
