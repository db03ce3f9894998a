#include "analysis/reference/currents.h"

#include "analysis/block_kernels.h"
#include "analysis/reference/feed_field.h"
#include "analysis/reference/scratch_records.h"
#include "constants.h"

#include <bit>
#include <memory>

namespace {

// The field through RGAPAN: angles of the point seen from the feed, field
// components along theta^ and phi^, h = 2 r^ x E / eta0 from them.
void general_current(const Feed& feed, PointRecord& p) {
    const auto [rhat, thhat, phhat, Eth, Eph] = feed_field_at(feed, p.pos);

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
void direct_current(const AxialBeam& beam, PointRecord& p) {
    cfloat U;
    Vec3 e, g;
    beam.field(p.pos, U, e, g);
    const Vec3& n = p.normal;
    const float v[3] = {n[1] * g[2] - n[2] * g[1], n[2] * g[0] - n[0] * g[2], n[0] * g[1] - n[1] * g[0]};
    const cfloat c = U * (2.0f * p.dA / ETA0);
    for (int i = 0; i < 3; ++i) p.J[i] = c * v[i];
    p.M = {};
}

}  // namespace

float BLOCKN(float, const Vec3&, const Vec3&) { return 0.0f; }

void po_currents(const Feed& feed, ShadowTest shadow, float param, PointRecord* points, int count, FeedEvaluation how) {
    const bool all_lit = shadow == &BLOCKN;
    const bool direct = how != FeedEvaluation::general && AxialBeam::covers(feed);
    const AxialBeam beam(feed);
    for (int n = 0; n < count; ++n) {
        PointRecord& p = points[n];
        if (!all_lit && shadow(param, feed.F, p.pos) == 1.0f) {
            p.J = {};  // hidden: no current; M stays as read
            continue;
        }
        if (direct)
            direct_current(beam, p);
        else
            general_current(feed, p);
    }
}

void REFGCU(const Feed& feed, ShadowTest shadow, float param, ScratchFile& file, FeedEvaluation how) {
    HeaderRecord h;
    read_header(file, h);
    const std::int32_t N = h.w[0];
    h.w[1] = 1;
    h.w[2] = std::bit_cast<std::int32_t>(feed.k);
    write_header(file, h);

    if (how == FeedEvaluation::direct && shadow == &BLOCKN && AxialBeam::covers(feed)) {
        const BeamConstants beam = beam_constants(feed);
        const std::unique_ptr<BlockColumns> columns(new BlockColumns);
        for_each_block(file, N, true, [&](PointRecord* points, int count) {
            from_records(points, count, *columns);
            beam_block(beam, *columns, count, true);
            to_records(*columns, count, points);
        });
        return;
    }
    for_each_block(file, N, true,
                   [&](PointRecord* points, int count) { po_currents(feed, shadow, param, points, count, how); });
}
