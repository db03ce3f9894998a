#pragma once
#include "analysis/currents.h"
#include "analysis/feed.h"
#include "analysis/scratch.h"
#include "vector/kernels.h"

// Placement of the points and their currents (rotation R about the origin O,
// then translation T) and the feed that receives them (phase centre F,
// orientation M, wavenumber k, pattern parameters of patg).
struct CouplingArgs {
    float k;
    Vec3 T;
    Mat3 R;
    Vec3 O;
    Vec3 F;
    Mat3 M;
    PATG patg;
};

// Running reaction sum S of the coupling, single precision like the rest;
// the terms are added in record order.
using ReactionSum = cfloat;

// Adds the reactions E_f . J' - H_f . M' (no conjugation) of `count` point
// records to S, in record order.
void add_reactions(const CouplingArgs& args, const PointRecord* points, int count, ReactionSum& S,
                   FeedEvaluation how = FeedEvaluation::direct);

// Reflection coefficient seen at the feed: the reaction of the feed's own
// field with the stored current elements,
//   Gamma = (j/2) sum_n (E_f . J'_n - H_f . M'_n),  no conjugation,
// after placing each point and its currents rigidly (rotation R about the
// origin O, then translation T).  Reads the scratch file one block at a time.
// With the direct evaluation, the analysis's own feed and the points in
// place (R the identity, O = T = 0) the blocks go through the vector block
// kernels and the block sums are added in double precision in block order.
cfloat POWCOG(ScratchFile& file, float k, const Vec3& T, const Mat3& R, const Vec3& O, const Vec3& F,
              const Mat3& M, const PATG& patg, FeedEvaluation how = FeedEvaluation::direct);
