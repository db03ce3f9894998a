#include "radiation/diffraction.h"

#include "radiation/diffraction_kernels.h"
#include "radiation/fast_field.h"
#include "analysis/workers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "constants.h"
#include "radiation/gaussian_feed.h"
#include "radiation/quadrature.h"

namespace {

using cd = std::complex<double>;

// exp(-j x) for a phase of thousands of radians.
cd expj_minus(double x) { return {std::cos(x), -std::sin(x)}; }

// The subreflector's height z and unit normal (toward the feed) at (x, y).
struct SurfacePoint {
    double z, n[3];
};
SurfacePoint sub_surface(const SubreflectorConic& c, double x, double y) {
    const double r2 = (x * x + y * y) / (c.b * c.b);
    SurfacePoint p;
    const double zl = c.a * std::sqrt(c.gregorian ? 1.0 - r2 : 1.0 + r2);
    p.z = c.Oz + zl;
    const double sgn = c.gregorian ? -1.0 : 1.0;
    double n[3] = {sgn * x / (c.b * c.b), sgn * y / (c.b * c.b), -zl / (c.a * c.a)};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int i = 0; i < 3; ++i) p.n[i] = n[i] / len;
    return p;
}

double wavenumber(const DualReflector& d) { return 2.0 * PI_DOUBLE / d.wavelength; }

}  // namespace

PairSources pair_sources(const CurrentElements& J) {
    PairSources s;
    s.count = J.size();
    const std::size_t n = (s.count + PairSources::PAD - 1) / PairSources::PAD * PairSources::PAD;
    const std::size_t last = s.count ? s.count - 1 : 0;
    auto column = [&](std::vector<double>& c, auto&& value, bool current) {
        c.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (i < s.count)
                c[i] = value(i);
            else
                c[i] = current || s.count == 0 ? 0.0 : value(last);
        }
    };
    column(
        s.x, [&](std::size_t i) { return J.x[i]; }, false);
    column(
        s.y, [&](std::size_t i) { return J.y[i]; }, false);
    column(
        s.z, [&](std::size_t i) { return J.z[i]; }, false);
    const std::vector<cd>* comp[3] = {&J.Jx, &J.Jy, &J.Jz};
    for (int c = 0; c < 3; ++c) {
        column(
            s.J[2 * c], [&](std::size_t i) { return (*comp[c])[i].real(); }, true);
        column(
            s.J[2 * c + 1], [&](std::size_t i) { return (*comp[c])[i].imag(); }, true);
    }
    return s;
}

SubreflectorConic subreflector_conic(const DualReflector& d) {
    SubreflectorConic c;
    c.gregorian = d.gregorian;
    c.thetaM = 2.0 * std::atan(d.DM / (4.0 * d.FM));
    const double h = d.DS / 2.0;
    const double zS = d.gregorian ? d.FM + h / std::tan(c.thetaM) : d.FM - h / std::tan(c.thetaM);
    c.zF = zS - h / std::tan(d.TE);
    c.c = (d.FM - c.zF) / 2.0;
    c.Oz = d.FM - c.c;
    if (d.gregorian) {
        c.a = (h / std::sin(d.TE) + h / std::sin(c.thetaM)) / 2.0;
        c.b = std::sqrt(c.a * c.a - c.c * c.c);
    } else {
        c.a = (h / std::sin(d.TE) - h / std::sin(c.thetaM)) / 2.0;
        c.b = std::sqrt(c.c * c.c - c.a * c.a);
    }
    return c;
}

SamplingCounts sampling_counts(const DualReflector& d, const DiffractionSampling& s) {
    SamplingCounts n;
    // The subreflector's rings: 8-point Gauss-Legendre panels of 8 s over
    // its projected radius [0, DS/2] (a midpoint rule at s = lambda / 4
    // leaves 3-8 % in the main spillover of a 10- to 50-wavelength
    // subreflector, the panels 0.5 % at the same cost), each ring with 4 m
    // points about s apart.
    const double h = d.DS / 2.0, sp = s.sub_spacing * d.wavelength;
    n.ring_panels = panel_count(0.0, h, 8.0 * sp);
    gauss_legendre_panels(0.0, h, n.ring_panels, 8, n.ring_rho, n.ring_weight);
    n.ring_points.resize(n.ring_rho.size());
    for (std::size_t i = 0; i < n.ring_rho.size(); ++i) {
        n.ring_points[i] = 4 * std::max(1, static_cast<int>(std::ceil(2.0 * PI_DOUBLE * n.ring_rho[i] / (4.0 * sp))));
        n.sub_points += n.ring_points[i];
    }
    // The main reflector's radial panels, shadowed and lit.
    const double ph = s.main_panel * d.wavelength;
    n.blocked_panels = panel_count(0.0, h, ph);
    n.lit_panels = panel_count(h, d.DM / 2.0, ph);
    n.main_order = s.main_order;
    return n;
}

