#include "analysis/currents.h"

#include "analysis/block_kernels.h"
#include "analysis/feed.h"

#include <bit>
#include <memory>

namespace {

constexpr float ETA0 = 376.73f;  // free-space wave impedance, ohms

// The field through RGAPAN: angles of the point seen from the feed, field
// components along theta^ and phi^, h = 2 r^ x E / eta0 from them.
void general_current(const FeedArgs& fa, PointRecord& p)
{
    Vec3 d;
    VLINC(-1.0f, fa.F, 1.0f, p.pos, d);
    Sph3 sph;
    RETSP(d, sph);
    Vec3 rhat, thhat, phhat;
    FFDIRC(sph[1], sph[2], rhat, thhat, phhat);

    cfloat Eth, Eph;
    RGAPAN(fa.M, fa.k, sph[0], sph[1], sph[2], fa.Cn, fa.bE, fa.bH, fa.s, Eth, Eph);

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
}

// With E = U e and r^ x E = U g: J = (2 U dA / eta0) (n^ x g).
void direct_current(const AxialBeam& beam, const Vec3& F, PointRecord& p)
{
    cfloat U;
    Vec3 e, g;
    beam.field(p.pos, F, U, e, g);
    const Vec3& n = p.normal;
    const float v[3] = {n[1] * g[2] - n[2] * g[1], n[2] * g[0] - n[0] * g[2], n[0] * g[1] - n[1] * g[0]};
    const cfloat c = U * (2.0f * p.dA / ETA0);
    for (int i = 0; i < 3; ++i)
        p.J[i] = c * v[i];
    p.M = {};
}

}  // namespace

float BLOCKN(float, const Vec3&, const Vec3&)
{
    return 0.0f;
}

void po_currents(const FeedArgs& fa, ShadowTest shadow, float param, PointRecord* points, int count,
                 FeedEvaluation how)
{
    const bool all_lit = shadow == &BLOCKN;
    const bool direct = how != FeedEvaluation::general && AxialBeam::covers(fa.M, fa.bE, fa.bH, fa.s);
    const AxialBeam beam(fa.k, fa.bE, fa.Cn);
    for (int n = 0; n < count; ++n) {
        PointRecord& p = points[n];
        if (!all_lit && shadow(param, fa.F, p.pos) == 1.0f) {
            p.J = {};  // hidden: no current; M stays as read
            continue;
        }
        if (direct)
            direct_current(beam, fa.F, p);
        else
            general_current(fa, p);
    }
}

void REFGCU(const Vec3& F, float k, const Mat3& M, float Cn, float bE, float bH, float s, ShadowTest shadow,
            float param, ScratchFile& file, FeedEvaluation how)
{
    HeaderRecord h;
    read_header(file, h);
    const std::int32_t N = h.w[0];
    h.w[1] = 1;
    h.w[2] = std::bit_cast<std::int32_t>(k);
    write_header(file, h);

    const FeedArgs fa{F, k, M, Cn, bE, bH, s};
    if (how == FeedEvaluation::direct && shadow == &BLOCKN && AxialBeam::covers(M, bE, bH, s)) {
        const BeamConstants beam = beam_constants(k, bE, Cn, F);
        const std::unique_ptr<BlockColumns> columns(new BlockColumns);
        for_each_block(file, N, true, [&](PointRecord* points, int count) {
            from_records(points, count, *columns);
            beam_block(beam, *columns, count, true);
            to_records(*columns, count, points);
        });
        return;
    }
    for_each_block(file, N, true,
                   [&](PointRecord* points, int count) { po_currents(fa, shadow, param, points, count, how); });
}
