#pragma once
#include <cstddef>

#include "radiation/diffraction_kernels.h"

// The pair sum's modes that only the tests' energy balance runs (the
// programs sum the near field E alone, diffraction_kernels.h).

// Near field E and H: out[12 i .. 12 i + 5] = Re, Im of Ex, Ey, Ez as
// near_field_pairs gives them, then out[12 i + 6 .. 12 i + 11] = Re, Im of
// Hx, Hy, Hz of
//     sum (1/R + j k) exp(-j k R)/R (J x R^)
// (without the factor 1 / 4 pi).
void near_field_pairs_eh(const PairSources& s, double k, const double* px, const double* py, const double* pz,
                         std::size_t points, double* out, int threads);

// Far field: out[6 i .. 6 i + 5] = Re, Im of the x, y, z components of
//     sum J exp(j k d.P')
// for the unit direction d_i = (dx, dy, dz)[i].
void far_field_pairs(const PairSources& s, double k, const double* dx, const double* dy, const double* dz,
                     std::size_t points, double* out, int threads);
