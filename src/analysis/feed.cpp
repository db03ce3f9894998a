#include "analysis/feed.h"

#include "constants.h"

#include <cmath>
#include <numbers>

namespace {

// Beam exponents q = 2 k b outside which the plainly written directivity and
// pattern factors lose digits (a very broad beam) or would overflow e^q
// (a narrow one, past q = 709): other forms of the same quantities apply
// there.  Between the two the written forms are kept as they are.
constexpr double BROAD_BEAM_Q = 0.1;
constexpr double NARROW_BEAM_Q = 700.0;

// Pattern factor exp(q (cos t - 1)/2) of one principal plane.
double plane_factor(double q, double cos_theta) {
    if (q > NARROW_BEAM_Q) return std::exp(q * (cos_theta - 1.0) / 2.0);
    return std::exp(q * cos_theta / 2.0) / std::exp(q / 2.0);
}

// Linear (s = 0) or circular (s != 0) polarisation of a scalar amplitude U.
void polarise(cfloat U, float phi, float s, cfloat& Eth, cfloat& Eph) {
    const float cp = std::cos(phi);
    const float sp = std::sin(phi);
    if (s == 0.0f) {
        Eth = U * cp;
        Eph = -(U * sp);
    } else {
        const cfloat c(cp, s * sp);
        Eth = U * c / SQRT2;
        Eph = cfloat(0.0f, s) * Eth;
    }
}

}  // namespace

Feed make_feed(float k, const GaussianFeed& beam, const Vec3& F, const Mat3& M) {
    Feed feed;
    feed.k = k;
    feed.F = F;
    feed.M = M;
    const float b = beam_parameter(beam, k);
    feed.patg.bE = b;
    feed.patg.bH = b;
    feed.patg.Cn = GAUNORM(feed);
    feed.patg.s = 0.0f;
    return feed;
}

float GAUEXP(float k, float BW, float L) {
    const float thb = (BW / 2.0f) * DEG_TO_RAD_GAUEXP;
    const float ct = std::cos(thb);
    const float num = std::fabs(L) / 20.0f + std::log10((1.0f + ct) / 2.0f);
    const float den = k * (1.0f - ct) * LOG10E;
    return num / den;
}

float beam_parameter(const GaussianFeed& feed, float k) { return GAUEXP(k, feed.BW, feed.level); }

// The dialogue's exponent: the degree factor DEG_TO_RAD and 2 log10 cos(t/2)
// (GAUEXP has its own factor and log10((1 + cos t)/2)); the rows print the
// digits of each.
float pattern_exponent(const GaussianFeed& feed) {
    const float thb = feed.BW / 2.0f * DEG_TO_RAD;
    const float ct = std::cos(thb);
    const float num = std::fabs(feed.level) / 20.0f + 2.0f * std::log10(std::cos(thb / 2.0f));
    return 2.0f * num / ((1.0f - ct) * LOG10E);
}

float analytic_gain(float Q) {
    const float den = 2.0f * Q - 2.0f + 1.0f / Q - std::exp(-2.0f * Q) / Q;
    return 4.0f * (Q * Q) / den;
}

float analytic_gain(const GaussianFeed& feed) { return analytic_gain(pattern_exponent(feed)); }

bool feed_exists(const GaussianFeed& feed) {
    // b = GAUEXP(k, BW, L) scales as 1/k: its sign does not depend on k.
    const float b = beam_parameter(feed, 1.0f);
    return b > 0.0f && std::isfinite(b);
}

float obliquity_loss(const GaussianFeed& feed) {
    const float ct = std::cos(feed.BW / 2.0f * DEG_TO_RAD);
    return -20.0f * std::log10((1.0f + ct) / 2.0f);
}

// Exact in double precision; the program's own float factors are not needed here.
constexpr double RAD_PER_DEG = RAD_PER_DEG_DOUBLE;

double q_of_beamwidth(double BW_deg, double level_dB) {
    const double tb = BW_deg / 2 * RAD_PER_DEG;
    const double s = std::sin(tb / 2);
    const double kb =
        (std::fabs(level_dB) / 20 + 2 * std::log10(std::cos(tb / 2))) / (2 * s * s * std::numbers::log10e);
    return 2 * kb;
}

double q_of_edge_taper(double TE, double taper_dB) {
    const double s = std::sin(TE / 2);
    return (taper_dB / 10 * std::log(10.0) + 4 * std::log(std::cos(TE / 2))) / (2 * s * s);
}

double obliquity_loss_of_beamwidth(double BW_deg) { return -40 * std::log10(std::cos(BW_deg / 4 * RAD_PER_DEG)); }

