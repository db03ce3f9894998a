#pragma once
#include "analysis/scratch.h"
#include "vector/kernels.h"

// Shadow test: (test parameter, feed position, sample position) -> 1.0 when
// the sample point is hidden from the feed.
using ShadowTest = float (*)(float param, const Vec3& feed, const Vec3& point);

// No blockage: every sample point is lit.
float BLOCKN(float param, const Vec3& feed, const Vec3& point);

// How the feed field is evaluated at the sample points.
enum class FeedEvaluation {
    direct,   // AxialBeam when it covers the feed (the analysis's own feed), general otherwise; whole
              // blocks of lit points go through the vector block kernels
    scalar,   // as direct, but AxialBeam one point at a time in scalar float: the formulas the
              // vector kernels are checked against
    general,  // RGAPAN at every point: any orientation, beam parameters and polarisation
};

// The feed as REFGCU receives it: phase centre F, wavenumber k, orientation
// M, pattern normalisation Cn, beam parameters bE, bH, polarisation selector s.
struct FeedArgs {
    Vec3 F;
    float k;
    Mat3 M;
    float Cn, bE, bH, s;
};

// Physical-optics current elements J dA = 2 n^ x H_inc dA of `count` point
// records in place, the incident field being the feed field treated locally
// as a wave travelling out along r^.  Hidden points get J = 0 and keep M; lit
// points get M = 0.
void po_currents(const FeedArgs& feed, ShadowTest shadow, float param, PointRecord* points, int count,
                 FeedEvaluation how = FeedEvaluation::direct);

// po_currents for every point record of the scratch file.  Rewrites the
// header (word 2 = 1, word 3 = bits of k) and every point record (J replaced,
// M zeroed), one block at a time.  With the direct evaluation, the
// analysis's own feed and no blockage (BLOCKN) the blocks go through the
// vector block kernels.
void REFGCU(const Vec3& F, float k, const Mat3& M, float Cn, float bE, float bH, float s, ShadowTest shadow,
            float param, ScratchFile& file, FeedEvaluation how = FeedEvaluation::direct);
