// Minimum-blockage solvers: the subreflector is exactly as large as the shadow
// of the feed aperture on the main aperture.
//
// With tau = tan(TE/2) and kappa = tan(TE) every design obeys
//   (R1) 2 FS = FM - LM                       foci at the feed and the main focus
//   (R2) DS = FM DF / (2 FS - LP)             feed aperture LP in front of the
//                                             phase centre, 2 FS - LP from the
//                                             main focus (LP = 0: DRGEOB family)
//   (R3) TE = atan(8 DM FM DS / (32 FS FM DM + T DS (16 FM^2 - DM^2)))
//                                             rim on the ray main focus -> main rim
//   (R4) LS = 2 T DM FS / (T DM - 4 FM tau)
//   (R5) A = LS - FS
// R3 is the principal arctangent of one quotient, so TE stays within +-90
// degrees; a negative denominator gives a negative TE, carried on as it is.
//
// Every formula is evaluated in float, one named intermediate at a time, with
// the grouping in which it is written and products from left to right.  When
// a quadratic has no real roots the solver returns at once, leaving 0 in the
// quantity of its quadratic and every other output as it was.

#include "geometry/solvers.h"

#include "geometry/roots.h"

#include <cmath>

namespace {

using roots::larger;
using roots::real_roots;
using roots::sign_rule;

// (R3): feed half subtended angle that puts the subreflector rim, at radius
// DS/2, on the line from the main focus to the main-reflector rim.
float feed_angle(float T, float DM, float FM, float DS, float FS) {
    return std::atan(8.0f * DM * FM * DS / (32.0f * FS * FM * DM + T * DS * (16.0f * (FM * FM) - DM * DM)));
}

// (R4): feed phase centre to subreflector vertex.
float feed_to_vertex(float T, float DM, float FM, float FS, float TE) {
    const float tau = std::tan(TE / 2.0f);
    return 2.0f * T * DM * FS / (T * DM - 4.0f * FM * tau);
}

}  // namespace

// ---------------------------------------------------------------------------
// Phase centre in the feed aperture.

void DRGEOB1(float T, float DM, float FM, float LM, float DF, float& DS, float& LS, float& A, float& FS, float& TE) {
    FS = (FM - LM) / 2.0f;
    DS = FM * DF / (2.0f * FS);
    TE = feed_angle(T, DM, FM, DS, FS);
    LS = feed_to_vertex(T, DM, FM, FS, TE);
    A = LS - FS;
}

void DRGEOB2(float T, float DM, float FM, float TE, float DF, float& LM, float& DS, float& LS, float& A, float& FS) {
    const float kappa = std::tan(TE);
    // R2 in R3 with the positive square root; a negative radicand (angle too
    // wide for this main reflector and feed) gives NaN throughout.
    FS = std::sqrt((8.0f * FM * DM * DF - kappa * T * DF * (16.0f * (FM * FM) - DM * DM)) / (64.0f * kappa * DM));
    LS = feed_to_vertex(T, DM, FM, FS, TE);
    DS = FM * DF / (2.0f * FS);
    A = LS - FS;
    LM = FM - 2.0f * FS;
}

void DRGEOB3(float T, float DM, float FM, float DS, float DF, float& LM, float& LS, float& A, float& FS, float& TE) {
    FS = FM * DF / (2.0f * DS);
    LM = FM - 2.0f * FS;
    TE = feed_angle(T, DM, FM, DS, FS);
    LS = feed_to_vertex(T, DM, FM, FS, TE);
    A = LS - FS;
}

void DRGEOB4(float T, float DM, float LM, float DS, float DF, float& FM, float& LS, float& A, float& FS, float& TE) {
    FS = LM * DF / (2.0f * (DS - DF));
    FM = 2.0f * FS + LM;
    TE = feed_angle(T, DM, FM, DS, FS);
    LS = feed_to_vertex(T, DM, FM, FS, TE);
    A = LS - FS;
}

