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

// Samples the subreflector on rings of width close to the spacing s over the
// projected disc of diameter DS, shifted laterally by (x0, y0): put(p) receives
// the point records (position, area element, normal; zero currents) in ring
// order.  Returns the number of points.
template <class Put>
std::int32_t sample_subreflector(float DS, float As, float Bs, float x0, float y0, int type, const Vec3& O,
                                 float s, Put&& put)
{
    const int Nr = static_cast<int>(std::fmax(DS / (2.0f * s) + 0.5f, 0.0f));  // negative, -inf or NaN: no rings
    const float dr = (DS / 2.0f) / static_cast<float>(Nr);

    PointRecord p;  // J and M stay zero
    std::int32_t count = 0;
    for (int i = 1; i <= Nr; ++i) {
        const float rho_i = (static_cast<float>(i - 1) + 0.5f) * dr;
        const float inner = rho_i - dr / 2.0f;
        const float outer = rho_i + dr / 2.0f;
        const float area = (outer * outer - inner * inner) / 2.0f;  // annulus area / (2 pi)

        const int n = static_cast<int>(2.0f * PI * rho_i / s + 0.5f);
        const int Nphi = 4 * (n / 4) + 4;  // next multiple of 4 above n
        const float dphi = 2.0f * PI / static_cast<float>(Nphi);

        for (int j = 1; j <= Nphi; ++j) {
            const float phi = static_cast<float>(j - 1) * dphi;
            const float x = rho_i * std::cos(phi) + x0;
            const float y = rho_i * std::sin(phi) + y0;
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
            p.dA = area * dphi / std::fabs(n_hat[2]);
            p.normal = n_hat;
            VLINC(1.0f, O, 1.0f, local, p.pos);
            put(p);
            ++count;
        }
    }
    return count;
}

// SUBGEO: sample_subreflector into the point records 2 .. N + 1 of the scratch file,
// then the header record (N, 1, zeros).  Streams through the file's block
// buffer; memory does not grow with N.
void SUBGEO(float DS, float As, float Bs, float x0, float y0, int type, const Vec3& O, float s, ScratchFile& file);
