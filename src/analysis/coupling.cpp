#include "analysis/coupling.h"

namespace {
constexpr float ETA0 = 376.73f;  // free-space wave impedance, ohms
}

cfloat POWCOG(ScratchFile& file, float k, const Vec3& T, const Mat3& R, const Vec3& O, const Vec3& F,
              const Mat3& M, const PATG& patg)
{
    HeaderRecord h;
    read_header(file, h);
    const std::int32_t N = h.w[0];

    cfloat S(0.0f, 0.0f);
    for_each_point(file, N, false, [&](PointRecord& p) {
        // Place the point and its currents.
        Vec3 rel, rot, X;
        VLINC(1.0f, p.pos, -1.0f, O, rel);
        MTMULT(rel.data(), R.data(), rot.data(), 1, 3, 3);
        for (int j = 0; j < 3; ++j)
            X[j] = rot[j] + O[j] + T[j];
        CVec3 J, Mc;
        CVTROT(p.J, R, J);
        CVTROT(p.M, R, Mc);

        // Direction and distance seen from the feed.
        Vec3 d;
        VLINC(1.0f, X, -1.0f, F, d);
        Sph3 sph;
        RETSP(d, sph);
        Vec3 rhat, thhat, phhat;
        FFDIRC(sph[1], sph[2], rhat, thhat, phhat);

        cfloat Eth, Eph;
        RGAPAN(M, k, sph[0], sph[1], sph[2], patg.Cn, patg.bE, patg.bH, patg.s, Eth, Eph);

        // Feed field at the point; H_f = E_f x (-r^/eta0) = r^ x E_f / eta0.
        CVec3 Ef, back, Hf;
        for (int i = 0; i < 3; ++i) {
            Ef[i] = Eth * thhat[i] + Eph * phhat[i];
            back[i] = cfloat(-rhat[i] / ETA0, 0.0f);
        }
        CCROSS(Ef, back, Hf);

        S = S + CCDOT(Ef, J) - CCDOT(Hf, Mc);
    });
    return cfloat(-S.imag() / 2.0f, S.real() / 2.0f);  // (j/2) S
}
