/*
 * Reference computations that check the radiation code: pattern features from samples, aperture
 * efficiency, the full E and H of current elements at the main reflector, the Poynting flux
 * through it, the geometrical-optics field that replaces those currents, and the far-field power
 * of feed plus currents over a range of theta. The field routines work on two cuts: the pair
 * kernels take 2n points or directions, the phi = 0 block first and then the phi = 90 block, and
 * their sums become E through the factor -j k eta / 4 pi. The flux and power integrals take pi
 * times the sum of the two cuts, that is, 2 pi times their mean.
 */
#include "radiation/reference/instruments.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "constants.h"
#include "radiation/gaussian_feed.h"
#include "radiation/reference/pair_kernels.h"

namespace {

using cd = std::complex<double>;

double wavenumber(const DualReflector& d) { return 2.0 * PI_DOUBLE / d.wavelength; }

// exp(-j x) for a phase of thousands of radians.
cd expj_minus(double x) { return {std::cos(x), -std::sin(x)}; }

}  // namespace

// Only the shorter of x and G is read; G[0] is taken as the peak at x = 0, and an empty input or a
// peak not above zero returns the defaults.
PatternFeatures analyse_sampled_pattern(std::span<const double> x, std::span<const double> G) {
    PatternFeatures pf;
    size_t n = std::min(x.size(), G.size());
    if (n == 0) return pf;
    pf.peak = G[0];
    if (!(pf.peak > 0)) return pf;
    auto dB = [&](size_t i) { return 10 * std::log10(std::max(G[i], 1e-300) / pf.peak); };
    size_t i = 1;
    while (i < n && G[i] > pf.peak / 2) ++i;
    if (i >= n) return pf;
    double d0 = dB(i - 1), d1 = dB(i), target = 10 * std::log10(0.5);
    // Linear in decibels between samples i - 1 and i: at -2 dB and -4 dB for x = 1 and 2, the
    // target of -3.0103 dB gives x = 1 + 0.505 = 1.505.
    pf.half_power = x[i - 1] + (x[i] - x[i - 1]) * (target - d0) / (d1 - d0);
    // The vertex of the parabola through three samples around an extremum.
    auto vertex = [&](size_t k, double& g) {
        double xa = x[k - 1], xb = x[k], xc = x[k + 1], ga = G[k - 1], gb = G[k], gc = G[k + 1];
        // Zero when the three samples are collinear; the middle sample is then returned as it
        // stands.
        double den = (xb - xa) * (gb - gc) - (xb - xc) * (gb - ga);
        if (den == 0) {
            g = gb;
            return xb;
        }
        double xv = xb - ((xb - xa) * (xb - xa) * (gb - gc) - (xb - xc) * (xb - xc) * (gb - ga)) / (2 * den);
        // Clamping keeps the vertex inside the three samples when the parabola's turning point
        // falls outside them.
        xv = std::clamp(xv, xa, xc);
        // The value at the vertex from the Lagrange parabola.
        g = ga * (xv - xb) * (xv - xc) / ((xa - xb) * (xa - xc)) +
            gb * (xv - xa) * (xv - xc) / ((xb - xa) * (xb - xc)) + gc * (xv - xa) * (xv - xb) / ((xc - xa) * (xc - xb));
        return xv;
    };
    bool after_null = false;
    // The scan starts at the half-power sample, and every minimum after it is recorded, but only
    // the first maximum after the first null counts as the sidelobe; a flat bottom is reported at
    // its last sample.
    for (size_t k = std::max<size_t>(i, 1); k + 1 < n; ++k) {
        if (G[k] <= G[k - 1] && G[k] < G[k + 1]) {
            double g = 0;
            pf.nulls.push_back(vertex(k, g));
            if (!after_null) pf.first_null = pf.nulls.back();
            after_null = true;
        } else if (after_null && std::isnan(pf.sidelobe) && G[k] >= G[k - 1] && G[k] > G[k + 1]) {
            double g = 0;
            pf.sidelobe_at = vertex(k, g);
            // The larger of vertex and sample, so the refined sidelobe never lies below a measured
            // value.
            pf.sidelobe = std::max(g, G[k]) / pf.peak;
        }
    }
    // A pattern still rising at the last sample has its sidelobe taken there, provided that sample
    // lies beyond the first null.
    if (after_null && std::isnan(pf.sidelobe) && n >= 2 && G[n - 1] > G[n - 2] && x[n - 1] > pf.first_null) {
        pf.sidelobe = G[n - 1] / pf.peak;
        pf.sidelobe_at = x[n - 1];
    }
    return pf;
}