bool DRGEOB5(float T, float DM, float DS, float TE, float DF, float& FM, float& LM, float& LS, float& A, float& FS) {
    const float kappa = std::tan(TE);
    FM = 0.0f;
    // R2 in R3, a quadratic in FM.
    const float c0 = -T * (DM * DM) * (DS * DS);
    const float c1 = -8.0f * DM * (DS * DS) / kappa;
    const float c2 = 16.0f * (DF * DM + T * (DS * DS));
    float r1, r2;
    if (!real_roots(c0, c1, c2, r1, r2)) return false;
    FM = larger(r1, r2);
    FS = FM * DF / (2.0f * DS);
    LM = FM - 2.0f * FS;
    LS = feed_to_vertex(T, DM, FM, FS, TE);
    A = LS - FS;
    return true;
}

bool DRGEOB6(float T, float DM, float LM, float TE, float DF, float& FM, float& DS, float& LS, float& A, float& FS) {
    const float kappa = std::tan(TE);
    FM = 0.0f;
    // R1 and R2 in R3, a quadratic in FM.
    const float c0 = kappa * DM * (16.0f * (LM * LM) - T * DF * DM);
    const float c1 = -8.0f * DM * (4.0f * kappa * LM + DF);
    const float c2 = 16.0f * kappa * (T * DF + DM);
    float r1, r2;
    if (!real_roots(c0, c1, c2, r1, r2)) return false;
    FM = larger(r1, r2);
    FS = (FM - LM) / 2.0f;
    DS = FM * DF / (2.0f * FS);
    LS = feed_to_vertex(T, DM, FM, FS, TE);
    A = LS - FS;
    return true;
}

bool DRGEOB7(float T, float DM, float LS, float TE, float DF, float& FM, float& LM, float& DS, float& A, float& FS) {
    const float kappa = std::tan(TE);
    const float tau = std::tan(TE / 2.0f);
    FM = 0.0f;
    // FS from R4 and DS from R2, both put into R3: a quadratic in FM.
    const float c0 = kappa * (DM * DM) * (16.0f * (LS * LS) - T * DF * DM);
    const float c1 = -8.0f * DM * (16.0f * T * kappa * tau * (LS * LS) + DF * DM);
    const float c2 = 16.0f * kappa * (T * DF * DM + 16.0f * (tau * tau) * (LS * LS));
    float r1, r2;
    if (!real_roots(c0, c1, c2, r1, r2)) return false;
    // Cassegrain: roots of opposite sign, the positive one.  Gregorian: two
    // positive roots; the larger puts FS near zero, so the smaller is taken.
    FM = sign_rule(r1, r2);
    FS = (T * DM - 4.0f * tau * FM) * LS / (2.0f * T * DM);
    LM = FM - 2.0f * FS;
    DS = FM * DF / (2.0f * FS);
    A = LS - FS;
    return true;
}

// ---------------------------------------------------------------------------
// Phase centre LP behind the feed aperture.

void DRGEOP1(float T, float LP, float DM, float FM, float LM, float DF, float& DS, float& LS, float& A, float& FS,
             float& TE) {
    FS = (FM - LM) / 2.0f;
    DS = FM * DF / (2.0f * FS - LP);
    TE = feed_angle(T, DM, FM, DS, FS);
    LS = feed_to_vertex(T, DM, FM, FS, TE);
    A = LS - FS;
}

bool DRGEOP2(float T, float LP, float DM, float FM, float TE, float DF, float& LM, float& DS, float& LS, float& A,
             float& FS) {
    const float kappa = std::tan(TE);
    // R2 in R3, a quadratic in the subreflector diameter x.  Nothing is set
    // beforehand: without real roots all outputs keep their values.
    const float c0 = -16.0f * kappa * (FM * FM) * DF * DM;
    const float c1 = -16.0f * kappa * LP * FM * DM;
    const float c2 = 8.0f * FM * DM - T * kappa * (16.0f * (FM * FM) - DM * DM);
    float r1, r2;
    if (!real_roots(c0, c1, c2, r1, r2)) return false;
    const float x = larger(r1, r2);
    FS = x * c2 / (32.0f * kappa * FM * DM);  // R3 solved for FS
    LS = feed_to_vertex(T, DM, FM, FS, TE);
    DS = FM * DF / (2.0f * FS - LP);
    A = LS - FS;
    LM = FM - 2.0f * FS;
    return true;
}

