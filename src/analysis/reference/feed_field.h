#pragma once
#include "analysis/feed.h"
#include "constants.h"
#include "vector/kernels.h"

#include <cmath>

// The feed's field at one point at a time, for the reference passes that
// check the block kernels: any orientation of the feed (PATROT, RGAPAN), and
// the analysis's own axial beam in scalar float (AxialBeam), the formulas
// of beam_block one point at a time.

// PATROT: a direction (r^, theta^, phi^ of the analysis frame) seen in the
// feed frame of orientation M: angles theta', phi' of M r^, and
// theta^' = M theta^, phi^' = M phi^.
void PATROT(const Mat3& M, const Vec3& rhat, const Vec3& thhat, const Vec3& phhat, float& theta_f, float& phi_f,
            Vec3& thhat_f, Vec3& phhat_f);

// RGAPAN: near field of the feed, turned by its orientation M, at
// (r, theta, phi) of the analysis frame (r from the phase centre), as
// components along the analysis frame's theta^ and phi^.  Reads k, M and the
// feed block; not F.
void RGAPAN(const Feed& feed, float r, float theta, float phi, cfloat& Eth, cfloat& Eph);

// The feed's field at the point X of the analysis frame through RGAPAN: the
// direction from the feed's phase centre (r^, theta^, phi^) and the field
// components along theta^ and phi^.
struct FeedFieldAt {
    Vec3 rhat, thhat, phhat;
    cfloat Eth, Eph;
};
FeedFieldAt feed_field_at(const Feed& feed, const Vec3& X);

// The feed as the analysis itself sets it up: orientation the identity, one
// beam parameter b for both planes, linear polarisation (s = 0).  The field
// equals that of RGAPAN up to rounding, evaluated straight from the offset
// d = P - F of a point from the phase centre: with M = I the feed frame is
// the analysis frame, so x, y, z of GAUPAN are d_x, d_y, d_z; cos theta = z/r;
// the Gouy factor and the beam widening combine to
// (w0/w) exp(j psi) = (1 + j u)/(1 + u^2) with u = z/b; and the polarisation
// E = E_theta theta^ + E_phi phi^ = U (cos phi theta^ - sin phi phi^) = U e,
// with e = (1 - x^2 q, -x y q, -x/r), q = 1/(r (r + z)) = (1 - cos theta)/rho^2,
// needs no angle at all.
class AxialBeam {
public:
    // Whether this evaluation covers the feed.
    static bool covers(const Feed& feed) {
        return feed.M == IDENTITY3 && feed.patg.bE == feed.patg.bH && feed.patg.s == 0.0f;
    }

    // The beam of the feed's k, bE and Cn; bH, s and M are taken to be those
    // that `covers` accepts.
    explicit AxialBeam(const Feed& feed)
        : k_(feed.k),
          b2_(static_cast<double>(feed.patg.bE) * static_cast<double>(feed.patg.bE)),
          inv_b_(1.0f / feed.patg.bE),
          k_over_2b_(static_cast<float>(static_cast<double>(feed.k) / (2.0 * static_cast<double>(feed.patg.bE)))),
          Cn_(feed.patg.Cn),
          F_(feed.F) {}

    // Field E = U e at the point P, and g = r^ x e, so that the wave's
    // magnetic field is U g / eta0.
    void field(const Vec3& P, cfloat& U, Vec3& e, Vec3& g) const {
        const Vec3& F = F_;
        // The offset of two floats is exact in double.
        const double dx = static_cast<double>(P[0]) - static_cast<double>(F[0]);
        const double dy = static_cast<double>(P[1]) - static_cast<double>(F[1]);
        const double dz = static_cast<double>(P[2]) - static_cast<double>(F[2]);
        const double rho2 = dx * dx + dy * dy;

        // Phase k z + k rho^2 / (2 Rc), Rc = (z^2 + b^2)/z.  It reaches
        // thousands of radians on a large subreflector, where one rounding of
        // a float product already costs k z 6e-8 radians; so it is formed and
        // reduced to [-pi, pi] in double, and only the reduced angle goes to
        // the float sine and cosine.
        const double phase = k_ * (dz + rho2 * dz / (2.0 * (dz * dz + b2_)));
        const double turns = std::nearbyint(phase * INV_TWO_PI_DOUBLE);
        const float ph = static_cast<float>(phase - turns * TWO_PI_DOUBLE);
        const float c = std::cos(ph);
        const float s = std::sin(ph);

        const float x = static_cast<float>(dx);
        const float y = static_cast<float>(dy);
        const float z = static_cast<float>(dz);
        const float u = z * inv_b_;
        const float D = 1.0f + u * u;                               // (w / w0)^2
        const float a = static_cast<float>(rho2) * k_over_2b_ / D;  // rho^2 / w^2, w^2 = 2 b D / k
        const float r = std::sqrt(static_cast<float>(rho2 + dz * dz));
        const float inv_r = 1.0f / r;
        const float amp = (1.0f + z * inv_r) * Cn_ * std::exp(-a) / D;
        // U = -j amp (1 + j u) (c - j s)
        U = cfloat(amp * (u * c - s), -(amp * (c + u * s)));

        const float q = 1.0f / (r * (r + z));
        e = {1.0f - x * x * q, -(x * y * q), -(x * inv_r)};
        g = {-(x * y * q), 1.0f - y * y * q, -(y * inv_r)};
    }

private:
    double k_;
    double b2_;
    float inv_b_;
    float k_over_2b_;
    float Cn_;
    Vec3 F_;
};
