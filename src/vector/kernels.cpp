/*
 * Single-precision kernels on 3-vectors and small column-major matrices. RETSP turns a point into
 * spherical coordinates, and FFDIRC builds r^, theta^ and phi^ of a direction through ARADS, ATHET
 * and APHI, so theta and phi field components can be turned into x, y, z. Every sum is written as
 * an explicit chain in a fixed order, first term to last, so it rounds the same way on every call.
 */
#include "vector/kernels.h"

#include "constants.h"

#include <cmath>

void VLINC(float a, const Vec3& X, float b, const Vec3& Y, Vec3& Z) {
    for (int i = 0; i < 3; ++i) {
        // Each product is rounded on its own before the sum.
        const float ax = a * X[i];
        const float by = b * Y[i];
        Z[i] = ax + by;
    }
}

float DOT(const Vec3& X, const Vec3& Y) {
    float s = X[0] * Y[0];
    s = s + X[1] * Y[1];
    s = s + X[2] * Y[2];
    return s;
}

cfloat CCDOT(const CVec3& X, const CVec3& Y) {
    cfloat s = X[0] * Y[0];
    s = s + X[1] * Y[1];
    s = s + X[2] * Y[2];
    return s;
}

void CCROSS(const CVec3& A, const CVec3& B, CVec3& W) {
    W[0] = A[1] * B[2] - A[2] * B[1];
    W[1] = A[2] * B[0] - A[0] * B[2];
    W[2] = A[0] * B[1] - A[1] * B[0];
}

void MTMULT(const float* A, const float* B, float* P, int L, int M, int N) {
    for (int j = 0; j < N; ++j) {
        for (int i = 0; i < L; ++i) {
            float s = 0.0f;
            // Column-major indexing: A(i, k) sits at i + L k and B(k, j) at k + M j.
            for (int k = 0; k < M; ++k) s = s + A[i + L * k] * B[k + M * j];
            P[i + L * j] = s;
        }
    }
}

void CVTROT(const CVec3& V, const Mat3& R, CVec3& W) {
    for (int i = 0; i < 3; ++i) {
        // Row i of R^T is column i of R, stored at 3i to 3i + 2.
        cfloat s = R[0 + 3 * i] * V[0];
        s = s + R[1 + 3 * i] * V[1];
        s = s + R[2 + 3 * i] * V[2];
        W[i] = s;
    }
}

void RETSP(const Vec3& X, Sph3& S) {
    const float x = X[0], y = X[1], z = X[2];
    const float r = std::sqrt(x * x + y * y + z * z);
    S = {r, 0.0f, 0.0f};
    // Catches both the origin and a NaN radius, which return with theta = phi = 0.
    if (!(r > 0.0f)) return;
    const float theta = std::acos(z / r);
    S[1] = theta;
    if (theta == 0.0f || theta == PI) return;  // on the axis the azimuth is defined as 0
    S[2] = std::atan2(y, x);
}

void ARADS(const Sph3& S, Vec3& U) {
    const float st = std::sin(S[1]), ct = std::cos(S[1]);
    const float sp = std::sin(S[2]), cp = std::cos(S[2]);
    U = {st * cp, st * sp, ct};
}

void ATHET(const Sph3& S, Vec3& U) {
    const float st = std::sin(S[1]), ct = std::cos(S[1]);
    const float sp = std::sin(S[2]), cp = std::cos(S[2]);
    U = {ct * cp, ct * sp, -st};
}

void APHI(const Sph3& S, Vec3& U) {
    // phi^ depends only on the azimuth, so theta is not read.
    const float sp = std::sin(S[2]), cp = std::cos(S[2]);
    U = {-sp, cp, 0.0f};
}

void FFDIRC(float theta, float phi, Vec3& R, Vec3& T, Vec3& P) {
    // The radius 1 is never read, since the three unit-vector kernels ignore S_r.
    const Sph3 S = {1.0f, theta, phi};
    ARADS(S, R);
    ATHET(S, T);
    APHI(S, P);
}