double aperture_efficiency(const AperturePattern& p) {
    double A = aperture_amplitude(p, 0);
    // The amplitude at u = 0 squared, doubled and divided by the pattern's total power.
    return 2 * A * A / p.power;
}

void radiate_to_main_eh(const DualReflector& d, const CurrentElements& J, int threads, MainReflectorField& f,
                        MainReflectorH& H) {
    const std::size_t n = f.rho.size();
    const double k = wavenumber(d);
    // The kernels' E sums become the field through -j k eta / 4 pi; H takes only 1 / 4 pi.
    const cd factor(0.0, -k * ETA_DOUBLE / (4.0 * PI_DOUBLE));
    const MainFieldPoints P = main_field_points(d, f);
    const PairSources s = pair_sources(J);
    std::vector<double> out(2 * n * 12);
    // out holds 12 doubles per point: three complex E components at 2c and three complex H
    // components at 6 + 2c, with phi = 0 points at 12 i and phi = 90 points at 12 (n + i).
    near_field_pairs_eh(s, k, P.x.data(), P.y.data(), P.z.data(), 2 * n, out.data(), threads);
    for (int c = 0; c < 3; ++c) {
        H.H0[c].assign(n, cd(0.0, 0.0));
        H.H90[c].assign(n, cd(0.0, 0.0));
    }
    // f.E0 and f.E90 are written by index and must already hold n values per component; only H is
    // resized here.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t c = 0; c < 3; ++c) {
            const double* o0 = &out[12 * i + 2 * c];
            const double* o90 = &out[12 * (n + i) + 2 * c];
            f.E0[c][i] = factor * cd(o0[0], o0[1]);
            f.E90[c][i] = factor * cd(o90[0], o90[1]);
            H.H0[c][i] = cd(o0[6], o0[7]) / (4.0 * PI_DOUBLE);
            H.H90[c][i] = cd(o90[6], o90[7]) / (4.0 * PI_DOUBLE);
        }
}

MainReflectorFlux poynting_flux_on_main(const DualReflector& d, const MainReflectorField& f, const MainReflectorH& H) {
    MainReflectorFlux flux;
    for (std::size_t i = 0; i < f.rho.size() && i < H.H0[0].size(); ++i) {
        const double rho = f.rho[i];
        // For the paraboloid z = rho^2 / 4 FM, len is dS / dA, and (-rho / 2 FM, 0, 1) / len is
        // the unit normal on the phi = 0 cut.
        const double len = std::sqrt(1.0 + rho * rho / (4.0 * d.FM * d.FM));  // dS / dA
        const double m = -rho / (2.0 * d.FM) / len, nz = 1.0 / len;
        auto inward = [&](const std::vector<cd>* E, const std::vector<cd>* H, const double n[3]) {
            const cd Hc[3] = {std::conj(H[0][i]), std::conj(H[1][i]), std::conj(H[2][i])};
            const cd S[3] = {E[1][i] * Hc[2] - E[2][i] * Hc[1], E[2][i] * Hc[0] - E[0][i] * Hc[2],
                             E[0][i] * Hc[1] - E[1][i] * Hc[0]};
            // The normal has a positive z component, so the minus sign counts power travelling
            // against it as positive flux into the reflector.
            return -(S[0].real() * n[0] + S[1].real() * n[1] + S[2].real() * n[2]) / 2.0;
        };
        const double n0[3] = {m, 0.0, nz}, n90[3] = {0.0, m, nz};
        // Samples before f.blocked fall in the blocked centre and the rest in the annulus.
        const double p = PI_DOUBLE * (inward(f.E0, H.H0, n0) + inward(f.E90, H.H90, n90)) * len * rho * f.weight[i];
        (i < f.blocked ? flux.centre : flux.annulus) += p;
    }
    return flux;
}

