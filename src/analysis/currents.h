#pragma once
#include "analysis/scratch.h"
#include "vector/kernels.h"

// Shadow test: (test parameter, feed position, sample position) -> 1.0 when
// the sample point is hidden from the feed.
using ShadowTest = float (*)(float param, const Vec3& feed, const Vec3& point);

// No blockage: every sample point is lit.
float BLOCKN(float param, const Vec3& feed, const Vec3& point);

// Physical-optics currents of a perfect conductor, J dA = 2 n^ x H_inc dA,
// for every point record of the scratch file, the incident field being the
// feed field of RGAPAN treated locally as a wave travelling out along r^.
// Rewrites the header (word 2 = 1, word 3 = bits of k) and every point record
// (J replaced, M zeroed), one block at a time.
void REFGCU(const Vec3& F, float k, const Mat3& M, float Cn, float bE, float bH, float s, ShadowTest shadow,
            float param, ScratchFile& file);
