// Quadratic roots, total length and the seven no-condition solvers.
//
// Geometry: paraboloidal main reflector (vertex at axial position 0, focus at
// FM), feed phase centre at LM, subreflector with its foci at the feed and at
// the main focus (hyperboloid for T = -1, ellipsoid for T = +1), its vertex
// LS beyond the feed.  With t = tan(TE/2), s = sin(TE) and
// Q = DM^2 + 16 FM^2 every returned design satisfies
//   FM = LM + 2 FS,   LS = A + FS,
//   DS (1/s + T Q/(8 FM DM)) = 4 A,   T DM (LS - 2 FS) = 4 LS FM t.
//
// Every formula is evaluated in float, one named intermediate at a time and
// with the grouping in which it is written, products from left to right, so
// that tables agree digit for digit with earlier runs.  Nothing is guarded:
// a zero denominator or a negative radicand simply yields inf or NaN.

#include "geometry/solvers.h"

#include "geometry/roots.h"

#include <cmath>

namespace {

using roots::larger;
using roots::real_roots;
using roots::sign_rule;
using roots::smaller;

// Complex quotient (ar + i ai)/(br + i bi) by Smith's scaling, in float.  For a
// real divisor (bi = 0) it reduces to the plain quotients ar/br and ai/br.
std::complex<float> cdiv(float ar, float ai, float br, float bi) {
    if (std::fabs(br) >= std::fabs(bi)) {
        const float r = bi / br;
        const float den = br + bi * r;
        return {(ar + ai * r) / den, (ai - ar * r) / den};
    }
    const float r = br / bi;
    const float den = bi + br * r;
    return {(ar * r + ai) / den, (ai * r - ar) / den};
}

}  // namespace

void QUADR(float c0, float c1, float c2, std::complex<float>& r1, std::complex<float>& r2, int& flag) {
    const float D = c1 * c1 - 4.0f * c0 * c2;
    flag = D < 0.0f ? 1 : 0;
    const float sigma = c1 < 0.0f ? -1.0f : 1.0f;
    // Principal square root of the discriminant.
    float wr = 0.0f;
    float wi = 0.0f;
    if (D >= 0.0f) {
        wr = std::sqrt(D);
    } else {
        wi = std::sqrt(-D);
    }
    // q = -(sigma w + c1)/2: the root of larger magnitude times c2, free of
    // cancellation between c1 and the square root.
    const float qr = -(sigma * wr + c1) / 2.0f;
    const float qi = -(sigma * wi) / 2.0f;
    r1 = std::complex<float>(qr / c2, qi / c2);
    r2 = cdiv(c0, 0.0f, qr, qi);
}

void total_length(float T, float FM, float DS, float A, float FS, float& TL) {
    if (T == -1.0f) {
        // Axial position of the hyperboloid's rim: the rim lies at radius DS/2,
        // A sqrt(rho^2/b^2 + 1) beyond the centre (b^2 = FS^2 - A^2), and the
        // centre sits FS in front of the main focus.
        const float root = std::sqrt(DS * DS / (4.0f * (FS * FS - A * A)) + 1.0f);
        TL = A * root + FM - FS;
    } else if (T == 1.0f) {
        // Axial position of the ellipsoid's far vertex, LM + LS.
        TL = FM + A - FS;
    }
}

void DRGEON1(float T, float DM, float LM, float LS, float TE, float& FM, float& DS, float& A, float& FS) {
    const float t = std::tan(TE / 2.0f);
    const float s = std::sin(TE);
    FS = LS * (T * DM - 4.0f * LM * t) / (2.0f * T * DM + 8.0f * LS * t);
    FM = 2.0f * FS + LM;
    A = LS - FS;
    const float Q = DM * DM + 16.0f * (FM * FM);
    DS = 4.0f * (LS - FS) / (1.0f / s + T * Q / (8.0f * FM * DM));
}

void DRGEON2(float T, float DM, float FM, float LM, float TE, float& DS, float& LS, float& A, float& FS) {
    const float t = std::tan(TE / 2.0f);
    const float s = std::sin(TE);
    const float Q = DM * DM + 16.0f * (FM * FM);
    A = (FM - LM) * (T * DM + 4.0f * FM * t) / (2.0f * (T * DM - 4.0f * FM * t));
    LS = (FM - LM) * T * DM / (T * DM - 4.0f * FM * t);
    FS = (FM - LM) / 2.0f;
    DS = 16.0f * s * DM * FM * (FM - LM) * (T * DM + 4.0f * FM * t) /
         (8.0f * FM * DM * (T * DM - 4.0f * FM * t) + s * Q * (DM - 4.0f * T * FM * t));
}

