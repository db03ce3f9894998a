#pragma once
#include <complex>
#include <memory>
#include <vector>

#include "radiation/feed_patterns.h"

#include "radiation/pattern_features.h"
#include "radiation/quadrature.h"

// Far field of an axisymmetric dual reflector by the aperture-field method,
// in double precision.  The antenna is its equivalent paraboloid, fed by the
// analysis's Gaussian feed; the field in the aperture plane follows from
// geometrical optics and is carried to the far zone by the Fourier-Bessel
// (Hankel) transform of a circular aperture, Silver, "Microwave Antenna
// Theory and Design" (1949), sections 6.6 and 12.7, or Balanis, "Antenna
// Theory", 4th ed., section 12.9 (the circular aperture) and 15.4 (the
// aperture efficiency of a paraboloid).
//
// The model
// ---------
// Feed power pattern, t off the feed axis:
//     P(t) = cos^4(t/2) exp(-q (1 - cos t)).
// A feed ray at t reaches the aperture of diameter DM at radius
//     rho(t) = (DM/2) tan(t/2) / tan(TE/2),
// TE the feed's half subtended angle; with r = rho / (DM/2) the normalised
// radius and T = tan(TE/2), tan(t/2) = r T.  The subreflector shades the
// centre r < DS/DM (rays t < tb, tan(tb/2) = (DS/DM) T).
// Aperture field (uniform phase, the feed's spherical wave made plane by the
// reflectors):
//     E(r) = sqrt(P(t)) cos^2(t/2) = exp(-q r^2 T^2 / (1 + r^2 T^2)) / (1 + r^2 T^2)^2.
// The feed is balanced (equal E- and H-plane patterns), so the aperture
// field has one direction and geometrical optics gives no cross-polarised
// field.  With k the wavenumber, a = DM/2 and u = k a sin(theta):
//     A(u)     = integral from r0 to 1 of E(r) J0(u r) r dr
//     G(theta) = (k a)^2 * 2 A(u)^2 / W * ((1 + cos theta)/2)^2
// with W = I_P(pi) / (4 T^2), I_P(pi) = integral from 0 to pi of P(t) sin t dt
// the feed's whole power.  Written in the feed angle t instead of r:
//     G = (pi DM/lambda)^2 2 cot^2(TE/2) |integral tb..TE sqrt(P) tan(t/2) J0 dt|^2 / I_P(pi),
// and G(0) = (pi DM/lambda)^2 x spillover x taper x blockage, the aperture
// efficiency of the same feed, mapping and blockage.  The factor
// ((1 + cos theta)/2)^2 is the Huygens element's obliquity.
//
// Included: spillover past the main reflector (in the normalisation), the
// illumination taper, the central blockage by the subreflector, the
// obliquity factor.  Left out: diffraction at the subreflector's rim (the
// subreflector is taken as large in wavelengths), the struts, surface
// errors, cross-polarisation, the field spilled past the subreflector and
// the main reflector's edge.  To be trusted for the main beam and the first
// sidelobes, with subreflectors of a few tens of wavelengths and more.

// Any other feed (feed_patterns.h, complex A_E and A_H, placed at the feed
// point) takes Ludwig's co-polar C = (A_E + A_H)/2 in place of sqrt(P), its
// phase kept, and its cross-polar X = (A_E - A_H)/2 gives the aperture's
// cross-polar field (the Jacobi-Anger expansion of C + X cos 2phi along x
// and X sin 2phi along y):
//     A(u)  = integral from r0 to 1 of C(t) cos^2(t/2) J0(u r) r dr,
//     A2(u) = integral from r0 to 1 of X(t) cos^2(t/2) J2(u r) r dr,
// with W = integral 0..pi of (|A_E|^2 + |A_H|^2)/2 sin t dt / (4 T^2).  In
// the 45-degree plane the co-polar far field is A, the cross-polar -A2;
// in the E- and H-planes the co-polar field is A - A2 and A + A2.  The
// gain G(theta) is the co-polar gain of the 45-degree plane, and G(0) is
// the aperture efficiency of feed_efficiency (feed_patterns.h) times
// (pi DM/lambda)^2.  The complex far fields are scaled so that their
// squared modulus is the gain, the phase taken about the centre of the
// main aperture.

// ---------------------------------------------------------------------------
// The dual reflector fed by the Gaussian feed of q, or by `pattern` when
// one is given.
struct ApertureAntenna {
    double q = 0;               // exponent of the feed pattern (finite)
    double TE = 0;              // feed half subtended angle, radians, 0 < TE < pi
    double DS_DM = 0;           // subreflector over main diameter: the shaded radius over DM/2
    double DM_wavelengths = 0;  // main diameter over the wavelength; 0 for the large-aperture limit
    std::shared_ptr<const FeedPattern> pattern = nullptr;  // placed at the feed point; q unused
    double pattern_power = 0;                    // its W (feed_patterns.h)
};

// E(r) of the model, normalised radius r.
double aperture_field(const ApertureAntenna& a, double r);

