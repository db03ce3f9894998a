/*
 * Rebuilds the subreflector conic and the feed position from the reflector sizes and f/D ratios,
 * gives the surface normals, and lays out the ring sampling. sampling_ring derives each ring from
 * the same ring_count that sample_count iterates, so the point count matches what any sampling
 * pass visits.
 */
#include "analysis/subreflector.h"

#include "constants.h"

#include <cmath>

void DURGEO(float DM, float DS, float fd_main, float fd_eff, int type, float& As, float& Bs, Vec3& O, Vec3& F) {
    const float M = fd_eff / fd_main;  // magnification
    // For example, a magnification of 3 gives e = 2 for a hyperboloid and e = 0.5 for an
    // ellipsoid.
    float e = (M + 1.0f) / (M - 1.0f);
    if (type == ELLIPSOID) e = (M - 1.0f) / (M + 1.0f);
    const float thf = 2.0f * std::atan(1.0f / (4.0f * fd_eff));
    const float ct = std::cos(thf);
    const float st = std::sin(thf);

    float two_c;
    if (type == ELLIPSOID)
        two_c = e * (1.0f - e * ct) * DS / ((1.0f - e * e) * st);
    else
        two_c = e * (e * ct - 1.0f) * DS / ((e * e - 1.0f) * st);
    const float c = two_c / 2.0f;

    // The absolute value serves both conics: c exceeds As for the hyperboloid and is less than As
    // for the ellipsoid.
    As = c / e;
    Bs = std::sqrt(std::fabs(c * c - As * As));
    const float FM = fd_main * DM;
    O = {0.0f, 0.0f, FM - c};
    F = {0.0f, 0.0f, FM - two_c};
}

void HYPNM(const Vec3& P, float As, float Bs, Vec3& n) {
    const float ba = Bs / As;
    const float q = ba * ba;
    const float qz = q * P[2];
    // (x, y, -(Bs/As)^2 z) is proportional to the conic's gradient; divided by its length, it
    // gives the unit normal.
    const float W = std::sqrt(P[0] * P[0] + P[1] * P[1] + qz * qz);
    n = {P[0] / W, P[1] / W, -qz / W};
}

void ELLNM(const Vec3& P, float As, float Bs, Vec3& n) {
    const float ba = Bs / As;
    const float q = ba * ba;
    const float qz = q * P[2];
    const float W = std::sqrt(P[0] * P[0] + P[1] * P[1] + qz * qz);
    n = {-P[0] / W, -P[1] / W, -qz / W};
}

int ring_count(const SubreflectorSampling& g) {
    // Rounds to the nearest count: DS = 1 m and s = 0.1 m give 5.5, which truncates to 5 rings.
    return static_cast<int>(std::fmax(g.DS / (2.0f * g.s) + 0.5f, 0.0f));  // negative, -inf or NaN: no rings
}

SamplingRing sampling_ring(const SubreflectorSampling& g, int i) {
    const int Nr = ring_count(g);
    const float dr = (g.DS / 2.0f) / static_cast<float>(Nr);
    SamplingRing ring;
    ring.rho = (static_cast<float>(i - 1) + 0.5f) * dr;
    const float inner = ring.rho - dr / 2.0f;
    const float outer = ring.rho + dr / 2.0f;
    ring.area = (outer * outer - inner * inner) / 2.0f;  // annulus area / (2 pi)
    const int n = static_cast<int>(2.0f * PI * ring.rho / g.s + 0.5f);
    // For example, n = 7 gives 8 and n = 8 gives 12, so even the centre ring gets 4 points.
    ring.Nphi = 4 * (n / 4) + 4;  // next multiple of 4 above n
    ring.dphi = 2.0f * PI / static_cast<float>(ring.Nphi);
    return ring;
}

std::int64_t sample_count(const SubreflectorSampling& g) {
    std::int64_t count = 0;
    const int Nr = ring_count(g);
    for (int i = 1; i <= Nr; ++i) count += sampling_ring(g, i).Nphi;
    return count;
}