void DRGEOP3(float T, float LP, float DM, float FM, float DS, float DF, float& LM, float& LS, float& A, float& FS,
             float& TE) {
    FS = (FM * DF / DS + LP) / 2.0f;
    LM = FM - 2.0f * FS;
    TE = feed_angle(T, DM, FM, DS, FS);
    LS = feed_to_vertex(T, DM, FM, FS, TE);
    A = LS - FS;
}

void DRGEOP4(float T, float LP, float DM, float LM, float DS, float DF, float& FM, float& LS, float& A, float& FS,
             float& TE) {
    FS = (DS * LP + LM * DF) / (2.0f * (DS - DF));
    FM = 2.0f * FS + LM;
    TE = feed_angle(T, DM, FM, DS, FS);
    LS = feed_to_vertex(T, DM, FM, FS, TE);
    A = LS - FS;
}

bool DRGEOP5(float T, float LP, float DM, float DS, float TE, float DF, float& FM, float& LM, float& LS, float& A,
             float& FS) {
    const float kappa = std::tan(TE);
    FM = 0.0f;
    // R2 in R3, a quadratic in FM (with LP = 0 the DRGEOB5 one times kappa).
    const float c0 = -T * kappa * (DM * DM) * (DS * DS);
    const float c1 = 16.0f * kappa * DM * DS * LP - 8.0f * DM * (DS * DS);
    const float c2 = 16.0f * kappa * (DF * DM + T * (DS * DS));
    float r1, r2;
    if (!real_roots(c0, c1, c2, r1, r2)) return false;
    FM = larger(r1, r2);
    FS = (FM * DF / DS + LP) / 2.0f;
    LM = FM - 2.0f * FS;
    LS = feed_to_vertex(T, DM, FM, FS, TE);
    A = LS - FS;
    return true;
}

bool DRGEOP6(float T, float LP, float DM, float LM, float TE, float DF, float& FM, float& DS, float& LS, float& A,
             float& FS) {
    const float kappa = std::tan(TE);
    FS = 0.0f;
    // R1 and R2 in R3, a quadratic in FS.
    const float c0 = T * kappa * DF * (16.0f * (LM * LM) - DM * DM) - 8.0f * DM * DF * LM;
    const float c1 = 32.0f * kappa * (2.0f * T * DF * LM - DM * LP) - 16.0f * DM * DF;
    const float c2 = 64.0f * kappa * (T * DF + DM);
    float r1, r2;
    if (!real_roots(c0, c1, c2, r1, r2)) return false;
    FS = larger(r1, r2);
    FM = 2.0f * FS + LM;
    DS = FM * DF / (2.0f * FS - LP);
    LS = feed_to_vertex(T, DM, FM, FS, TE);
    A = LS - FS;
    return true;
}

bool DRGEOP7(float T, float LP, float DM, float LS, float TE, float DF, float& FM, float& LM, float& DS, float& A,
             float& FS) {
    const float kappa = std::tan(TE);
    const float tau = std::tan(TE / 2.0f);
    FS = 0.0f;
    // FM from R4 and DS from R2, both put into R3: a quadratic in FS.  Its
    // constant term vanishes in exact arithmetic (kappa (1 - tau^2) = 2 tau),
    // so one root is zero up to rounding and the other is the design's FS.
    const float c0 = T * DF * DM * (LS * LS) * (kappa * (1.0f - tau * tau) - 2.0f * tau);
    const float c1 = 4.0f * T * DM * DF * LS * (tau - kappa) - 32.0f * kappa * LP * (tau * tau) * (LS * LS);
    const float c2 = 4.0f * kappa * (T * DF * DM + 16.0f * (tau * tau) * (LS * LS));
    float r1, r2;
    if (!real_roots(c0, c1, c2, r1, r2)) return false;
    FS = larger(r1, r2);
    FM = T * DM * (LS - 2.0f * FS) / (4.0f * tau * LS);
    LM = FM - 2.0f * FS;
    DS = FM * DF / (2.0f * FS - LP);
    A = LS - FS;
    return true;
}
