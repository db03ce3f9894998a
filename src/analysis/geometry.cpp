/*
 * Builds the subreflector conic and the feed position, gives the conic's surface normals, and
 * samples the conic into the scratch file. DURGEO takes the eccentricity from the magnification
 * and the size of the conic from the rim angle seen at the feed. SUBGEO lays rings over the
 * projected disc, lifts each point onto the conic branch, takes its normal from HYPNM or ELLNM,
 * and places it relative to O. It streams the points out and writes the header with their count
 * after the last ring.
 */
#include "analysis/geometry.h"

#include <cmath>

namespace {
constexpr float PI = 3.1415927f;
}

void DURGEO(float DM, float DS, float fd_main, float fd_eff, int type, float& As, float& Bs, Vec3& O, Vec3& F)
{
    // Example: fd_main = 0.4 and fd_eff = 1.2 give M = 3, so e = 2 for the hyperboloid and 0.5 for
    // the ellipsoid.
    const float M = fd_eff / fd_main;  // magnification
    float e = (M + 1.0f) / (M - 1.0f);
    if (type == ELLIPSOID)
        e = (M - 1.0f) / (M + 1.0f);
    // Example: fd_eff = 0.5 gives thf = 2 atan(0.5) = 0.927 rad, about 53.1 degrees.
    const float thf = 2.0f * std::atan(1.0f / (4.0f * fd_eff));
    const float ct = std::cos(thf);
    const float st = std::sin(thf);

    float two_c;
    if (type == ELLIPSOID)
        two_c = e * (1.0f - e * ct) * DS / ((1.0f - e * e) * st);
    else
        two_c = e * (e * ct - 1.0f) * DS / ((e * e - 1.0f) * st);
    const float c = two_c / 2.0f;

    // The semi-axis As = c/e. Bs = sqrt|c^2 - As^2| serves both conics, since c > As for a
    // hyperbola and c < As for an ellipse; for e = 2 this gives As = c/2 and Bs = c sqrt(3)/2.
    As = c / e;
    Bs = std::sqrt(std::fabs(c * c - As * As));
    const float FM = fd_main * DM;
    // The centre lies c below the main focus and the feed 2c below it, so the two foci sit
    // symmetrically about O.
    O = {0.0f, 0.0f, FM - c};
    F = {0.0f, 0.0f, FM - two_c};
}

void HYPNM(const Vec3& P, float As, float Bs, Vec3& n)
{
    const float ba = Bs / As;
    // With q = Bs^2/As^2, the gradient of z^2/As^2 - rho^2/Bs^2 times -Bs^2 is (x, y, -q z), which
    // is then normalised by its length W.
    const float q = ba * ba;
    const float qz = q * P[2];
    const float W = std::sqrt(P[0] * P[0] + P[1] * P[1] + qz * qz);
    n = {P[0] / W, P[1] / W, -qz / W};
}

void ELLNM(const Vec3& P, float As, float Bs, Vec3& n)
{
    const float ba = Bs / As;
    const float q = ba * ba;
    // For the ellipsoid, the gradient times -Bs^2 is (-x, -y, -q z).
    const float qz = q * P[2];
    const float W = std::sqrt(P[0] * P[0] + P[1] * P[1] + qz * qz);
    n = {-P[0] / W, -P[1] / W, -qz / W};
}

void SUBGEO(float DS, float As, float Bs, float x0, float y0, int type, const Vec3& O, float s, ScratchFile& file)
{
    PointWriter out(file);
    // Example: DS = 1 and s = 0.05 give 10.5 → 10 rings of width dr = 0.05.
    const int Nr = static_cast<int>(std::fmax(DS / (2.0f * s) + 0.5f, 0.0f));  // negative, -inf or NaN: no rings
    const float dr = (DS / 2.0f) / static_cast<float>(Nr);

    PointRecord p;  // J and M stay zero
    std::int32_t count = 0;
    for (int i = 1; i <= Nr; ++i) {
        const float rho_i = (static_cast<float>(i - 1) + 0.5f) * dr;
        const float inner = rho_i - dr / 2.0f;
        const float outer = rho_i + dr / 2.0f;
        const float area = (outer * outer - inner * inner) / 2.0f;  // annulus area / (2 pi)

        // Example: the first ring above, at rho = 0.025, gives n = int(3.14 + 0.5) = 3 and so Nphi
        // = 4.
        const int n = static_cast<int>(2.0f * PI * rho_i / s + 0.5f);
        const int Nphi = 4 * (n / 4) + 4;  // next multiple of 4 above n
        const float dphi = 2.0f * PI / static_cast<float>(Nphi);

        for (int j = 1; j <= Nphi; ++j) {
            const float phi = static_cast<float>(j - 1) * dphi;
            const float x = rho_i * std::cos(phi) + x0;
            const float y = rho_i * std::sin(phi) + y0;
            const float rho = std::sqrt(x * x + y * y);
            const float rb2 = rho * rho / (Bs * Bs);
            Vec3 local;
            Vec3 n_hat;
            if (type == HYPERBOLOID) {
                // z comes from the conic equation on its positive branch, local z > 0.
                local = {x, y, As * std::sqrt(1.0f + rb2)};
                HYPNM(local, As, Bs, n_hat);
            } else {
                local = {x, y, As * std::sqrt(1.0f - rb2)};
                ELLNM(local, As, Bs, n_hat);
            }
            // area times dphi is the sector's projected area on the disc; dividing by |n_z| turns
            // it into the area of the tilted surface element.
            p.dA = area * dphi / std::fabs(n_hat[2]);
            p.normal = n_hat;
            VLINC(1.0f, O, 1.0f, local, p.pos);
            out.put(p);
            ++count;
        }
    }
    out.flush();

    HeaderRecord h;
    h.w[0] = count;
    h.w[1] = 1;
    write_header(file, h);
}
