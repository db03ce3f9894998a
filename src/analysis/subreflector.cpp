#include "analysis/subreflector.h"

#include <cmath>

namespace {
}

void DURGEO(float DM, float DS, float fd_main, float fd_eff, int type, float& As, float& Bs, Vec3& O, Vec3& F)
{
    const float M = fd_eff / fd_main;  // magnification
    float e = (M + 1.0f) / (M - 1.0f);
    if (type == ELLIPSOID)
        e = (M - 1.0f) / (M + 1.0f);
    const float thf = 2.0f * std::atan(1.0f / (4.0f * fd_eff));
    const float ct = std::cos(thf);
    const float st = std::sin(thf);

    float two_c;
    if (type == ELLIPSOID)
        two_c = e * (1.0f - e * ct) * DS / ((1.0f - e * e) * st);
    else
        two_c = e * (e * ct - 1.0f) * DS / ((e * e - 1.0f) * st);
    const float c = two_c / 2.0f;

    As = c / e;
    Bs = std::sqrt(std::fabs(c * c - As * As));
    const float FM = fd_main * DM;
    O = {0.0f, 0.0f, FM - c};
    F = {0.0f, 0.0f, FM - two_c};
}

void HYPNM(const Vec3& P, float As, float Bs, Vec3& n)
{
    const float ba = Bs / As;
    const float q = ba * ba;
    const float qz = q * P[2];
    const float W = std::sqrt(P[0] * P[0] + P[1] * P[1] + qz * qz);
    n = {P[0] / W, P[1] / W, -qz / W};
}

void ELLNM(const Vec3& P, float As, float Bs, Vec3& n)
{
    const float ba = Bs / As;
    const float q = ba * ba;
    const float qz = q * P[2];
    const float W = std::sqrt(P[0] * P[0] + P[1] * P[1] + qz * qz);
    n = {-P[0] / W, -P[1] / W, -qz / W};
}

void SUBGEO(float DS, float As, float Bs, float x0, float y0, int type, const Vec3& O, float s, ScratchFile& file)
{
    PointWriter out(file);
    const std::int32_t count =
        sample_subreflector(DS, As, Bs, x0, y0, type, O, s, [&](const PointRecord& p) { out.put(p); });
    out.flush();

    HeaderRecord h;
    h.w[0] = count;
    h.w[1] = 1;
    write_header(file, h);
}