namespace {

// The azimuth's (cos, sin) turned by q quarter turns: (c, s) -> (-s, c)
// each, exactly (a ring of 4 m azimuths is a quarter turn's m, turned).
void quarter_turns(double& co, double& si, int q) {
    for (int t = 0; t < q; ++t) {
        const double turned = co;
        co = -si, si = turned;
    }
}

// One ring of the currents of a pattern feed (the model's general feed):
// with (c, s) the azimuth's cosine and sine and cos t, sin t the ray's,
//     H eta r exp(j k r) = A_H s theta^ + A_E c phi^
//       = (c s (A_H cos t - A_E), A_H s^2 cos t + A_E c^2, -A_H s sin t).
void pattern_ring(CurrentElements& J, const DualReflector& d, double k, double rho, double z, double nr, double nz,
                  double dA, double r, double cos_t, double rn, const std::vector<double>& cq,
                  const std::vector<double>& sq, int m) {
    const double scale = std::sqrt(ETA_DOUBLE / (PI_DOUBLE * d.pattern_power));
    const FeedPlanes A = d.pattern->at(std::acos(std::clamp(cos_t, -1.0, 1.0)));
    const cd AE = scale * A.E, AH = scale * A.H;
    const double sin_t = rho / r;
    const cd wave = 2.0 * dA / (r * ETA_DOUBLE) * expj_minus(k * r);
    const double flux_factor = rn * dA / (2.0 * ETA_DOUBLE * r * r);
    for (int q = 0; q < 4; ++q)
        for (int j = 0; j < m; ++j) {
            double co = cq[static_cast<std::size_t>(j)], si = sq[static_cast<std::size_t>(j)];
            quarter_turns(co, si, q);
            const cd g[3] = {co * si * (AH * cos_t - AE), AH * (si * si * cos_t) + AE * (co * co),
                             -AH * (si * sin_t)};
            const cd nxg[3] = {nr * si * g[2] - nz * g[1], nz * g[0] - nr * co * g[2], nr * (co * g[1] - si * g[0])};
            J.x.push_back(rho * co);
            J.y.push_back(rho * si);
            J.z.push_back(z);
            J.Jx.push_back(nxg[0] * wave);
            J.Jy.push_back(nxg[1] * wave);
            J.Jz.push_back(nxg[2] * wave);
            J.flux += (std::norm(AE) * co * co + std::norm(AH) * si * si) * flux_factor;
        }
}

}  // namespace

