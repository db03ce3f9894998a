#pragma once
#include "analysis/feed.h"
#include "analysis/reference/currents.h"
#include "analysis/scratch.h"
#include "vector/kernels.h"

// The coupling of stored currents back into the feed, point by point and as
// a whole pass through the scratch file (POWCOG), with any feed and a
// placement of the points: the general path that checks the block kernels.

// Rigid placement of the stored points and their currents before they meet
// the feed: rotation R about the origin O, then translation T.  A point P
// goes to X = R^T (P - O) + O + T (the row vector P - O times R) and its
// currents to R^T J and R^T M.  The default leaves everything in place.
struct Placement {
    Vec3 T{};
    Mat3 R = IDENTITY3;  // stored by columns
    Vec3 O{};
};

// Running reaction sum S of the coupling, single precision like the rest;
// the terms are added in record order.
using ReactionSum = cfloat;

// Adds the reactions E_f . J' - H_f . M' (no conjugation) of `count` placed
// point records to S, in record order.
void add_reactions(const Feed& feed, const Placement& place, const PointRecord* points, int count, ReactionSum& S,
                   FeedEvaluation how = FeedEvaluation::direct);

// POWCOG: reflection coefficient seen at the feed, the reaction of the
// feed's own field with the stored current elements after their placement,
//   Gamma = (j/2) sum_n (E_f . J'_n - H_f . M'_n),  no conjugation.
// Reads the scratch file one block at a time.  With the direct evaluation,
// a feed AxialBeam covers and the points in place (the default placement)
// the blocks go through the vector block kernels and their sums are added
// in double precision in block order.
cfloat POWCOG(ScratchFile& file, const Feed& feed, const Placement& place = {},
              FeedEvaluation how = FeedEvaluation::direct);
