#pragma once
#include "analysis/scratch.h"
#include "vector/kernels.h"

// Analysis geometry.  Frame: metres, origin at the main reflector vertex,
// z along the axis toward the main focus at (0, 0, FM).  The subreflector
// conic has its foci at the feed (FM - 2 c_s) and at the main focus (FM);
// local coordinates are relative to the conic centre O = (0, 0, FM - c_s)
// and the sampled branch is local z > 0.

// Surface type codes.
inline constexpr int HYPERBOLOID = 1;  // Cassegrain
inline constexpr int ELLIPSOID = 2;    // Gregorian

// Rebuilds the subreflector conic and the feed position from the diameters
// (metres), the main f/D and the feed's effective f/D.  The rim of diameter
// DS is seen from the feed under theta_f = 2 atan(1/(4 fd_eff)).
void DURGEO(float DM, float DS, float fd_main, float fd_eff, int type, float& As, float& Bs, Vec3& O, Vec3& F);

// Unit normals of the hyperboloid z^2/As^2 - rho^2/Bs^2 = 1 and of the
// ellipsoid z^2/As^2 + rho^2/Bs^2 = 1 at the local point P; both have a
// negative z component (toward the feed).
void HYPNM(const Vec3& P, float As, float Bs, Vec3& n);
void ELLNM(const Vec3& P, float As, float Bs, Vec3& n);

// Samples the subreflector on rings of width close to the spacing s over the
// projected disc of diameter DS, shifted laterally by (x0, y0), and writes
// the point records 2 .. N + 1 and then the header record (N, 1, zeros).
// Streams through the file's block buffer; memory does not grow with N.
void SUBGEO(float DS, float As, float Bs, float x0, float y0, int type, const Vec3& O, float s, ScratchFile& file);