CurrentElements physical_optics_currents(const DualReflector& d, double spacing) {
    const SubreflectorConic c = subreflector_conic(d);
    const double k = wavenumber(d);
    DiffractionSampling sampling;
    sampling.sub_spacing = spacing;
    const SamplingCounts counts = sampling_counts(d, sampling);
    const std::vector<double>& ring = counts.ring_rho;
    const std::vector<double>& dr = counts.ring_weight;
    const double amp0 = ETA_DOUBLE / (PI_DOUBLE * GaussianFeedPattern{d.q}.total_power());  // A(t)^2 = amp0 P(t)

    // On a ring everything but the azimuth's direction is the same: the
    // height, the normal's tilt, the distance and angle from the feed, the
    // feed's amplitude and phase, the area.  With x = rho cos(phi),
    // y = rho sin(phi), n = (nr cos(phi), nr sin(phi), nz) and Q as below,
    //     g = (-rho^2 Q c s, 1 - rho^2 Q s^2, -rho s / r),
    //     n x g = (nr s g_z - nz g_y, nz g_x - nr c g_z, nr (c g_y - s g_x)).
    // The ring's Nphi = 4 m azimuths are a quarter turn's m, turned:
    // (c, s) at j + m is (-s, c) at j.
    CurrentElements J;
    const std::vector<int>& Nphi = counts.ring_points;
    const auto count = static_cast<std::size_t>(counts.sub_points);
    for (auto* v : {&J.x, &J.y, &J.z}) v->reserve(count);
    for (auto* v : {&J.Jx, &J.Jy, &J.Jz}) v->reserve(count);
    std::vector<double> cq, sq;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const double rho = ring[i];
        const int m = Nphi[i] / 4;
        const double dphi = 2.0 * PI_DOUBLE / Nphi[i];
        cq.resize(static_cast<std::size_t>(m)), sq.resize(static_cast<std::size_t>(m));
        for (int j = 0; j < m; ++j) {
            const double phi = j * dphi;
            cq[static_cast<std::size_t>(j)] = std::cos(phi), sq[static_cast<std::size_t>(j)] = std::sin(phi);
        }
        const SurfacePoint p = sub_surface(c, rho, 0.0);  // n = (nr, 0, nz) at phi = 0
        const double nr = p.n[0], nz = p.n[2];
        const double dA = rho * dr[i] * dphi / std::fabs(nz);
        const double vz = p.z - c.zF;
        const double r = std::sqrt(rho * rho + vz * vz);
        const double cos_t = vz / r;
        const double hc = (1.0 + cos_t) / 2.0;
        const double rQ = rho * rho / (r * (r + vz));
        const double rn = -(rho * nr + vz * nz) / r;
        if (d.pattern) {
            pattern_ring(J, d, k, rho, p.z, nr, nz, dA, r, cos_t, rn, cq, sq, m);
            continue;
        }
        const double P = hc * hc * std::exp(-d.q * (1.0 - cos_t));
        const double A = std::sqrt(amp0 * P);
        // H = A exp(-j k r) / (r eta) g; J dA = 2 n x H dA
        const cd H2 = 2.0 * dA * (A / (r * ETA_DOUBLE) * expj_minus(k * r));
        const double dflux = A * A / (2.0 * ETA_DOUBLE * r * r) * rn * dA;
        for (int q = 0; q < 4; ++q)
            for (int j = 0; j < m; ++j) {
                double co = cq[static_cast<std::size_t>(j)], si = sq[static_cast<std::size_t>(j)];
                quarter_turns(co, si, q);
                const double g[3] = {-rQ * co * si, 1.0 - rQ * si * si, -rho * si / r};
                const double nxg[3] = {nr * si * g[2] - nz * g[1], nz * g[0] - nr * co * g[2],
                                       nr * (co * g[1] - si * g[0])};
                J.x.push_back(rho * co);
                J.y.push_back(rho * si);
                J.z.push_back(p.z);
                J.Jx.push_back(nxg[0] * H2);
                J.Jy.push_back(nxg[1] * H2);
                J.Jz.push_back(nxg[2] * H2);
                J.flux += dflux;
            }
    }
    return J;
}

MainReflectorField main_reflector_radii(const DualReflector& d, const DiffractionSampling& s) {
    MainReflectorField f;
    const SamplingCounts counts = sampling_counts(d, s);
    gauss_legendre_panels(0.0, d.DS / 2.0, counts.blocked_panels, s.main_order, f.rho, f.weight);
    f.blocked = f.rho.size();
    gauss_legendre_panels(d.DS / 2.0, d.DM / 2.0, counts.lit_panels, s.main_order, f.rho, f.weight);
    for (int c = 0; c < 3; ++c) {
        f.E0[c].assign(f.rho.size(), cd(0.0, 0.0));
        f.E90[c].assign(f.rho.size(), cd(0.0, 0.0));
    }
    return f;
}

