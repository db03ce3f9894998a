#pragma once
#include "constants.h"
#include "vector/kernels.h"

// Gaussian-beam feed: a fundamental-mode Gaussian beam with its waist at the
// feed phase centre, times the Huygens obliquity factor (1 + cos theta).
// The feed frame has the beam along +z; theta from +z, phi from +x to +y.

// Beam parameters, pattern normalisation and polarisation selector of the
// feed, the four words of the feed block in this order.
struct PATG {
    float bE = 0;  // E-plane beam parameter (Rayleigh distance), metres
    float bH = 0;  // H-plane beam parameter, metres
    float Cn = 0;  // near-field normalisation
    float s = 0;   // 0: linear along the feed x axis; non-zero: circular, sign = hand
};

// The feed of one analysis step: everything that evaluates its field takes
// this one value.
struct Feed {
    float k = 0;         // wavenumber, 1/metre
    Vec3 F{};            // phase centre in the analysis frame, metres
    Mat3 M = IDENTITY3;  // orientation: M v gives the feed-frame components of an analysis-frame v
    PATG patg;           // beam, normalisation, polarisation
};

// The feed as the user describes it: a full beamwidth and the level at
// which the power pattern is down at half that beamwidth.  The dialogue
// keeps the feed as this one value; everything the program says about the
// feed follows from it through the functions below.
struct GaussianFeed {
    float BW = 0;     // full beamwidth, degrees
    float level = 0;  // level at half the beamwidth, dB (sign ignored)
};

// Exponent Q of the power pattern ((1 + cos t)/2)^2 exp(-Q (1 - cos t)) that
// is |level| dB down at half the beamwidth.  Q = 2 k b, written with the
// degree factor DEG_TO_RAD and 2 log10 cos(t/2), as the rows print it (GAUEXP
// keeps its own factor and log10((1 + cos t)/2)).
float pattern_exponent(const GaussianFeed& feed);

// Full-sphere directivity of the pattern of exponent Q:
// G = 4Q^2/(2Q - 2 + 1/Q - e^(-2Q)/Q); of the feed, that of its exponent.
float analytic_gain(float Q);
float analytic_gain(const GaussianFeed& feed);

// Whether the feed can exist: its level must exceed the loss of the
// obliquity factor (1 + cos t)/2 at half the beamwidth, or the beam
// parameter b is not positive (and the rows of such a feed are not finite).
bool feed_exists(const GaussianFeed& feed);

// Loss of the obliquity factor at half the beamwidth, in dB (positive).
float obliquity_loss(const GaussianFeed& feed);

// The beam parameter b (metres) of the feed at wavenumber k: GAUEXP.
float beam_parameter(const GaussianFeed& feed, float k);

// The feed block of the analysis at wavenumber k, phase centre F and
// orientation M: one beam parameter for both planes, normalisation GAUNORM,
// linear polarisation.
Feed make_feed(float k, const GaussianFeed& beam, const Vec3& F, const Mat3& M = IDENTITY3);

// GAUEXP: beam parameter b (metres) from the full beamwidth BW (degrees) and
// the level L (dB, sign ignored) at that beamwidth: the far field
// (1 + cos t)/2 exp(-k b (1 - cos t)) is |L| dB down at t = BW/2.
float GAUEXP(float k, float BW, float L);

// Directivity of the power pattern ((1 + cos t)/2)^2 exp(-q (1 - cos t)),
// counting only the power radiated into the forward half-space.  Double
// precision.
double half_space_directivity(double q);

// The same relations in double precision, for the report and for the
// radiation of the feed (the single-precision forms above keep their own
// constants and order of operations, which the printed rows depend on).
//   q of a beamwidth:    q = 2 k b from the beamwidth BW_deg and the level
//                        (sign ignored) at half of it, as GAUEXP's k b:
//                        k b = (|L|/20 + 2 log10 cos(BW/4)) / ((1 - cos(BW/2)) log10 e)
//   q of an edge taper:  the pattern is taper_dB below its peak at TE
//                        (radians): cos^4(TE/2) exp(-q (1 - cos TE)) = 10^(-T/10);
//                        a taper smaller than the obliquity factor's own
//                        gives a negative q
//   obliquity loss:      -40 log10 cos(BW/4), the loss of (1 + cos t)/2 at BW/2
double q_of_beamwidth(double BW_deg, double level_dB);
double q_of_edge_taper(double TE, double taper_dB);
double obliquity_loss_of_beamwidth(double BW_deg);

// GAUPAT: far field r E of the feed at (theta, phi) of the feed frame,
// normalised to unit power into the forward half-space: on the axis
// |Etheta| = sqrt(D)/kappa.  Reads k, bE, bH and s; not Cn.
void GAUPAT(const Feed& feed, float theta, float phi, cfloat& Eth, cfloat& Eph);

// GAUNORM: the normalisation Cn that gives the near field of GAUPAN the far
// field's unit-power scale.  Reads k, bE and bH; not Cn.
float GAUNORM(const Feed& feed);

// GAUPAN: near field of the astigmatic Gaussian beam at (r, theta, phi) of
// the feed frame (r from the phase centre); components along the feed
// frame's theta^ and phi^, phase exp(-j k z) for outgoing waves.  Reads k
// and the feed block; not F or M.
void GAUPAN(const Feed& feed, float r, float theta, float phi, cfloat& Eth, cfloat& Eph);
