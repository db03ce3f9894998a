#pragma once
#include <complex>
#include <functional>
#include <span>
#include <string>
#include <vector>

// Far-field patterns of a dual reflector's feed beyond the Gaussian: a
// pattern sampled at angles (a simulated or measured horn), the corrugated
// horn's HE11 mode, the phase centre, and the efficiency factors the feed
// brings to the antenna.  Double precision, no I/O.
//
// The feed model
// --------------
// A body of revolution of the first order, linearly polarised along x, its
// axis along the antenna's: about a reference point on the axis, time factor
// exp(+j w t),
//     E(t, phi) = [A_E(t) cos(phi) t^ - A_H(t) sin(phi) phi^] exp(-j k r) / r,
// A_E and A_H the (complex) E- and H-plane patterns.  Ludwig's third
// definition (Ludwig, IEEE Trans. AP-21, 1973), co-polar along x:
//     co(t, phi) = C(t) + X(t) cos 2phi,  cross(t, phi) = X(t) sin 2phi,
//     C = (A_E + A_H)/2,  X = (A_E - A_H)/2,
// so the cross-polar field peaks in the 45-degree plane, where the co-polar
// field is C.  The whole power, in units of 1/(2 eta) per steradian, over
// 2 pi:  W = integral from 0 to pi of (|A_E|^2 + |A_H|^2)/2 sin t dt.
//
// A phase centre d (wavelengths, towards the subreflector) in front of the
// reference point shows as the phase +k d cos t; the feed placed with its
// phase centre at the reference point is A(t) exp(-j k d cos t).
//
// Efficiency factors of the dual reflector (its equivalent paraboloid of
// feed angle TE; a ray at t lands at the aperture radius proportional to
// tan(t/2); tb the ray through the subreflector's rim, tan(tb/2) =
// (DS/DM) tan(TE/2)), all integrals from 0 to TE unless marked
// (Balanis, "Antenna Theory", 4th ed., section 15.4.1, whose taper and
// spillover these are for a balanced feed, with Ludwig's co-polar C for the
// field; the polarisation factor is the co-polar share of the power):
//     spillover    = integral (|A_E|^2 + |A_H|^2)/2 sin t dt / W
//     polarisation = integral |C|^2 sin t dt / integral (|C|^2 + |X|^2) sin t dt
//     taper        = 2 cot^2(TE/2) (integral |C| tan(t/2) dt)^2 / integral |C|^2 sin t dt
//     phase        = |integral C tan(t/2) dt|^2 / (integral |C| tan(t/2) dt)^2
//     blockage     = |1 - integral_0^tb C tan(t/2) dt / integral C tan(t/2) dt|^2
//     aperture     = their product = 2 cot^2(TE/2) |integral_tb^TE C tan(t/2) dt|^2 / W.
// For the balanced real Gaussian A_E = A_H = sqrt(P) these are the report's
// spillover, taper and blockage, with polarisation = phase = 1.

// A_E and A_H at one angle.
struct FeedPlanes {
    std::complex<double> E, H;
};
inline std::complex<double> co_polar(const FeedPlanes& a) { return 0.5 * (a.E + a.H); }
inline std::complex<double> cross_polar(const FeedPlanes& a) { return 0.5 * (a.E - a.H); }

// A feed as its pattern: A_E and A_H at t (radians, 0 to pi), and the angles
// where the pattern is not smooth (the samples of a table, its end), which
// the quadratures below take as panel edges.
struct FeedPattern {
    std::function<FeedPlanes(double)> at;
    std::vector<double> kinks;  // radians, any order
};

