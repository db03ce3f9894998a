#pragma once
#include "analysis/feed.h"
#include "analysis/scratch.h"
#include "analysis/subreflector.h"
#include "vector/kernels.h"

#include <complex>
#include <cstdint>
#include <memory>

// Per-block kernels of the analysis step.  A block of up to BLOCK_RECORDS
// sample points is held as one array per record word (BlockColumns); the
// kernels run over those arrays with the widest vector instructions the
// processor offers, chosen once at run time.  Every arithmetic step is a
// single IEEE operation (no fused multiply-add), so the kernels differ
// between instruction sets only through the sine, cosine and exponential,
// which are evaluated by vector polynomials instead of the C library.
//
// The kernels run over whole vectors of up to 16 lanes: the input lanes
// past `count`, up to the next multiple of 16, are cleared first; what is
// computed in them is never copied out or summed.

using cdouble = std::complex<double>;

// The records of one block, a column per word, plus the kernels' working
// columns.  Large (about 0.5 MB): allocate it, never on the stack.
struct BlockColumns {
    static constexpr int N = BLOCK_RECORDS;
    // Each column is 64 bytes longer than the block, so that the columns do
    // not all start at the same offset of a 4 kB page (which would make the
    // reads of a record's 19 words compete for the same cache sets).
    static constexpr int STRIDE = N + 16;
    alignas(64) float pos[3][STRIDE];
    alignas(64) float dA[STRIDE];
    alignas(64) float normal[3][STRIDE];
    alignas(64) float J[6][STRIDE];  // Re Jx, Im Jx, Re Jy, Im Jy, Re Jz, Im Jz
    alignas(64) float M[6][STRIDE];
    // sampling: ring radius, cos and sin of the azimuth, area element (annulus area / 2 pi) times the azimuth step
    alignas(64) float rho[STRIDE], cphi[STRIDE], sphi[STRIDE], ring_area[STRIDE];
    // field: phase reduced to [-pi, pi], rho^2 and r^2 of the offset from the phase centre
    alignas(64) float phase[STRIDE], rho2[STRIDE], r2[STRIDE];
    // reaction term of each point, E_f . J' - H_f . M'
    alignas(64) float term[2][STRIDE];
};
static_assert(BLOCK_RECORDS % 16 == 0, "the columns are padded to whole vectors of up to 16 floats");

// The sampling one block at a time: the cursor is the next point to sample,
// azimuth index j (1 .. Nphi) of ring i.  sample_block fills the position,
// area and normal columns of `count` points (at most BLOCK_RECORDS) from the
// cursor on and advances it past them, bit for bit the values the sampling
// formulas give one point at a time: the azimuth's sine and cosine come from
// the C library, the rest are single IEEE operations.
struct SamplingCursor {
    int i = 1, j = 1;
    SamplingRing ring{};
};
// The cursor at point `first` (0-based, in ring order).
SamplingCursor sampling_cursor(const SubreflectorSampling& g, std::int64_t first);
void sample_block(const SubreflectorSampling& g, SamplingCursor& at, int count, BlockColumns& b);

// The axial Gaussian beam of the analysis's own feed (orientation the
// identity, one beam parameter b for both planes, linear polarisation), its
// phase centre at F.  Its field at a point P, d = P - F = (x, y, z) from the
// phase centre, r = |d|, u = z/b:
//   E = U e,  r^ x E = U g  (the wave's magnetic field is U g / eta0), with
//   U = -j (1 + z/r) Cn exp(-a) (1 + j u)/(1 + u^2) exp(-j phase),
//   a = k rho^2 / (2 b (1 + u^2)),  phase = k z + k rho^2 z / (2 (z^2 + b^2)),
//   e = (1 - x^2 q, -x y q, -x/r),  g = (-x y q, 1 - y^2 q, -y/r),
//   q = 1/(r (r + z)):
// the near field of GAUPAN (Gouy factor and beam widening combined, the
// polarisation without angles), formed in beam_block.
struct BeamConstants {
    double k, b2;
    float inv_b, k_over_2b, Cn;
    Vec3 F;
};
// The beam of the feed's k, bE, Cn and F; bH, s and M are taken to be those
// of the analysis's own feed.
BeamConstants beam_constants(const Feed& feed);

// The field of the beam at the block's points and the reaction term of each.
// With `currents` the physical-optics currents are formed first (every point
// lit: J = (2 U dA / eta0) n^ x g, M = 0) into the J and M columns;
// without, the currents already in the J and M columns (from_records).
void beam_block(const BeamConstants& beam, BlockColumns& b, int count, bool currents);

// Sum of the block's reaction terms in double precision, in a fixed order
// that does not depend on the instruction set.
cdouble block_sum(const BlockColumns& b, int count);

// BLOCK_RECORDS records of a worker, not initialised (the records are
// plain words, each written before it is read).
struct BlockRecords {
    std::unique_ptr<unsigned char[]> bytes{new unsigned char[sizeof(PointRecord) * BLOCK_RECORDS]};
    PointRecord* get() { return reinterpret_cast<PointRecord*>(bytes.get()); }
};

// Records <-> columns.  to_records writes every word; from_records reads
// the position, area, normal and both currents.
void to_records(const BlockColumns& b, int count, PointRecord* records);
void from_records(const PointRecord* records, int count, BlockColumns& b);

// Name of the instruction set the kernels run on.
const char* kernel_target();