namespace {

// The half of the current elements on one side of a mirror plane through
// the axis (y = 0 when `mirror_y`, else x = 0), those off the plane doubled:
// the subreflector, its sampling and the feed are symmetric in both planes,
// with J(x, -y) = (Jx, -Jy, Jz)(x, y) and J(-x, y) = (Jx, -Jy, -Jz)(x, y), so
// at a field point in the plane the mirrored elements add the same Ex (and
// Ez when mirror_y) and cancel the rest.
CurrentElements mirror_half(const CurrentElements& J, bool mirror_y) {
    double extent = 0.0;
    for (std::size_t i = 0; i < J.size(); ++i) extent = std::max(extent, std::hypot(J.x[i], J.y[i]));
    const double on_plane = 1e-12 * extent;
    CurrentElements h;
    for (std::size_t i = 0; i < J.size(); ++i) {
        const double side = mirror_y ? J.y[i] : J.x[i];
        if (side < -on_plane) continue;
        const double w = side > on_plane ? 2.0 : 1.0;
        h.x.push_back(J.x[i]);
        h.y.push_back(J.y[i]);
        h.z.push_back(J.z[i]);
        h.Jx.push_back(w * J.Jx[i]);
        h.Jy.push_back(w * J.Jy[i]);
        h.Jz.push_back(w * J.Jz[i]);
    }
    return h;
}

}  // namespace

MainFieldPoints main_field_points(const DualReflector& d, const MainReflectorField& f) {
    const std::size_t n = f.rho.size();
    MainFieldPoints P;
    P.x.resize(2 * n), P.y.resize(2 * n), P.z.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const double z = f.rho[i] * f.rho[i] / (4.0 * d.FM);
        P.x[i] = f.rho[i], P.y[i] = 0.0, P.z[i] = z;
        P.x[n + i] = 0.0, P.y[n + i] = f.rho[i], P.z[n + i] = z;
    }
    return P;
}

void radiate_to_main(const DualReflector& d, const CurrentElements& J, int threads, MainReflectorField& f) {
    const std::size_t n = f.rho.size();
    const double k = wavenumber(d);
    const cd factor(0.0, -k * ETA_DOUBLE / (4.0 * PI_DOUBLE));
    const MainFieldPoints P = main_field_points(d, f);
    // Each cut from the half of the elements on one side of its plane.
    std::vector<double> out(n * 6);
    for (int cut = 0; cut < 2; ++cut) {
        const PairSources s = pair_sources(mirror_half(J, cut == 0));
        const std::size_t at = cut == 0 ? 0 : n;
        near_field_pairs(s, k, P.x.data() + at, P.y.data() + at, P.z.data() + at, n, out.data(), threads);
        for (std::size_t i = 0; i < n; ++i) {
            const cd Ex = factor * cd(out[6 * i], out[6 * i + 1]);
            const cd Ez = factor * cd(out[6 * i + 4], out[6 * i + 5]);
            if (cut == 0) {
                f.E0[0][i] = Ex, f.E0[1][i] = 0.0, f.E0[2][i] = Ez;
            } else {
                f.E90[0][i] = Ex, f.E90[1][i] = 0.0, f.E90[2][i] = 0.0;
            }
        }
    }
}

ApertureCuts aperture_cuts(const DualReflector& d, const MainReflectorField& f) {
    ApertureCuts a;
    a.k = wavenumber(d);
    for (std::size_t i = 0; i < f.rho.size(); ++i) {
        const double rho = f.rho[i];
        const double z = rho * rho / (4.0 * d.FM);
        const double len = std::sqrt(1.0 + rho * rho / (4.0 * d.FM * d.FM));
        const double m = -rho / (2.0 * d.FM) / len, nz = 1.0 / len;
        const cd carry = expj_minus(a.k * (d.FM - z));
        // phi = 0: n = (m, 0, nz); phi = 90: n = (0, m, nz)
        const cd n0E = m * f.E0[0][i] + nz * f.E0[2][i];
        const cd A = (2.0 * n0E * m - f.E0[0][i]) * carry;
        const cd B = -f.E90[0][i] * carry;  // n_x = 0
        const double p = PI_DOUBLE * (std::norm(A) + std::norm(B)) / (2.0 * ETA_DOUBLE) * rho * f.weight[i];
        if (i < f.blocked) {
            a.centre_power += p;
            continue;
        }
        a.annulus_power += p;
        a.rho.push_back(rho);
        a.weight.push_back(f.weight[i]);
        a.A.push_back(A);
        a.B.push_back(B);
    }
    return a;
}