// A composite quadrature rule on [t0, t1] with the pattern at its nodes:
// Gauss-Legendre panels of 12 points, edges at the kinks and at most a
// degree apart, bisected where a panel and its two halves disagree on the
// integrals of (|A_E|^2 + |A_H|^2) sin t and of |C| tan(t/2) by more than
// 1e-14 of their totals (a narrow beam); a panel that agrees with its
// halves keeps its own 12 nodes.
struct FeedRule {
    std::vector<double> t, w;
    std::vector<FeedPlanes> A;
};
FeedRule feed_rule(const FeedPattern& f, double t0, double t1, std::span<const double> extra_edges = {});

// W of the pattern by the rule on [0, pi].
double feed_whole_power(const FeedPattern& f);

struct FeedEfficiency {
    double spillover, polarisation, taper, phase, blockage, aperture;
};

// The factors above for feed angle TE (radians, 0 < TE < pi), subreflector
// over main diameter DS_DM (0 to 1) and the whole power W; NaN when TE or
// DS_DM is out of range or the pattern carries no power within TE.
FeedEfficiency feed_efficiency(const FeedPattern& f, double whole_power, double TE, double DS_DM);

// The feed placed with the phase centre d (wavelengths) at the reference
// point: A(t) exp(-j 2 pi d cos t).
FeedPattern placed_feed(FeedPattern f, double d);

// The phase centre over the cone 0..TE: the d (wavelengths, |d| <= 20) that
// maximises |integral from 0 to TE of C(t) exp(-j 2 pi d cos t) tan(t/2) dt|,
// the global maximum found on a grid fine against the integrand's phase
// spread and refined to 1e-4 wavelength and better where the derivative
// of the squared modulus changes sign.  on_bound when the maximum over the
// range is at d = -20 or 20 (no phase centre within reach); ok is false
// when TE is out of (0, pi] or the pattern has no co-polar field in the
// cone.
struct PhaseCentre {
    double d = 0;
    bool ok = false;
    bool on_bound = false;
};
inline constexpr double PHASE_CENTRE_RANGE = 20;  // wavelengths
PhaseCentre phase_centre(const FeedPattern& f, double TE);

// ---------------------------------------------------------------------------
// The corrugated horn in its HE11 hybrid mode (balanced, A_E = A_H;
// Clarricoats and Olver, "Corrugated Horns for Microwave Antennas", 1984,
// chapter 4): aperture radius a, slant length L from the apex to the
// aperture along the wall, the aperture field J0(x0 rho/a) exp(-j k rho^2/(2L))
// (the spherical wave from the apex), x0 the first zero of J0.  About the
// centre of the aperture, the Huygens element's obliquity included,
//     A(t) = ((1 + cos t)/2) integral from 0 to a of J0(x0 rho/a) J0(k rho sin t)
//            exp(-j k rho^2/(2L)) rho drho / (a^2 J1(x0)/x0),
// 1 on the axis for L infinite, where the Hankel transform of J0 on a disc
// (Lommel's integral) gives the closed form
//     A(t) = ((1 + cos t)/2) J0(u) / (1 - (u/x0)^2),  u = k a sin t,
// which is x0 J1(x0)/2 at u = x0 (taken from its Taylor series within 1e-5).
inline constexpr double HE11_X0 = 2.404825557695773;
struct CorrugatedHorn {
    double a = 0;  // aperture radius, wavelengths
    double L = 0;  // slant length, wavelengths; infinite for a flat phase
    // The slant-length integral: Gauss-Legendre nodes on [0, a] with the
    // aperture field and the weights folded in (empty for L infinite).
    std::vector<double> rho;
    std::vector<std::complex<double>> weighted_field;
};
// a > 0 finite, L > a or infinite; with L finite, a at most 200 wavelengths
// (the integral costs some 17 a Bessel functions per angle); otherwise a
// horn whose pattern is NaN.
inline constexpr double HORN_MAX_SLANT_RADIUS = 200;
CorrugatedHorn corrugated_horn(double a_wavelengths, double L_wavelengths);
// ((1 + cos t)/2) J0(u) / (1 - (u/x0)^2), u = k a sin t: the closed form.
double horn_closed_form(double a_wavelengths, double t);
std::complex<double> horn_amplitude(const CorrugatedHorn& h, double t);
FeedPattern horn_pattern(const CorrugatedHorn& h);