// The antenna's aperture ready for evaluation up to u_max.
struct AperturePattern {
    double ka = 0;              // pi DM / lambda; 0 in the large-aperture limit
    ApertureQuadrature rule;    // on [DS/DM, 1]
    std::vector<double> field;  // E at the rule's nodes (the Gaussian)
    bool complex_field = false; // a pattern feed: co and cross below instead
    std::vector<std::complex<double>> co, cross;  // C cos^2(t/2), X cos^2(t/2) at the nodes
    double power = 0;           // W = I_P(pi) / (4 T^2)
};
AperturePattern aperture_pattern(const ApertureAntenna& a, double u_max);

// A(u) (real for the Gaussian), A2(u), and G(theta) as a power ratio over
// isotropic (needs ka > 0).
double aperture_amplitude(const AperturePattern& p, double u);
std::complex<double> aperture_co_amplitude(const AperturePattern& p, double u);
std::complex<double> aperture_cross_amplitude(const AperturePattern& p, double u);
double antenna_gain(const AperturePattern& p, double theta);
// The far fields, |.|^2 the gain: co-polar and cross-polar in the 45-degree
// plane (needs ka > 0).
std::complex<double> copolar_field_45(const AperturePattern& p, double theta);
std::complex<double> crosspolar_field_45(const AperturePattern& p, double theta);

// What the report shows of one antenna at one frequency.
struct AntennaPattern {
    double gain_dBi = PatternFeatures::NONE;
    double hpbw_deg = PatternFeatures::NONE;        // full width 2 theta3
    double first_null_deg = PatternFeatures::NONE;  // from the axis
    double sidelobe_dB = PatternFeatures::NONE;     // relative to G(0), negative
    double sidelobe_deg = PatternFeatures::NONE;
    // Samples from 0 in equal steps, when asked for: the gain, the
    // cross-polar gain in the 45-degree plane (-infinity where there is
    // none) and both complex fields (copolar_field_45, crosspolar_field_45).
    std::vector<double> angle_deg, gain_samples_dBi, cross_samples_dBi;
    std::vector<std::complex<double>> co_field, cross_field;
};

// The pattern of a.  Nulls and the sidelobe are looked for out to 90
// degrees or u = k a sin(theta) = 100, whichever comes first (100 is some 30
// beamwidths; beyond, rim diffraction and struts rule the real pattern).
// With `samples`, from 0 out to the fifth null (or that limit) in steps of
// the largest of 1, 2 or 5 times a power of ten degrees that is at most a
// twentieth of the half-power beamwidth (1 degree when there is no
// half-power point below 90 degrees).
// With `reach_deg` above that end, the samples go on in the same steps out
// to reach_deg (at most 90 degrees).  The samples are computed on `threads`
// workers of the programs' pool (the same numbers for any count).
// NaN everywhere when the antenna is no antenna (TE outside (0, pi), DS/DM
// not in [0, 1), q or the size not finite, size not above 0, a pattern
// without power).
//
// With a `mask` (a limit on the gain, such as the sidelobe envelope of
// budget.h), only the samples that can hold the least margin
// limit(theta) - G(theta) over from_deg <= theta <= to_deg are computed and
// kept (with the two around from_deg): the others are ruled out by a bound
// on |A(u)| (aperture_amplitude_bound), block by block from from_deg
// outwards as the least margin found so far falls.  The kept samples are
// those of the full run, at the same angles and to the rounding of their
// own quadrature; the margin over them is the full run's.  Their
// cross-polar samples are not computed (NaN).
struct SampleMask {
    double from_deg = 0, to_deg = 0;
    double (*limit_dBi)(double deg) = nullptr;
};
AntennaPattern antenna_pattern(const ApertureAntenna& a, bool samples, double reach_deg = 0, int threads = 1,
                               const SampleMask* mask = nullptr);

// An upper bound on |A(u)| for the co-polar aperture field f (the
// Gaussian's, or a pattern's complex one), u > 0.
// Integrating by parts twice, with (r J1(ur))' = u r J0(ur) and
// (J0(ur))' = -u J1(ur), between the shaded radius b and 1:
//     A(u) = [f r J1(ur)] / u + [f' r J0(ur)] / u^2 - (1/u^2) int (r f')' J0(ur) dr,
// and |J0(x)| <= sqrt(2 / (pi x)) (Nicholson's formula: x (J0^2 + Y0^2)
// rises to 2/pi; Watson, Theory of Bessel Functions, 13.74), |J1(x)| <=
// sqrt(0.69 / x) (x J1(x)^2 is at most 0.681, near x = 2.17).  The bound
// falls as u^(-3/2), as the far sidelobes of a field with an edge do.  A
// tabulated pattern is integrated by parts piece by piece between its
// kinks, which add the jumps of f and f' there.
struct AmplitudeBound {
    double edge = 0;     // |f(1)| sqrt(0.69)
    double inner = 0;    // (sqrt(b) |f(b)| + sum sqrt(r_k) |jump of f|) sqrt(0.69)
    double slopes = 0;   // (|f'(1)| + sqrt(b) |f'(b)| + sum sqrt(r_k) |jump of f'|) sqrt(2/pi)
    double interior = 0; // int |(r f')'| sqrt(2 / (pi r)) dr off the kinks
    double operator()(double u) const;
};
AmplitudeBound aperture_amplitude_bound(const ApertureAntenna& a);

// The first sidelobe in dB relative to the peak in the limit of a large
// aperture: obliquity 1, the pattern A(u)^2 in u.  NaN when there is no null
// below u = 100.
double large_aperture_sidelobe_dB(const ApertureAntenna& a);