namespace {

// Fx at psi (co-polar) or Fy at 45 degrees (cross-polar).
cd aperture_transform(const ApertureCuts& a, double theta, double psi, bool cross) {
    const double st = std::sin(theta);
    cd F(0.0, 0.0);
    for (std::size_t i = 0; i < a.rho.size(); ++i) {
        const double u = a.k * a.rho[i] * st;
        const cd S = (a.A[i] + a.B[i]) / 2.0, D = (a.A[i] - a.B[i]) / 2.0;
        const double j2 = u == 0.0 ? 0.0 : jn(2, u);
        const cd term = cross ? -D * j2 : S * j0(u) - D * j2 * std::cos(2.0 * psi);
        F += term * (a.rho[i] * a.weight[i]);
    }
    return 2.0 * PI_DOUBLE * F;
}

// The four transforms the pattern samples take at theta, from one pass over
// the radii (one j0 and one J2 a radius): Fx at psi = 0, 90 and 45 degrees
// and Fy at 45 degrees, each summed term by term as aperture_transform sums
// it, so that they are its numbers.
struct SampleTransforms {
    cd E, H, co45, X45;
};
SampleTransforms sample_transforms(const ApertureCuts& a, double theta) {
    const double st = std::sin(theta);
    const double cE = std::cos(2.0 * 0.0), cH = std::cos(2.0 * (PI_DOUBLE / 2.0)), c45 = std::cos(2.0 * (PI_DOUBLE / 4.0));
    cd FE(0.0, 0.0), FH(0.0, 0.0), F45(0.0, 0.0), FX(0.0, 0.0);
    for (std::size_t i = 0; i < a.rho.size(); ++i) {
        const double u = a.k * a.rho[i] * st;
        const cd S = (a.A[i] + a.B[i]) / 2.0, D = (a.A[i] - a.B[i]) / 2.0;
        const double j2 = u == 0.0 ? 0.0 : jn(2, u);
        const double j0u = j0(u);
        const double rw = a.rho[i] * a.weight[i];
        FE += (S * j0u - D * j2 * cE) * rw;
        FH += (S * j0u - D * j2 * cH) * rw;
        F45 += (S * j0u - D * j2 * c45) * rw;
        FX += (-D * j2) * rw;
    }
    return {2.0 * PI_DOUBLE * FE, 2.0 * PI_DOUBLE * FH, 2.0 * PI_DOUBLE * F45, 2.0 * PI_DOUBLE * FX};
}

double gain_of(const ApertureCuts& a, const cd& F, double theta) {
    const double ob = (1.0 + std::cos(theta)) / 2.0;
    return a.k * a.k * std::norm(F) * ob * ob / (2.0 * PI_DOUBLE * ETA_DOUBLE);
}

}  // namespace

cd copolar_field(const ApertureCuts& a, double theta, double psi) {
    const double ob = (1.0 + std::cos(theta)) / 2.0;
    return a.k * ob / std::sqrt(2.0 * PI_DOUBLE * ETA_DOUBLE) * aperture_transform(a, theta, psi, false);
}

cd crosspolar_field_45(const ApertureCuts& a, double theta) {
    const double ob = (1.0 + std::cos(theta)) / 2.0;
    return a.k * ob / std::sqrt(2.0 * PI_DOUBLE * ETA_DOUBLE) * aperture_transform(a, theta, PI_DOUBLE / 4.0, true);
}

double copolar_gain(const ApertureCuts& a, double theta, double psi) {
    return gain_of(a, aperture_transform(a, theta, psi, false), theta);
}

double crosspolar_gain_45(const ApertureCuts& a, double theta) {
    return gain_of(a, aperture_transform(a, theta, PI_DOUBLE / 4.0, true), theta);
}

double diffraction_pairs(const DualReflector& d, const DiffractionSampling& s) {
    const SamplingCounts counts = sampling_counts(d, s);
    return counts.sub_points * 2.0 * counts.main_radii();
}

DiffractionResult diffraction_gain(const DualReflector& d, const DiffractionSampling& s, int threads) {
    return diffraction_gain(d, physical_optics_currents(d, s.sub_spacing), s, threads);
}

DiffractionResult diffraction_gain(const DualReflector& d, const CurrentElements& J, const DiffractionSampling& s,
                                   int threads) {
    DiffractionResult r;
    MainReflectorField f = main_reflector_radii(d, s);
    radiate_to_main_fast(d, J, threads, f);
    r.pairs = static_cast<double>(J.size()) * 2.0 * static_cast<double>(f.rho.size());
    r.aperture = aperture_cuts(d, f);
    r.gain = copolar_gain(r.aperture, 0.0, 0.0);
    r.sub_spillover = 1.0 - J.flux;
    r.blocked = r.aperture.centre_power;
    r.main_spillover = J.flux - r.aperture.annulus_power - r.aperture.centre_power;
    return r;
}

