#pragma once
#include "analysis/feed.h"
#include "analysis/scratch.h"
#include "vector/kernels.h"

// Reflection coefficient seen at the feed: the reaction of the feed's own
// field with the stored current elements,
//   Gamma = (j/2) sum_n (E_f . J'_n - H_f . M'_n),  no conjugation,
// after placing each point and its currents rigidly (rotation R about the
// origin O, then translation T).  Reads the scratch file one block at a time.
cfloat POWCOG(ScratchFile& file, float k, const Vec3& T, const Mat3& R, const Vec3& O, const Vec3& F,
              const Mat3& M, const PATG& patg);
