/*
 * Computes the reaction between the stored currents and the feed's field, either point by point in
 * float or through the vector block kernels when the conditions allow. For each point,
 * add_reactions picks between the AxialBeam formulas and the general RGAPAN field, and skips the
 * placement arithmetic when the placement changes nothing. POWCOG reads N from the header and
 * passes each block either to the block kernels with a double sum or to add_reactions with a float
 * running sum. In both cases it applies (j/2) at the end.
 */
#include "analysis/reference/coupling.h"

#include "analysis/block_kernels.h"
#include "analysis/fused_step.h"
#include "analysis/reference/feed_field.h"
#include "analysis/reference/scratch_records.h"
#include "constants.h"

#include <memory>

namespace {

// X = (P - O) R + O + T, J' = R^T J, M' = R^T M.
void place_point(const Placement& a, const PointRecord& p, Vec3& X, CVec3& J, CVec3& Mc) {
    Vec3 rel, rot;
    VLINC(1.0f, p.pos, -1.0f, a.O, rel);
    // The row vector P - O times R gives R^T (P - O); the rotation is about O, and the point is
    // then moved back by O and shifted by T.
    MTMULT(rel.data(), a.R.data(), rot.data(), 1, 3, 3);
    for (int j = 0; j < 3; ++j) X[j] = rot[j] + a.O[j] + a.T[j];
    CVTROT(p.J, a.R, J);
    CVTROT(p.M, a.R, Mc);
}

// The field through RGAPAN at X; H_f = E_f x (-r^/eta0) = r^ x E_f / eta0.
cfloat general_reaction(const Feed& feed, const Vec3& X, const CVec3& J, const CVec3& Mc) {
    const auto [rhat, thhat, phhat, Eth, Eph] = feed_field_at(feed, X);

    CVec3 Ef, back, Hf;
    for (int i = 0; i < 3; ++i) {
        Ef[i] = Eth * thhat[i] + Eph * phhat[i];
        back[i] = cfloat(-rhat[i] / ETA0, 0.0f);
    }
    CCROSS(Ef, back, Hf);
    return CCDOT(Ef, J) - CCDOT(Hf, Mc);
}

// With E_f = U e and H_f = U g / eta0: U (e . J' - g . M' / eta0).
cfloat direct_reaction(const AxialBeam& beam, const Vec3& X, const CVec3& J, const CVec3& Mc) {
    cfloat U;
    Vec3 e, g;
    beam.field(X, U, e, g);
    const cfloat eJ = e[0] * J[0] + e[1] * J[1] + e[2] * J[2];
    const cfloat gM = g[0] * Mc[0] + g[1] * Mc[1] + g[2] * Mc[2];
    return U * (eJ - gM / ETA0);
}

}  // namespace

void add_reactions(const Feed& feed, const Placement& place, const PointRecord* points, int count, ReactionSum& S,
                   FeedEvaluation how) {
    // Both the direct and the scalar evaluation use AxialBeam here whenever it covers the feed;
    // only general forces RGAPAN.
    const bool direct = how != FeedEvaluation::general && AxialBeam::covers(feed);
    // X = P, J' = J, M' = M exactly
    const bool in_place = place.R == IDENTITY3 && place.O == Vec3{} && place.T == Vec3{};
    const AxialBeam beam(feed);
    for (int n = 0; n < count; ++n) {
        const PointRecord& p = points[n];
        cfloat term;
        // Skipping place_point keeps X, J and M exactly as stored instead of passing them through
        // float arithmetic.
        if (direct && in_place) {
            term = direct_reaction(beam, p.pos, p.J, p.M);
        } else {
            Vec3 X;
            CVec3 J, Mc;
            place_point(place, p, X, J, Mc);
            term = direct ? direct_reaction(beam, X, J, Mc) : general_reaction(feed, X, J, Mc);
        }
        // The float running sum is added in record order, so the result depends on the order of
        // the records.
        S = S + term;
    }
}

cfloat POWCOG(ScratchFile& file, const Feed& feed, const Placement& place, FeedEvaluation how) {
    HeaderRecord h;
    read_header(file, h);
    const std::int32_t N = h.w[0];

    const bool in_place = place.R == IDENTITY3 && place.O == Vec3{} && place.T == Vec3{};
    // Only direct takes the block kernels; scalar still goes through add_reactions, with AxialBeam
    // one point at a time.
    if (how == FeedEvaluation::direct && in_place && AxialBeam::covers(feed)) {
        const BeamConstants beam = beam_constants(feed);
        const std::unique_ptr<BlockColumns> columns(new BlockColumns);
        cdouble S(0.0, 0.0);
        for_each_block(file, N, false, [&](const PointRecord* points, int count) {
            from_records(points, count, *columns);
            beam_block(beam, *columns, count, false);
            // Block sums are added in double in block order, like fused_pass, so both paths round
            // the same way through reflection_from_sum.
            S += block_sum(*columns, count);
        });
        return reflection_from_sum(S);
    }
    ReactionSum S(0.0f, 0.0f);
    for_each_block(file, N, false,
                   [&](const PointRecord* points, int count) { add_reactions(feed, place, points, count, S, how); });
    // This is the same (j/2) S as reflection_from_sum, but formed in float.
    return cfloat(-S.imag() / 2.0f, S.real() / 2.0f);  // (j/2) S
}