bool diffraction_antenna_valid(const DualReflector& d) {
    for (const double v : {d.DM, d.FM, d.DS, d.TE, d.wavelength, d.q})
        if (!std::isfinite(v)) return false;
    if (d.pattern && !(std::isfinite(d.pattern_power) && d.pattern_power > 0.0)) return false;
    if (!(d.DM > d.DS && d.DS > 0.0 && d.FM > 0.0 && d.wavelength > 0.0 && d.TE > 0.0 && d.TE < PI_DOUBLE)) return false;
    const SubreflectorConic c = subreflector_conic(d);
    if (!d.gregorian && !(d.TE < c.thetaM)) return false;
    return std::isfinite(c.a) && std::isfinite(c.b) && std::isfinite(c.c) && c.a > 0.0 && c.b > 0.0 && c.c > 0.0;
}

DiffractionPattern diffraction_pattern(const DualReflector& d, const std::vector<double>& angles_deg, int threads,
                                       double pair_cap) {
    DiffractionPattern p;
    if (!diffraction_antenna_valid(d)) return p;
    const DiffractionSampling s{};
    p.pairs = fast_field_work(d, s);
    if (d.DS / d.wavelength < MIN_SUBREFLECTOR_WAVELENGTHS) {
        p.status = DiffractionStatus::too_small;
        return p;
    }
    if (p.pairs > pair_cap) {
        p.status = DiffractionStatus::over_pair_cap;
        return p;
    }
    const DiffractionResult r = diffraction_gain(d, s, threads);
    p.status = DiffractionStatus::computed;
    p.gain_dBi = 10.0 * std::log10(r.gain);
    p.sub_spillover = r.sub_spillover;
    p.main_spillover = r.main_spillover;
    auto dBi = [](double g) { return g > 0.0 ? 10.0 * std::log10(g) : std::numeric_limits<double>::quiet_NaN(); };
    // The samples in `threads` fixed runs, each sample from its own pass.
    const std::size_t n = angles_deg.size();
    for (auto* v : {&p.E_dBi, &p.H_dBi, &p.X45_dBi}) v->resize(n);
    for (auto* v : {&p.E_field, &p.H_field, &p.co45_field, &p.X45_field}) v->resize(n);
    const std::size_t workers = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), 1,
                                                        std::max<std::size_t>(n, 1));
    run_workers(static_cast<std::int64_t>(workers), [&](std::int64_t part) {
        const std::size_t w = static_cast<std::size_t>(part);
        for (std::size_t i = n * w / workers; i < n * (w + 1) / workers; ++i) {
            const double theta = radians_of_degrees(angles_deg[i]);
            const SampleTransforms F = sample_transforms(r.aperture, theta);
            const double field = r.aperture.k * ((1.0 + std::cos(theta)) / 2.0) / std::sqrt(2.0 * PI_DOUBLE * ETA_DOUBLE);
            p.E_dBi[i] = dBi(gain_of(r.aperture, F.E, theta));
            p.H_dBi[i] = dBi(gain_of(r.aperture, F.H, theta));
            p.X45_dBi[i] = dBi(gain_of(r.aperture, F.X45, theta));
            p.E_field[i] = field * F.E;
            p.H_field[i] = field * F.H;
            p.co45_field[i] = field * F.co45;
            p.X45_field[i] = field * F.X45;
        }
    });
    return p;
}

std::string not_computed_reason(DiffractionStatus status, double work) {
    switch (status) {
        case DiffractionStatus::computed:
            return "";
        case DiffractionStatus::too_small:
            return "the subreflector is less than 5 wavelengths across, where physical optics does not describe it";
        case DiffractionStatus::too_large:
            return "the subreflector is more than 400 wavelengths across, where physical optics is not run";
        case DiffractionStatus::over_pair_cap: {
            char buf[200];
            std::snprintf(buf, sizeof buf,
                          "%.2g pairs' worth of work (subreflector points against main-reflector field points), "
                          "above the cap of %.0e",
                          work, DIFFRACTION_PAIR_CAP);
            return buf;
        }
        case DiffractionStatus::not_an_antenna:
            break;
    }
    return "the design describes no antenna physical optics can compute";
}

