#pragma once
#include <array>
#include <complex>

// Fixed-size kernels on real and complex 3-vectors and small real matrices.
// Everything is single precision; sums run from the first component to the
// last.  Complex products never conjugate either factor.  Outputs never share
// storage with inputs.

using cfloat = std::complex<float>;
using Vec3 = std::array<float, 3>;    // x, y, z
using CVec3 = std::array<cfloat, 3>;  // complex x, y, z
using Mat3 = std::array<float, 9>;    // 3x3, stored by columns: (i, j) at i + 3 j
using Sph3 = std::array<float, 3>;    // r, theta, phi (radians)

// The 3x3 identity matrix.
inline constexpr Mat3 IDENTITY3 = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Z = a X + b Y.
void VLINC(float a, const Vec3& X, float b, const Vec3& Y, Vec3& Z);

// X . Y
float DOT(const Vec3& X, const Vec3& Y);

// sum_i X_i Y_i, no conjugation: CCDOT((j,0,0), (j,0,0)) = -1.
cfloat CCDOT(const CVec3& X, const CVec3& Y);

// W = A x B with plain complex products.
void CCROSS(const CVec3& A, const CVec3& B, CVec3& W);

// P = A B for A of L x M, B of M x N, P of L x N, all stored by columns.
// Each P(i, j) starts at 0 and collects the terms in increasing k.
void MTMULT(const float* A, const float* B, float* P, int L, int M, int N);

// W = R^T V: the components of V along the three columns of R.
void CVTROT(const CVec3& V, const Mat3& R, CVec3& W);

// Rectangular to spherical (r, theta, phi).  The origin gives (0, 0, 0);
// on the z axis (theta exactly 0 or pi) the azimuth is 0.
void RETSP(const Vec3& X, Sph3& S);

// Unit vectors r^, theta^, phi^ of the direction (theta, phi).
void FFDIRC(float theta, float phi, Vec3& R, Vec3& T, Vec3& P);
void ARADS(const Sph3& S, Vec3& U);  // r^ of (S_theta, S_phi); S_r ignored
void ATHET(const Sph3& S, Vec3& U);  // theta^
void APHI(const Sph3& S, Vec3& U);   // phi^
