#pragma once
#include "analysis/feed.h"
#include "analysis/scratch.h"
#include "vector/kernels.h"

// The physical-optics currents point by point and as a whole pass through
// the scratch file (REFGCU), with any feed and a shadow test: the general
// path that checks the block kernels.

// Shadow test: (test parameter, feed position, sample position) -> 1.0 when
// the sample point is hidden from the feed.
using ShadowTest = float (*)(float param, const Vec3& feed, const Vec3& point);

// BLOCKN: the shadow test of no blockage, every sample point lit.
float BLOCKN(float param, const Vec3& feed, const Vec3& point);

// How the feed field is evaluated at the sample points.
enum class FeedEvaluation {
    direct,   // AxialBeam when it covers the feed (the analysis's own feed), general otherwise; whole
              // blocks of lit points go through the vector block kernels
    scalar,   // as direct, but AxialBeam one point at a time in scalar float: the formulas the
              // vector kernels are checked against
    general,  // RGAPAN at every point: any orientation, beam parameters and polarisation
};

// Physical-optics current elements J dA = 2 n^ x H_inc dA of `count` point
// records in place, the incident field being the feed field treated locally
// as a wave travelling out along r^.  Hidden points get J = 0 and keep M; lit
// points get M = 0.
void po_currents(const Feed& feed, ShadowTest shadow, float param, PointRecord* points, int count,
                 FeedEvaluation how = FeedEvaluation::direct);

// REFGCU: the physical-optics currents of every point record of the scratch
// file, po_currents one block at a time.  Rewrites the header (word 2 = 1,
// word 3 = bits of k) and every point record (J replaced, M zeroed).  With
// the direct evaluation, a feed AxialBeam covers and no blockage (BLOCKN)
// the blocks go through the vector block kernels.
void REFGCU(const Feed& feed, ShadowTest shadow, float param, ScratchFile& file,
            FeedEvaluation how = FeedEvaluation::direct);
