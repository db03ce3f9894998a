#pragma once
#include "analysis/scratch.h"
#include "constants.h"
#include "vector/kernels.h"

#include <cmath>
#include <cstdint>

// The subreflector of the analysis: its conic rebuilt from the design, and
// its sample points.  Frame: metres, origin at the main reflector vertex,
// z along the axis toward the main focus at (0, 0, FM).  The subreflector
// conic has its foci at the feed (FM - 2 c_s) and at the main focus (FM);
// local coordinates are relative to the conic centre O = (0, 0, FM - c_s)
// and the sampled branch is local z > 0.

// Surface type codes.
inline constexpr int HYPERBOLOID = 1;  // Cassegrain
inline constexpr int ELLIPSOID = 2;    // Gregorian

// DURGEO: rebuilds the subreflector conic and the feed position from the diameters
// (metres), the main f/D and the feed's effective f/D.  The rim of diameter
// DS is seen from the feed under theta_f = 2 atan(1/(4 fd_eff)).
void DURGEO(float DM, float DS, float fd_main, float fd_eff, int type, float& As, float& Bs, Vec3& O, Vec3& F);

// HYPNM, ELLNM: unit normals of the hyperboloid z^2/As^2 - rho^2/Bs^2 = 1 and of the
// ellipsoid z^2/As^2 + rho^2/Bs^2 = 1 at the local point P; both have a
// negative z component (toward the feed).
void HYPNM(const Vec3& P, float As, float Bs, Vec3& n);
void ELLNM(const Vec3& P, float As, float Bs, Vec3& n);

// The sampling of the subreflector: rings of width close to the spacing s
// over the projected disc of diameter DS, shifted laterally by (x0, y0).
struct SubreflectorSampling {
    float DS, As, Bs, x0, y0;
    int type;
    Vec3 O;
    float s;
};

// One ring: radius of the ring centre, annulus area over 2 pi, azimuth step
// and number of points (a multiple of 4).
struct SamplingRing {
    float rho, area, dphi;
    int Nphi;
};

// Number of rings, ring i (1 .. ring_count), and the number of points.
int ring_count(const SubreflectorSampling& g);
SamplingRing sampling_ring(const SubreflectorSampling& g, int i);
std::int64_t sample_count(const SubreflectorSampling& g);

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
