#pragma once
#include "vector/kernels.h"

// Gaussian-beam feed: a fundamental-mode Gaussian beam with its waist at the
// feed phase centre, times the Huygens obliquity factor (1 + cos theta).
// The feed frame has the beam along +z; theta from +z, phi from +x to +y.

// Beam parameters, pattern normalisation and polarisation selector of the
// feed, shared by the driver (writes), the currents and the coupling (read).
struct PATG {
    float bE = 0;  // E-plane beam parameter (Rayleigh distance), metres
    float bH = 0;  // H-plane beam parameter, metres
    float Cn = 0;  // near-field normalisation
    float s = 0;   // 0: linear along the feed x axis; non-zero: circular, sign = hand
};

// Beam parameter b (metres) from the full beamwidth BW (degrees) and the
// level L (dB, sign ignored) at that beamwidth: the far field
// (1 + cos t)/2 exp(-k b (1 - cos t)) is |L| dB down at t = BW/2.
float GAUEXP(float k, float BW, float L);

// Directivity of the power pattern ((1 + cos t)/2)^2 exp(-q (1 - cos t)),
// counting only the power radiated into the forward half-space.  Double
// precision.
double half_space_directivity(double q);

// Far field r E of the feed, normalised to unit power into the forward
// half-space: on the axis |Etheta| = sqrt(D)/kappa.
void GAUPAT(float k, float theta, float phi, float bE, float bH, float s, cfloat& Eth, cfloat& Eph);

// Normalisation Cn that gives the near field of GAUPAN the far field's
// unit-power scale.
float GAUNORM(float k, float bE, float bH);

// Near field of the astigmatic Gaussian beam at (r, theta, phi) of the feed
// frame; components along the feed frame's theta^ and phi^, phase
// exp(-j k z) for outgoing waves.
void GAUPAN(float k, float r, float theta, float phi, float bE, float bH, float Cn, float s, cfloat& Eth,
            cfloat& Eph);

// Direction (r^, theta^, phi^ of the analysis frame) seen in the feed frame of
// orientation M: angles theta', phi' of M r^, and theta^' = M theta^,
// phi^' = M phi^.
void PATROT(const Mat3& M, const Vec3& rhat, const Vec3& thhat, const Vec3& phhat, float& theta_f,
            float& phi_f, Vec3& thhat_f, Vec3& phhat_f);

// Near field of a feed of orientation M at (r, theta, phi) of the analysis
// frame, as components along the analysis frame's theta^ and phi^.
// Note the order: Cn before bE and bH.
void RGAPAN(const Mat3& M, float k, float r, float theta, float phi, float Cn, float bE, float bH, float s,
            cfloat& Eth, cfloat& Eph);
