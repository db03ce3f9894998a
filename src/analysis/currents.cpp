#include "analysis/currents.h"

#include "analysis/feed.h"

#include <bit>

namespace {
constexpr float ETA0 = 376.73f;  // free-space wave impedance, ohms
}

float BLOCKN(float, const Vec3&, const Vec3&)
{
    return 0.0f;
}

void REFGCU(const Vec3& F, float k, const Mat3& M, float Cn, float bE, float bH, float s, ShadowTest shadow,
            float param, ScratchFile& file)
{
    HeaderRecord h;
    read_header(file, h);
    const std::int32_t N = h.w[0];
    h.w[1] = 1;
    h.w[2] = std::bit_cast<std::int32_t>(k);
    write_header(file, h);

    for_each_point(file, N, true, [&](PointRecord& p) {
        if (shadow(param, F, p.pos) == 1.0f) {
            p.J = {};  // hidden: no current; M stays as read
            return;
        }
        // Direction and distance of the point seen from the feed.
        Vec3 d;
        VLINC(-1.0f, F, 1.0f, p.pos, d);
        Sph3 sph;
        RETSP(d, sph);
        Vec3 rhat, thhat, phhat;
        FFDIRC(sph[1], sph[2], rhat, thhat, phhat);

        cfloat Eth, Eph;
        RGAPAN(M, k, sph[0], sph[1], sph[2], Cn, bE, bH, s, Eth, Eph);

        p.M = {};
        CVec3 a, hh;
        for (int i = 0; i < 3; ++i) {
            a[i] = cfloat(p.dA * p.normal[i], 0.0f);
            // twice the incident magnetic field r^ x E / eta0
            const float re = 2.0f * (Eth.real() * phhat[i] - Eph.real() * thhat[i]) / ETA0;
            const float im = 2.0f * (Eth.imag() * phhat[i] - Eph.imag() * thhat[i]) / ETA0;
            hh[i] = cfloat(re, im);
        }
        CCROSS(a, hh, p.J);
    });
}