void geometrical_optics_on_main(const DualReflector& d, MainReflectorField& f) {
    const double k = wavenumber(d);
    const double K = (d.DM / 2.0) / std::tan(d.TE / 2.0);
    const double amp0 = ETA_DOUBLE / (PI_DOUBLE * GaussianFeedPattern{d.q}.total_power());
    for (std::size_t i = 0; i < f.rho.size(); ++i) {
        const double rho = f.rho[i];
        // t is the feed angle at radius rho: at rho = DM / 2, rho / K = tan(TE / 2), so t = TE,
        // the edge angle.
        const double t = 2.0 * std::atan(rho / K);
        const double ch = std::cos(t / 2.0);
        const double a = 2.0 * ch * ch / K * std::sqrt(amp0 * GaussianFeedPattern{d.q}.power(t));
        const double z = rho * rho / (4.0 * d.FM);
        // The wave on the cut phi = 0 and on phi = 90: the Gaussian's one, or
        // a pattern feed's A_E and A_H.
        cd waveE = a * expj_minus(k * (z + d.FM)), waveH = waveE;  // |P - focus| = z + FM
        if (d.pattern) {
            const FeedPlanes A = d.pattern->at(t);
            // A pattern feed is normalised by its own d.pattern_power in place of the Gaussian's
            // total power.
            const double scale = 2.0 * ch * ch / K * std::sqrt(ETA_DOUBLE / (PI_DOUBLE * d.pattern_power));
            waveE = scale * A.E * expj_minus(k * (z + d.FM)), waveH = scale * A.H * expj_minus(k * (z + d.FM));
        }
        const double len = std::sqrt(1.0 + rho * rho / (4.0 * d.FM * d.FM));
        const double nx = -rho / (2.0 * d.FM) / len, nz = 1.0 / len;
        // E = a (2 n_x n - x^): reflected at the paraboloid it is a x^
        f.E0[0][i] = waveE * (2.0 * nx * nx - 1.0);
        f.E0[1][i] = 0.0;
        f.E0[2][i] = waveE * (2.0 * nx * nz);
        f.E90[0][i] = -waveH;
        f.E90[1][i] = 0.0;
        f.E90[2][i] = 0.0;
    }
}

double far_field_power(const DualReflector& d, const CurrentElements& J, double theta0, double theta1, double panel,
                       int threads) {
    const SubreflectorConic c = subreflector_conic(d);
    std::vector<double> th, w;
    // Panels of 8 points each, their number from panel_count, so none is wider than `panel`.
    gauss_legendre_panels(theta0, theta1, panel_count(theta0, theta1, panel), 8, th, w);
    const std::size_t n = th.size();
    std::vector<double> dx(2 * n), dy(2 * n), dz(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const double s = std::sin(th[i]), co = std::cos(th[i]);
        dx[i] = s, dy[i] = 0.0, dz[i] = co;
        // Directions on the phi = 0 cut lie in the xz plane and those on the phi = 90 cut in the
        // yz plane.
        dx[n + i] = 0.0, dy[n + i] = s, dz[n + i] = co;
    }
    const PairSources src = pair_sources(J);
    std::vector<double> out(2 * n * 6);
    const double k = wavenumber(d);
    // out holds 6 doubles per direction, the three complex components of the currents' sum.
    far_field_pairs(src, k, dx.data(), dy.data(), dz.data(), 2 * n, out.data(), threads);
    const cd factor(0.0, -k * ETA_DOUBLE / (4.0 * PI_DOUBLE));
    const double amp0 = ETA_DOUBLE / (PI_DOUBLE * GaussianFeedPattern{d.q}.total_power());
    double power = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double s = std::sin(th[i]), co = std::cos(th[i]);
        cd feedE, feedH;
        if (d.pattern) {
            const FeedPlanes A = d.pattern->at(th[i]);
            const double scale = std::sqrt(ETA_DOUBLE / (PI_DOUBLE * d.pattern_power));
            // The conjugate factor exp(j k zF cos t) refers the feed at c.zF on the axis to the
            // origin that the currents' phases use.
            feedE = scale * A.E * std::conj(expj_minus(k * co * c.zF));
            feedH = scale * A.H * std::conj(expj_minus(k * co * c.zF));
        } else {
            feedE = feedH = std::sqrt(amp0 * GaussianFeedPattern{d.q}.power(th[i])) * std::conj(expj_minus(k * co * c.zF));
        }
        const cd Sx0(out[6 * i], out[6 * i + 1]), Sz0(out[6 * i + 4], out[6 * i + 5]);
        const cd Sx90(out[6 * (n + i)], out[6 * (n + i) + 1]);
        // On phi = 0, theta^ is (cos t, 0, -sin t), giving co Sx - s Sz; on phi = 90, phi^ is (-1,
        // 0, 0), giving -Sx.
        const cd Eth = feedE + factor * (co * Sx0 - s * Sz0);
        const cd Eph = -feedH + factor * (-Sx90);
        power += PI_DOUBLE * (std::norm(Eth) + std::norm(Eph)) / (2.0 * ETA_DOUBLE) * s * w[i];
    }
    return power;
}