double half_space_directivity(double q) {
    // D = 2 / I with I = int_0^1 (1 - v/2)^2 exp(-q v) dv (v = 1 - cos t),
    // which the closed form below gives as (a - c e^-q)/4.
    const double q2 = q * q;
    const double q3 = q2 * q;
    const double a = 4.0 / q - 4.0 / q2 + 2.0 / q3;
    const double c = 1.0 / q - 2.0 / q2 + 2.0 / q3;
    if (q > 0.0 && q < BROAD_BEAM_Q) {
        // Both terms of the closed form are near 2/q^3 and cancel; the
        // series of I in q converges fast and has no cancellation here.
        // (q <= 0 is no beam at all and keeps the closed form.)
        double term = 1.0;  // (-q)^n / n!
        double sum = 0.0;
        for (int n = 0; n < 20; ++n) {
            const double m = n;
            sum += term * (1.0 / (m + 1.0) - 1.0 / (m + 2.0) + 0.25 / (m + 3.0));
            term *= -q / (m + 1.0);
        }
        return 2.0 / sum;
    }
    if (q > NARROW_BEAM_Q) return 8.0 / (a - c * std::exp(-q));  // numerator and denominator over e^q
    const double eq = std::exp(q);
    return 8.0 * eq / (a * eq - c);
}

void GAUPAT(const Feed& feed, float theta, float phi, cfloat& Eth, cfloat& Eph) {
    const float k = feed.k;
    const float bE = feed.patg.bE;
    const float bH = feed.patg.bH;
    // Directivity and the two plane exponentials in double precision.
    const double qE = 2.0 * static_cast<double>(k) * static_cast<double>(bE);
    const double qH = 2.0 * static_cast<double>(k) * static_cast<double>(bH);
    const double DE = half_space_directivity(qE);
    const double DH = half_space_directivity(qH);
    const float D = static_cast<float>(2.0 * DE * DH / (DE + DH));
    const double ctd = std::cos(static_cast<double>(theta));
    const double pEd = plane_factor(qE, ctd);
    const double pHd = plane_factor(qH, ctd);

    float A = 0.0f;
    if (pEd > 0.0 && pHd > 0.0) {
        const float pE = static_cast<float>(pEd);
        const float pH = static_cast<float>(pHd);
        const float ct = std::cos(theta);
        const float cp = std::cos(phi);
        const float sp = std::sin(phi);
        const float mix = pE * pE * (cp * cp) + pH * pH * (sp * sp);
        A = (1.0f + ct) / 2.0f * std::sqrt(D) * std::sqrt(mix) / KAPPA;
    }
    polarise(cfloat(A, 0.0f), phi, feed.patg.s, Eth, Eph);
}

float GAUNORM(const Feed& feed) {
    // The on-axis fields of the linearly polarised beam with Cn = 1.
    Feed unit = feed;
    unit.patg.Cn = 1.0f;
    unit.patg.s = 0.0f;

    cfloat Eth, Eph;
    GAUPAT(unit, 0.0f, 0.0f, Eth, Eph);
    const float E0 = std::abs(Eth);

    const float k = feed.k;
    const float bE = feed.patg.bE;
    const float bH = feed.patg.bH;

    const float bmax = bE > bH ? bE : bH;
    const float w = std::sqrt(2.0f * bmax / k);
    const float R = 100.0f * k * (w * w) / PI;  // = 200 bmax / pi, far beyond the Rayleigh distance

    cfloat U, Uph;
    GAUPAN(unit, R, 0.0f, 0.0f, U, Uph);
    return E0 / (std::abs(U) * R);
}

namespace {

// Waist radius, beam radius, phase-front radius and Gouy phase of one
// principal plane of the beam (Rayleigh distance b) at the axial distance z.
struct BeamPlane {
    float w0, w, Rc, psi;
};

BeamPlane beam_plane(float k, float b, float z) {
    BeamPlane p;
    p.w0 = std::sqrt(2.0f * b / k);
    const float zb = z / b;
    p.w = p.w0 * std::sqrt(1.0f + zb * zb);
    const float bz = b / z;
    p.Rc = z * (1.0f + bz * bz);
    p.psi = std::atan(z / b);
    return p;
}

}  // namespace

void GAUPAN(const Feed& feed, float r, float theta, float phi, cfloat& Eth, cfloat& Eph) {
    const float k = feed.k;
    const float ct = std::cos(theta);
    const float st = std::sin(theta);
    const float z = r * ct;
    const float x = r * st * std::cos(phi);
    const float y = r * st * std::sin(phi);

    const BeamPlane E = beam_plane(k, feed.patg.bE, z);
    const BeamPlane H = beam_plane(k, feed.patg.bH, z);

    const float xw = x / E.w;
    const float yw = y / H.w;
    const float a = xw * xw + yw * yw;
    const float phase = k * z + k * (x * x) / (2.0f * E.Rc) + k * (y * y) / (2.0f * H.Rc) - E.psi / 2.0f - H.psi / 2.0f;

    const float amp = (1.0f + ct) * std::sqrt(E.w0 * H.w0 / (E.w * H.w)) * feed.patg.Cn;
    const cfloat U = cfloat(0.0f, -1.0f) * amp * std::exp(cfloat(-a, -phase));
    polarise(U, phi, feed.patg.s, Eth, Eph);
}
