/*
 * Computes the currents induced on a dual reflector's subreflector and scales them to a fixed beam
 * level. The geometry comes from DURGEO, and the feed is placed at its focus F. fused_pass then
 * fills one PointRecord per sample. The scale factor makes the feed's on-axis far field match
 * sqrt(eta / (pi I_P)). The same scale is applied to the beam's power flux, which is summed over
 * the elements.
 */
#include "radiation/diffraction_analysis.h"

#include "analysis/block_kernels.h"
#include "analysis/feed.h"
#include "analysis/fused_step.h"
#include "analysis/subreflector.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

SubreflectorCurrents analysis_currents(const DualReflector& d, double spacing, float BW_deg, float L_dB, int threads) {
    const double pi = std::numbers::pi;
    const float k = static_cast<float>(2.0 * pi / d.wavelength);
    // For the equivalent paraboloid, the edge ray at TE lands at D/2 = 2 f tan(TE/2), so f/D =
    // 1/(4 tan(TE/2)); for example, TE = 90 degrees gives 0.25.
    const float fd_eff = static_cast<float>(1.0 / (4.0 * std::tan(d.TE / 2.0)));
    const int type = d.gregorian ? ELLIPSOID : HYPERBOLOID;
    float As = 0, Bs = 0;
    Vec3 O{}, F{};
    DURGEO(static_cast<float>(d.DM), static_cast<float>(d.DS), static_cast<float>(d.FM / d.DM), fd_eff, type, As, Bs, O,
           F);
    const Feed feed = make_feed(k, BW_deg, L_dB, F, IDENTITY3);
    // The sample spacing is given in wavelengths and is turned into a length here.
    const SubreflectorSampling g{static_cast<float>(d.DS), As, Bs, 0.0f, 0.0f, type, O,
                                 static_cast<float>(spacing * d.wavelength)};

    // The records are sized from the same sampling that fused_pass walks, so the callback copies
    // into storage that already exists.
    std::vector<PointRecord> records(static_cast<std::size_t>(sample_count(g)));
    std::vector<std::unique_ptr<WorkerBuffers>> buffers;
    fused_pass(
        g, beam_constants(feed), threads,
        [&](std::int64_t first_record, PointRecord* block, int count) {
            std::copy(block, block + count, records.begin() + (first_record - 2));
        },
        buffers);

    // The beam's far field on the axis against the pattern's, sqrt(eta / (pi I_P)).
    const AxialBeam beam(feed);
    const double R = 1e4 * static_cast<double>(feed.patg.bE) + 1e3 * d.wavelength;
    cfloat U;
    Vec3 e, gv;
    // The field point lies a distance R straight along +z from the feed.
    beam.field({F[0], F[1], static_cast<float>(F[2] + R)}, U, e, gv);
    const double eta = 376.730313668;
    const double target = std::sqrt(eta / (pi * feed_total_power(2.0 * k * static_cast<double>(feed.patg.bE))));
    // The far field falls off as 1/R, so |U| R is the on-axis pattern amplitude, whatever R is.
    const double scale = target / (std::abs(std::complex<double>(U)) * R);

    SubreflectorCurrents J;
    for (const PointRecord& p : records) {
        J.x.push_back(p.pos[0]);
        J.y.push_back(p.pos[1]);
        J.z.push_back(p.pos[2]);
        J.Jx.push_back(scale * std::complex<double>(p.J[0]));
        J.Jy.push_back(scale * std::complex<double>(p.J[1]));
        J.Jz.push_back(scale * std::complex<double>(p.J[2]));
        // flux of the beam through the element: |U|^2 / (2 eta0) (r^ . -n) dA
        beam.field(p.pos, U, e, gv);
        const double dx = p.pos[0] - F[0], dy = p.pos[1] - F[1], dz = p.pos[2] - F[2];
        const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
        // rn is the cosine between the ray from the feed and the inward normal -n; it is negative
        // where an element faces away.
        const double rn = -(dx * p.normal[0] + dy * p.normal[1] + dz * p.normal[2]) / r;
        J.flux += scale * scale * std::norm(std::complex<double>(U)) / (2.0 * static_cast<double>(ETA0)) * rn * p.dA;
    }
    return J;
}