// ---------------------------------------------------------------------------
// A pattern known at samples t_0 = 0 < t_1 < ... < t_n <= pi (a table):
// between samples the amplitude in decibels and the unwrapped phase run
// linearly in t; beyond t_n the pattern is zero.  Amplitudes are floored at
// 300 dB below the largest of both planes, a zero sample takes the phase
// of its neighbour (the one before, the one after for leading zeros), and
// the phase is unwrapped plane by plane by taking at each sample the
// multiple of 2 pi nearest the previous sample's phase.  The evaluated
// pattern is scaled so that the largest sample of either plane is 1 (one
// factor for both planes).
struct SampledFeed {
    std::vector<double> angle_deg;           // as given
    std::vector<std::complex<double>> E, H;  // as given
    // Derived: t in radians, amplitude in dB relative to the largest
    // (floored), unwrapped phase in radians.
    std::vector<double> t, E_dB, H_dB, E_phase, H_phase;
};
inline constexpr double SAMPLED_FLOOR_dB = 300;

// What is wrong with samples, if anything: index is the sample at fault
// (npos when none is), what reads "WHAT, expected ...".  Angles in degrees:
// finite, the first 0, increasing strictly, at most 180; at least 3
// samples; finite values, not all zero; E and H as long as the angles.
struct SampleFault {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t index = npos;
    std::string what;  // empty when the samples are good
};
SampleFault check_samples(std::span<const double> angle_deg, std::span<const std::complex<double>> E,
                          std::span<const std::complex<double>> H);

// The sampled feed of good samples (check_samples first).
SampledFeed sampled_feed(std::span<const double> angle_deg, std::span<const std::complex<double>> E,
                         std::span<const std::complex<double>> H);

FeedPlanes sampled_value(const SampledFeed& s, double t);
FeedPattern sampled_pattern(const SampledFeed& s);  // copies s

// W of the interpolated pattern, exact: on each interval |A|^2 is
// exp(alpha + beta t) and its integral against sin t has a closed form.
double sampled_whole_power(const SampledFeed& s);

// The warning when the table ends before TE + 10 degrees (TE in radians)
// of the row numbered `row`: "NAME ends at A degrees, before the rim angle of
// row N plus 10 degrees"; empty otherwise.
std::string table_end_warning(const std::string& name, const SampledFeed& s, double TE, int row);

// The warning when A_E(0) and A_H(0) differ by more than 0.1 dB or 1
// degree; empty otherwise.
std::string axis_balance_warning(const std::string& name, const SampledFeed& s);

// ---------------------------------------------------------------------------
// Cross-polarisation of the dual reflector by the aperture method with
// Ludwig's fields: with r(t) = tan(t/2)/tan(TE/2) the normalised aperture
// radius, the 45-degree plane's co-polar and cross-polar far fields are
//     I0(u) = integral_tb^TE C(t) tan(t/2) J0(u r) dt,
//     I2(u) = integral_tb^TE X(t) tan(t/2) J2(u r) dt,
// u = k (DM/2) sin(theta), both under the factor ((1 + cos theta)/2) of the
// Huygens element (Jacobi-Anger's expansion of the aperture field
// C + X cos 2phi along x and X sin 2phi along y).  The cross-polar peak is
// max over theta of |I2|^2 (obliquity)^2 over |I0(0)|^2, in dB; in the
// large-aperture limit (DM_wavelengths 0) over u up to 100 with obliquity
// 1, else over theta up to 90 degrees (u up to pi DM/lambda, at most 100).
// -infinity for a balanced feed; NaN for bad TE or DS_DM.
double cross_polar_peak_dB(const FeedPattern& f, double TE, double DS_DM, double DM_wavelengths);
