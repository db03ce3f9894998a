#pragma once
#include "radiation/diffraction.h"

// The subreflector currents' field on the two cuts of the main reflector
// (radiate_to_main in diffraction.h) in about N log N operations instead of
// every current element against every field point.  Double precision.
//
// The method (multilevel physical optics: Boag, "A fast physical optics
// (FPO) algorithm for high frequency scattering", IEEE Trans. AP-52, 2004;
// the same idea as the non-uniform grid of Boag and Letrou for the field of
// a source on a curve):
//
// A patch p of current elements with centre c_p and radius r_p (the largest
// |P' - c_p| of its elements) radiates, at the point P of the main
// reflector's cut, R_p = |P - c_p|,
//     E_p(P) = exp(-j k R_p) / R_p * F_p(P),
//     F_p(P) = sum over its elements of the pair field (diffraction.h) times R_p exp(j k R_p).
// With the distance and the phase to the centre taken out, the phase left in
// F_p is k (|P - P'| - R_p) = -k R^.(P' - c_p) + O(k r_p^2 / R_p): along the
// cut, parametrised by the angle beta of P seen from c_p in the cut's plane,
// it changes by at most
//     W_p = k r_p (1 + r_p / R_min) + W_0  radians per radian
// (R_min a lower bound of the distance from the subreflector to the cut,
// W_0 = 4 for the slower changes of the near-field amplitudes); F_p is a
// function of beta band-limited to W_p.  F_p is therefore sampled on a
// uniform grid in beta of step h_p = pi / (s W_p) (s the oversampling over
// Nyquist) spanning the cut, with order/2 extra samples at each end, and
// read anywhere by Lagrange interpolation of `order` points.  For a function
// of band W the error of that interpolation is at most
//     (W h)^n / n! * prod |t - t_i|  <=  (pi/s)^n (1*3*...*(n-1))^2 / (2^n n!)
// of its amplitude (n = order, t_i the nodes, t in the central interval):
// 2.4e-3 at s = 2.5, n = 10 (3.8e-4 at s = 3, 2.4e-2 at s = 2), each level
// adding its own.  W_p is a worst case (every element at r_p, the cut seen
// broadside); on the typical Cassegrain and Gregorian (TE 20 degrees, 12 dB)
// at 20 to 100 wavelengths the defaults give the field to 2e-5 of its peak,
// the gain to 1e-5 dB and the pattern to 1e-4 dB down to the fifth sidelobe
// (tests/radiation/test_fast_field.cpp).  The parameters are chosen from
// the wavelength and the distances: the leaf side in wavelengths, W_p from
// k, r_p and R_min, h_p from W_p; `oversampling` and `order` set the error.
//
// Levels: the subreflector's projected half disc (each cut takes the
// elements on one side of its plane of symmetry, as radiate_to_main does)
// is split by a quadtree into square leaf patches of at most `leaf`
// wavelengths (the box halved until its cells are no larger).
// A leaf's F is computed at its grid points by the pair kernel
// (diffraction_kernels.h).  Four patches make their parent: the parent's F
// at its own grid (about twice as fine, as W doubles with the size) is the
// sum of its children's, each interpolated at the parent's grid point
// (beta seen from the child's centre) and moved to the parent's centre,
//     F_parent(P) += F_child(P) (R_parent / R_child) exp(-j k (R_child - R_parent)).
// The top patches (the root, or the level where a patch's grid would have
// more points than the cut) are interpolated at the cut's points directly.
// Cost: N elements times the leaf grid (some 40 points), then per level
// (number of patches) x (grid points) x 4 x order, which halves from a level
// to the next (a patch's grid grows as its side, their number falls as its
// area): O(N + M log N) for M field points, against N M for the pair sum.
// The grids' points on the cut (the ray's meeting with the meridian below,
// its distance and phase) and the interpolations from a child to its
// parent's grid run vectorised across grid points (cut_points and
// interpolate_patch, diffraction_kernels.h); a leaf's sources are laid out
// for the pair kernel in its worker's scratch.  The workers allocate
// nothing (in_runs).  With the currents and the aperture's gain, one
// antenna takes some 20 ms of processor time on one worker for a
// 100-wavelength subreflector on a 1,000-wavelength main reflector (the
// pair sum 0.85 s), 17 ms of wall time on two; 85 ms at 200 on 2,000 and
// 0.9 s at 400 on 4,000 (bench/bench_diffraction.cpp, two workers,
// processor time).
//
// The parametrisation: the cut is the meridian z = rho^2 / (4 FM) in the
// plane phi = 0 (or 90 degrees), u the coordinate along the plane's axis; a
// centre (u_c, z_c) inside the paraboloid (z_c > u_c^2 / (4 FM)) sees the
// meridian with beta = atan2(u - u_c, z_c - z) increasing along it, and the
// ray from the centre at beta meets it once:
//     t = 2 (4 FM z_c - u_c^2) / (B + sqrt(B^2 + 4 sin^2(beta) (4 FM z_c - u_c^2))),
//     B = 2 u_c sin(beta) + 4 FM cos(beta).
// Where that fails (a centre outside, a grid reaching beta = +-pi), the cut
// is computed by the pair sum instead.
//
// Threads: the leaves, then each level's patches, then the field points are
// split into contiguous runs among the workers; each value is computed by
// one worker in a fixed order (children in their quadtree order, patches in
// theirs), so the result does not depend on the number of workers.

struct FastFieldAccuracy {
    double oversampling = 2.5;  // samples per Nyquist interval of a patch's band
    int order = 10;             // Lagrange points of an interpolation (even, 2 to 16)
    double leaf = 4.0;          // side of a leaf patch, wavelengths (at most)
};

// What radiate_to_main computes without `magnetic` (Ex and Ez on phi = 0,
// Ex on phi = 90 degrees, the others zero), by the method above.
void radiate_to_main_fast(const DualReflector& d, const CurrentElements& J, int threads, MainReflectorField& f,
                          const FastFieldAccuracy& a = {});

// The work of radiate_to_main_fast for d at the sampling s, in pair
// equivalents (one pair kernel evaluation a unit), estimated without
// computing the field: the elements times a leaf's grid (each cut takes half
// of them), plus the field points of both cuts times (order + 100), the
// interpolations and the aperture's integrals at a few tens of angles.
// Where the main reflector's rim is more than 160 degrees off the axis seen
// from its focus (f/D below 0.044), where the grids may not fit and the pair
// sum may be run, the pair sum's count (diffraction_pairs) instead.  Bounded
// by DIFFRACTION_PAIR_CAP on the program path.
double fast_field_work(const DualReflector& d, const DiffractionSampling& s, const FastFieldAccuracy& a = {});