void DRGEON3(float T, float DM, float FM, float LS, float TE, float& LM, float& DS, float& A, float& FS) {
    const float t = std::tan(TE / 2.0f);
    const float s = std::sin(TE);
    const float Q = DM * DM + 16.0f * (FM * FM);
    LM = FM - LS + 4.0f * LS * FM * t / (T * DM);
    DS = 16.0f * s * FM * LS * (T * DM + 4.0f * FM * t) / (8.0f * T * FM * DM + s * Q);
    A = LS * (T * DM + 4.0f * FM * t) / (2.0f * T * DM);
    FS = LS * (T * DM - 4.0f * FM * t) / (2.0f * T * DM);
}

namespace {

// LM, A and FS from DM, FM, LS and TE: the closing steps shared by the
// solvers whose quadratic yields DM or FM (the third, fourth and fifth
// formulas of the case with DM, FM and LS given, DS left alone).
void close_from_dm_fm_ls(float T, float DM, float FM, float LS, float TE, float& LM, float& A, float& FS) {
    const float t = std::tan(TE / 2.0f);
    LM = FM - LS + 4.0f * LS * FM * t / (T * DM);
    A = LS * (T * DM + 4.0f * FM * t) / (2.0f * T * DM);
    FS = LS * (T * DM - 4.0f * FM * t) / (2.0f * T * DM);
}

}  // namespace

bool DRGEON4(float T, float FM, float DS, float LS, float TE, float& DM, float& LM, float& A, float& FS) {
    const float t = std::tan(TE / 2.0f);
    const float s = std::sin(TE);
    DM = 0.0f;
    // The rim relation with LM eliminated, read as a quadratic in DM.
    const float c0 = 16.0f * (FM * FM) * s * (DS - 4.0f * LS * t);
    const float c1 = 8.0f * T * FM * (DS - 2.0f * LS * s);
    const float c2 = DS * s;
    float r1, r2;
    if (!real_roots(c0, c1, c2, r1, r2)) return false;
    DM = larger(r1, r2);
    close_from_dm_fm_ls(T, DM, FM, LS, TE, LM, A, FS);
    return true;
}

bool DRGEON5(float T, float LM, float DS, float LS, float TE, float& DM, float& FM, float& A, float& FS) {
    const float t = std::tan(TE / 2.0f);
    const float s = std::sin(TE);
    FS = 0.0f;
    // Quadratic in FS; neither LM nor the type enters it.  Its larger root is
    // the degenerate FS = LS (subreflector vertex at the main focus).
    const float c0 = LS * LS * (s * t * (8.0f * LS - DS * t) - DS * (s + 2.0f * t));
    const float c1 = 4.0f * DS * LS * (s + t) - 24.0f * s * t * (LS * LS);
    const float c2 = 4.0f * s * (4.0f * LS * t - DS);
    float r1, r2;
    if (!real_roots(c0, c1, c2, r1, r2)) return false;
    FS = smaller(r1, r2);
    FM = 2.0f * FS + LM;
    A = LS - FS;
    DM = 4.0f * t * LS * (2.0f * FS + LM) / (T * (LS - 2.0f * FS));
    return true;
}

void DRGEON6(float T, float DM, float FM, float DS, float TE, float& LM, float& LS, float& A, float& FS) {
    const float t = std::tan(TE / 2.0f);
    const float s = std::sin(TE);
    const float Q = DM * DM + 16.0f * (FM * FM);
    const float W = 8.0f * FM * DM + T * s * Q;
    const float N = 8.0f * T * (DM * DM) * FM * (DS - 2.0f * FM * s) -
                    32.0f * t * (FM * FM) * DM * (2.0f * FM * s + DS) - 4.0f * T * DS * s * t * FM * Q +
                    s * DS * DM * Q;
    LS = T * DS * W / (16.0f * s * FM * (T * DM + 4.0f * FM * t));
    A = DS * W / (32.0f * s * DM * FM);
    FS = DS * W * (T * DM - 4.0f * FM * t) / (32.0f * s * FM * DM * (T * DM + 4.0f * FM * t));
    LM = -N / (16.0f * s * DM * FM * (T * DM + 4.0f * FM * t));
}

bool DRGEON7(float T, float DM, float DS, float LS, float TE, float& FM, float& LM, float& A, float& FS) {
    const float t = std::tan(TE / 2.0f);
    const float s = std::sin(TE);
    FM = 0.0f;
    // The quadratic of the case with FM, DS and LS given, read in FM.
    const float c0 = -s * (DM * DM) * DS;
    const float c1 = 8.0f * T * DM * (2.0f * LS * s - DS);
    const float c2 = 16.0f * s * (4.0f * LS * t - DS);
    float r1, r2;
    if (!real_roots(c0, c1, c2, r1, r2)) return false;
    FM = sign_rule(r1, r2);
    close_from_dm_fm_ls(T, DM, FM, LS, TE, LM, A, FS);
    return true;
}
