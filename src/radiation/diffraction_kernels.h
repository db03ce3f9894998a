#pragma once
#include <cstddef>
#include <vector>

// The pair kernels of the subreflector's diffraction (diffraction.h): every
// current element against every field point, compiled for several
// instruction sets (Google Highway) and chosen once at run time.  Double
// precision throughout; the sine and cosine of the phase are the kernel's
// own (SinCos in diffraction_kernels.cpp: one reduction to [-pi/4, pi/4]
// and Taylor polynomials, errors below 1e-15).
//
// The current elements are held as columns (PairSources), padded to a whole
// number of the widest vectors with copies of the last position and zero
// currents.  The field points are split into contiguous runs, one per
// worker; each field point is summed by one worker over the sources in a
// fixed order (blocks of SOURCE_BLOCK sources, lanes added in a fixed order
// at the end), so the result does not depend on the number of workers.

struct PairSources {
    static constexpr std::size_t PAD = 8;  // the widest vector of doubles
    std::vector<double> x, y, z;
    std::vector<double> J[6];  // Re Jx, Im Jx, Re Jy, Im Jy, Re Jz, Im Jz (J dA)
    std::size_t count = 0;     // real sources; the columns are longer
};

// Near field: out[6 i .. 6 i + 5] = Re, Im of Ex, Ey, Ez at field point i of
//     sum exp(-j k R)/R [ (1 - j/(kR) - 1/(kR)^2) J - (1 - 3j/(kR) - 3/(kR)^2) (R^.J) R^ ]
// (without the factor -j k eta / 4 pi).
void near_field_pairs(const PairSources& s, double k, const double* px, const double* py, const double* pz,
                      std::size_t points, double* out, int threads);

// The same on one worker for the sources in the columns [first, last) of s,
// both whole numbers of PAD.
void near_field_pairs_columns(const PairSources& s, std::size_t first, std::size_t last, double k, const double* px,
                              const double* py, const double* pz, std::size_t points, double* out);

// A pair kernel on one worker: field points [begin, end) against every
// source (pair_sum-inl.h), and the split of field points [0, points) into
// `threads` contiguous runs on the programs' worker pool.
using PairKernel = void (*)(const PairSources& s, double k, const double* px, const double* py, const double* pz,
                            std::size_t begin, std::size_t end, double* out);
void run_pair_kernel(PairKernel kernel, const PairSources& s, double k, const double* px, const double* py,
                     const double* pz, std::size_t points, double* out, int threads);

// A patch's field sampled on a uniform grid of angles (fast_field.h): the
// grid point i at beta0 + i h, n of them, F[6 i .. 6 i + 5] = Re, Im of its
// three components; its centre (uc, vc, zc) with uc along the cut's plane
// axis, vc across it.
struct SampledPatch {
    const double* F = nullptr;
    std::size_t n = 0;
    double beta0 = 0, h = 0;
    double uc = 0, vc = 0, zc = 0;
};

// The patch's field at the points (u[i], z[i]) of a cut (across coordinate
// 0), moved to a centre at the distance Rp[i]: with R = |P_i - c| and
// beta = atan2(u - uc, zc - z), t = (beta - beta0) / h,
//     out[6 i .. 6 i + 5] = Rp / R exp(-j k (R - Rp)) sum_m w_m(t) F[i0 + m],
// Lagrange interpolation of `order` points (even, at most 16) starting at
// i0 = clamp(floor(t) - order/2 + 1, 0, n - order), w_m = lagrange_c[m]
// prod_{l != m} (t - i0 - l), lagrange_c[m] = 1 / prod_{l != m} (m - l).
// Each point on its own (lanes do not mix), so the result does not depend
// on how the points are split.  n >= order.
void interpolate_patch(const SampledPatch& p, int order, const double* lagrange_c, double k, const double* u,
                       const double* z, const double* Rp, std::size_t points, double* out);

// The points of a main reflector's cut, the meridian z = u^2 / (4 FM) of a
// plane through the axis (u along the plane's axis), met by the rays in
// that plane from the centre (uc, vc, zc) (vc across the plane) at the
// angles beta = beta0 + i h, i < n, beta from the axis' negative direction
// toward +u (fast_field.h):
//     D = 4 FM zc - uc^2,  B = 2 uc sin(beta) + 4 FM cos(beta),
//     t = 2 D / (B + sqrt(B^2 + 4 sin^2(beta) D)),
//     u = uc + t sin(beta),  z = zc - t cos(beta),
// R[i] = |P_i - c| and, with `phase` not null, phase[2 i], phase[2 i + 1] =
// Re, Im of R exp(j k R).  False (the arrays then undefined) where a ray
// misses the cut: D or the denominator not positive, t not finite.
bool cut_points(double FM, double uc, double vc, double zc, double beta0, double h, std::size_t n, double k,
                double* u, double* z, double* R, double* phase);

// The instruction set the pair kernels run on.
const char* pair_kernel_target();
