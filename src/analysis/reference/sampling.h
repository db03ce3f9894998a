#pragma once
#include "analysis/scratch.h"
#include "analysis/subreflector.h"
#include "vector/kernels.h"

#include <cmath>
#include <cstdint>

// The sampling of the subreflector one record at a time (the formulas the
// block kernels' sample_block is checked against), and SUBGEO, the sampling
// alone as a whole pass through the scratch file.

// Samples the subreflector: put(p) receives the point records (position,
// area element, normal; zero currents) in ring order.  Returns the number
// of points.
template <class Put>
std::int32_t sample_subreflector(float DS, float As, float Bs, float x0, float y0, int type, const Vec3& O, float s,
                                 Put&& put) {
    const SubreflectorSampling g{DS, As, Bs, x0, y0, type, O, s};
    const int Nr = ring_count(g);

    PointRecord p;  // J and M stay zero
    std::int32_t count = 0;
    for (int i = 1; i <= Nr; ++i) {
        const SamplingRing ring = sampling_ring(g, i);
        for (int j = 1; j <= ring.Nphi; ++j) {
            const float phi = static_cast<float>(j - 1) * ring.dphi;
            const float x = ring.rho * std::cos(phi) + x0;
            const float y = ring.rho * std::sin(phi) + y0;
            const float rho = std::sqrt(x * x + y * y);
            const float rb2 = rho * rho / (Bs * Bs);
            Vec3 local;
            Vec3 n_hat;
            if (type == HYPERBOLOID) {
                local = {x, y, As * std::sqrt(1.0f + rb2)};
                HYPNM(local, As, Bs, n_hat);
            } else {
                local = {x, y, As * std::sqrt(1.0f - rb2)};
                ELLNM(local, As, Bs, n_hat);
            }
            p.dA = ring.area * ring.dphi / std::fabs(n_hat[2]);
            p.normal = n_hat;
            VLINC(1.0f, O, 1.0f, local, p.pos);
            put(p);
            ++count;
        }
    }
    return count;
}

// sample_subreflector into the point records 2 .. N + 1 of the scratch file,
// then the header record (N, 1, zeros).  Samples one block at a time with the
// block kernels (the same bits as sample_subreflector); memory does not grow
// with N.
void SUBGEO(float DS, float As, float Bs, float x0, float y0, int type, const Vec3& O, float s, ScratchFile& file);
