#pragma once
#include "vector/kernels.h"

#include <cstdint>

// The subreflector of the analysis: its conic rebuilt from the design, and
// its sample points.  Frame: metres, origin at the main reflector vertex,
// z along the axis toward the main focus at (0, 0, FM).  The subreflector
// conic has its foci at the feed (FM - 2 c_s) and at the main focus (FM);
// local coordinates are relative to the conic centre O = (0, 0, FM - c_s)
// and the sampled branch is local z > 0.

// Surface type codes.
inline constexpr int HYPERBOLOID = 1;  // Cassegrain
inline constexpr int ELLIPSOID = 2;    // Gregorian

// DURGEO: rebuilds the subreflector conic and the feed position from the diameters
// (metres), the main f/D and the feed's effective f/D.  The rim of diameter
// DS is seen from the feed under theta_f = 2 atan(1/(4 fd_eff)).
void DURGEO(float DM, float DS, float fd_main, float fd_eff, int type, float& As, float& Bs, Vec3& O, Vec3& F);

// HYPNM, ELLNM: unit normals of the hyperboloid z^2/As^2 - rho^2/Bs^2 = 1 and of the
// ellipsoid z^2/As^2 + rho^2/Bs^2 = 1 at the local point P; both have a
// negative z component (toward the feed).
void HYPNM(const Vec3& P, float As, float Bs, Vec3& n);
void ELLNM(const Vec3& P, float As, float Bs, Vec3& n);

// The sampling of the subreflector: rings of width close to the spacing s
// over the projected disc of diameter DS, shifted laterally by (x0, y0).
struct SubreflectorSampling {
    float DS, As, Bs, x0, y0;
    int type;
    Vec3 O;
    float s;
};

// One ring: radius of the ring centre, annulus area over 2 pi, azimuth step
// and number of points (a multiple of 4).
struct SamplingRing {
    float rho, area, dphi;
    int Nphi;
};

// Number of rings, ring i (1 .. ring_count), and the number of points.
int ring_count(const SubreflectorSampling& g);
SamplingRing sampling_ring(const SubreflectorSampling& g, int i);
std::int64_t sample_count(const SubreflectorSampling& g);
