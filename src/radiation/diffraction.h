#pragma once
#include "radiation/aperture.h"
#include "radiation/diffraction_kernels.h"

#include <complex>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Far field of an axisymmetric dual reflector with the subreflector treated
// by physical optics and the main reflector by geometrical optics: the
// diffraction of a subreflector a few tens of wavelengths across, which the
// aperture-field method (aperture.h) leaves out.  Double precision.
//
// The model
// ---------
// Frame: z along the axis, the main reflector's vertex at the origin, its
// focus at (0, 0, FM); the paraboloid z = rho^2 / (4 FM), diameter DM.  The
// main reflector's rim is seen from the focus at thetaM = 2 atan(DM / (4 FM))
// off the -z axis.  The subreflector is the conic with one focus at the main
// focus and the other at the feed's phase centre F = (0, 0, zF): a
// hyperboloid (Cassegrain) or an ellipsoid (Gregorian), diameter DS, its rim
// on the line from the main focus to the main reflector's rim and seen from
// the feed at TE off the axis.
//
// Feed (the analysis's Gaussian feed in its far-field form, balanced,
// linearly polarised along x): at the point P, r = |P - F|, t the angle of
// P - F off +z,
//     E = A(t) exp(-j k r) / r * e,   A(t) = sqrt(eta P(t) / (pi I_P)),
//     P(t) = cos^4(t/2) exp(-q (1 - cos t)),  I_P = integral 0..pi of P sin t dt,
// e = cos(phi) theta^ - sin(phi) phi^ (Ludwig's third definition of the
// co-polar direction), H = r^ x E / eta.  The feed radiates 1 W over the full
// sphere, so every power below is a fraction of the feed's power.  Any other
// feed (feed_patterns.h, placed at the feed point) has its E- and H-plane
// patterns there:
//     E = [A_E(t) cos(phi) theta^ - A_H(t) sin(phi) phi^] exp(-j k r) / r,
//     H = [A_H(t) sin(phi) theta^ + A_E(t) cos(phi) phi^] exp(-j k r) / (r eta),
// scaled by sqrt(eta / (pi W)), W = integral 0..pi of (|A_E|^2 + |A_H|^2)/2
// sin t dt, so that it too radiates 1 W; the flux through a current element
// is (|A_E|^2 cos^2 phi + |A_H|^2 sin^2 phi) / (2 eta r^2) (-r^ . n^) dA.
// Its symmetry in the planes x = 0 and y = 0 is the Gaussian's.
//
// Subreflector (physical optics; Balanis, "Advanced Engineering
// Electromagnetics", 2nd ed., section 7.10): the current of the lit side
// J = 2 n^ x H on rings at the radii rho_i of 8-point Gauss-Legendre panels
// of 8 s (s the spacing) over the projected radius, radial weights w_i, each
// ring with a multiple of 4 points in equal azimuth steps (about s apart),
// area element rho_i w_i dphi / |n_z|.  The radial rule matters: the
// current's phase, seen from the main reflector, runs along the radius up to
// twice as fast as along a ray, and a midpoint rule at s = lambda/4 leaves
// 3 to 8 % in the main spillover and 0.3 to 0.6 dB in the first sidelobes of
// a 10- to 50-wavelength subreflector, where the panels at the same cost
// stay within 0.5 % and 0.05 dB of the converged values.
//
// Field of the currents on the main reflector: every pair of a current
// element J dA at P' and a field point P, R = |P - P'|, R^ = (P - P')/R, with
// all the terms of the electric dipole's field (Balanis, "Antenna Theory",
// 3rd ed., section 4.2; the main reflector is in the subreflector's Fresnel
// region, and the terms beyond the far-field one are of order 1/(kR)):
//     E(P) = -(j k eta / 4 pi) sum exp(-j k R)/R [ (1 - j/(kR) - 1/(kR)^2) J
//                                 - (1 - 3j/(kR) - 3/(kR)^2) (R^ . J) R^ ] dA.
// The body of revolution and the balanced feed make the field vary as
// E_rho = a(rho) cos(phi), E_phi = -b(rho) sin(phi): the cuts phi = 0 and
// 90 degrees give it everywhere (Rusch and Potter, "Analysis of Reflector
// Antennas", 1970, chapter 2).  The radii of the cuts are the nodes of a
// composite Gauss-Legendre rule on [0, DS/2] (the blocked centre) and on
// [DS/2, DM/2] (the annulus).
//
// Main reflector (geometrical optics): the field reflected at the
// paraboloid, E_r = 2 (n^ . E) n^ - E, is carried parallel to the axis to
// the focal plane z = FM (phase k (FM - z)); its transverse part is the
// aperture field, A(rho) along x on the cut phi = 0 and B(rho) along x on
// the cut phi = 90 degrees, so that
//     Ex = S + D cos 2phi,  Ey = D sin 2phi,  S = (A + B)/2,  D = (A - B)/2.
// The centre rho < DS/2 is blocked.
//
// Far field of the aperture (Huygens elements; by the Jacobi-Anger
// expansion the azimuthal integrals give J0 and J2), theta off the axis,
// psi the plane's azimuth, u = k rho sin(theta):
//     Fx = 2 pi integral (S J0(u) - D J2(u) cos 2psi) rho drho,
//     Fy = -2 pi integral D J2(u) sin 2psi rho drho,
//     G  = k^2 |F|^2 ((1 + cos theta)/2)^2 / (2 pi eta);
// Fx is the co-polar and Fy the cross-polar component of Ludwig's third
// definition (Ludwig, IEEE Trans. AP-21, 1973): the E-plane is psi = 0,
// the H-plane psi = 90 degrees, the cross-polar maximum psi = 45 degrees.
// With the subreflector's geometrical-optics field on the main reflector
// (a spherical wave from the main focus carrying the feed's pattern, A = B)
// this is exactly the aperture-field method's gain.
//
// Powers (fractions of the feed's power):
//   subreflector flux: the feed's Poynting flux through the sampled
//     subreflector, sum |A|^2 / (2 eta r^2) (-r^ . n^) dA;
//   subreflector spillover = 1 - subreflector flux;
//   on the main reflector: pi integral (|A|^2 + |B|^2) / (2 eta) rho drho over
//     the annulus and over the blocked centre;
//   main spillover = subreflector flux - annulus - centre (what the
//     subreflector sends past the main reflector);
//   optionally, for the energy balance, the far field of feed and currents
//     together, rE = A(t) e exp(j k r^.F) - (j k eta / 4 pi) sum (J - r^(r^.J))
//     exp(j k r^.P') dA, integrated outside the main reflector's cone.  Outside
//     that cone it carries the feed's power that misses the subreflector plus
//     the main spillover (behind the subreflector the currents' field forms
//     the shadow: only what is left of feed plus currents there is power).
//
// The pairs (current element, field point) dominate the cost: they run in
// diffraction_kernels (Highway, one instruction set chosen at run time) over
// the field points split among workers, each field point summed by one
// worker in a fixed order, so the result does not depend on the number of
// workers.  diffraction_gain (the programs' path) takes the field on the main
// reflector from radiate_to_main_fast (fast_field.h: patches of the
// subreflector, their fields interpolated, about N log N) instead; the pair
// sum, radiate_to_main, is its reference.

// The antenna, lengths in one unit (any), the wavelength in the same unit.
struct DualReflector {
    double DM = 0;  // main reflector diameter
    double FM = 0;  // main focal length
    double DS = 0;  // subreflector diameter
    double TE = 0;  // the subreflector's rim off the feed axis, radians
    bool gregorian = false;
    double wavelength = 0;
    double q = 0;  // feed power pattern exponent
    // Any other feed, placed at the feed point, with its W; q unused.
    std::shared_ptr<const FeedPattern> pattern = nullptr;
    double pattern_power = 0;
};

// How finely the model is sampled.
struct DiffractionSampling {
    double sub_spacing = 0.25;  // subreflector sample spacing (on average along the radius), wavelengths
    double main_panel = 2.0;    // main reflector radial panel, wavelengths
    int main_order = 8;         // Gauss-Legendre points per radial panel
};

// What a sampling takes of d, counted once for the currents, the main
// reflector's radii and the work bounds (diffraction_pairs, fast_field_work):
// the subreflector's rings, at the radii of 8-point Gauss-Legendre panels of
// 8 s over [0, DS/2] (s the spacing), each with 4 ceil(2 pi rho / 4 s)
// points; the main reflector's radial panels of main_panel wavelengths over
// the shadowed [0, DS/2] and the lit [DS/2, DM/2], main_order radii each.
struct SamplingCounts {
    int ring_panels = 0;                        // 8-point panels along the subreflector's radius
    std::vector<double> ring_rho, ring_weight;  // the rings' radii and radial weights
    std::vector<int> ring_points;               // points on each ring, a multiple of 4
    double sub_points = 0;                      // the subreflector's current elements
    int blocked_panels = 0, lit_panels = 0;     // the main reflector's radial panels
    int main_order = 0;
    double main_radii() const { return static_cast<double>(blocked_panels + lit_panels) * main_order; }
};
SamplingCounts sampling_counts(const DualReflector& d, const DiffractionSampling& s);

// The conic of the subreflector, derived from a DualReflector.
struct SubreflectorConic {
    double a = 0, b = 0, c = 0;  // semi-axes and half the distance of the foci
    double Oz = 0;               // centre of the conic; the sampled branch is z > Oz
    double zF = 0;               // feed phase centre
    double thetaM = 0;           // main rim seen from the focus, off -z
    bool gregorian = false;
};
SubreflectorConic subreflector_conic(const DualReflector& d);

// The subreflector's current elements: position, J dA (complex, x y z).
struct CurrentElements {
    std::vector<double> x, y, z;
    std::vector<std::complex<double>> Jx, Jy, Jz;
    double flux = 0;  // the feed's power through the sampled subreflector
    std::size_t size() const { return x.size(); }
};

// The currents as the pair kernels read them (diffraction_kernels.h).
PairSources pair_sources(const CurrentElements& J);

// The physical-optics currents of the feed above on the subreflector
// sampled at `spacing` (wavelengths).
CurrentElements physical_optics_currents(const DualReflector& d, double spacing);

// The two cuts of the field on the main reflector at the radii rho (with
// their quadrature weights): E on the paraboloid, x y z, at phi = 0 and 90.
struct MainReflectorField {
    std::vector<double> rho, weight;
    std::size_t blocked = 0;  // the first `blocked` radii are the centre rho < DS/2
    std::vector<std::complex<double>> E0[3], E90[3];
};

// The radii for the sampling.
MainReflectorField main_reflector_radii(const DualReflector& d, const DiffractionSampling& s);

// The field points of the radii of `f` on the paraboloid: the cut phi = 0
// (x = rho, y = 0), then the cut phi = 90 degrees (x = 0, y = rho), z =
// rho^2 / (4 FM).
struct MainFieldPoints {
    std::vector<double> x, y, z;
};
MainFieldPoints main_field_points(const DualReflector& d, const MainReflectorField& f);

// The currents' field at the radii of `f` (the pairs; `threads` workers):
// each cut takes the elements on one side of its plane of symmetry, doubled
// (half the pairs): Ex and Ez on phi = 0, Ex on phi = 90 degrees, the
// components the main reflector's reflection reads there (the others are
// zero by symmetry).
void radiate_to_main(const DualReflector& d, const CurrentElements& J, int threads, MainReflectorField& f);

// Aperture field A, B at the radii, and the pattern.
struct ApertureCuts {
    std::vector<double> rho, weight;  // annulus only (the blocked centre left out)
    std::vector<std::complex<double>> A, B;
    double k = 0;
    double annulus_power = 0, centre_power = 0;
};
ApertureCuts aperture_cuts(const DualReflector& d, const MainReflectorField& f);

// Gain over isotropic (power ratio) at theta (radians): co-polar in the
// plane psi, and the cross-polar component at psi = 45 degrees.
double copolar_gain(const ApertureCuts& a, double theta, double psi);
double crosspolar_gain_45(const ApertureCuts& a, double theta);
// The far fields whose squared moduli these are.
std::complex<double> copolar_field(const ApertureCuts& a, double theta, double psi);
std::complex<double> crosspolar_field_45(const ApertureCuts& a, double theta);

// One antenna: gain and spillovers.
struct DiffractionResult {
    double gain = 0;            // G(0), power ratio
    double sub_spillover = 0;   // 1 - subreflector flux
    double main_spillover = 0;  // subreflector flux - main reflector (annulus + centre)
    double blocked = 0;         // power on the blocked centre
    double pairs = 0;           // current elements x field points (the pair sum's)
    ApertureCuts aperture;
};
DiffractionResult diffraction_gain(const DualReflector& d, const DiffractionSampling& s, int threads);
// The same from given currents (s.sub_spacing unused).
DiffractionResult diffraction_gain(const DualReflector& d, const CurrentElements& J, const DiffractionSampling& s,
                                   int threads);

// The number of pairs the sampling s costs for d, without computing them.
double diffraction_pairs(const DualReflector& d, const DiffractionSampling& s);

// What the report shows of one antenna.  Computed at the default sampling
// when the subreflector is at least MIN_SUBREFLECTOR_WAVELENGTHS across and
// the work is at most
// DIFFRACTION_PAIR_CAP pair equivalents (fast_field_work in fast_field.h:
// the field on the main reflector by patches and interpolation, one pair
// kernel evaluation a unit, and 100 a field point for the aperture's
// integrals): 2e8, a few seconds of two workers.  A 100-wavelength
// subreflector on a 1,000-wavelength main reflector costs 5.9e6, a
// 400-wavelength one on a 4,000-wavelength main reflector 8.9e7 (the pair sum
// would be 6.4e10 pairs); the bound stops main reflectors of some 250,000
// wavelengths and more.
inline constexpr double DIFFRACTION_PAIR_CAP = 2e8;
// Below some 5 wavelengths physical optics no longer describes the
// subreflector: the power its currents carry no longer follows from the
// feed's (at 2 wavelengths, with a feed 10 dB down at 10 degrees, 7 % more
// than the feed radiates in all: a negative subreflector spillover), and the
// gain is not the antenna's.
inline constexpr double MIN_SUBREFLECTOR_WAVELENGTHS = 5.0;

enum class DiffractionStatus { computed, not_an_antenna, too_small, too_large, over_pair_cap };

struct DiffractionPattern {
    DiffractionStatus status = DiffractionStatus::not_an_antenna;
    double pairs = 0;
    double gain_dBi = 0, sub_spillover = 0, main_spillover = 0;  // spillovers as fractions of the feed's power
    // at the angles asked for (degrees off the axis): co-polar E- and
    // H-plane, cross-polar at 45 degrees (Ludwig 3), dBi; NaN where the
    // field is exactly zero (the cross-polar field on the axis)
    std::vector<double> E_dBi, H_dBi, X45_dBi;
    // the complex far fields there, |.|^2 the gain, phase about the centre
    // of the main aperture: co-polar E- and H-plane, co- and cross-polar at
    // 45 degrees
    std::vector<std::complex<double>> E_field, H_field, co45_field, X45_field;
};

// Whether d describes an antenna this model can compute: finite lengths,
// DM > DS > 0, FM > 0, 0 < TE < thetaM (Cassegrain) or 0 < TE < pi
// (Gregorian), a real conic, a finite q, a wavelength above 0.
bool diffraction_antenna_valid(const DualReflector& d);

// Whether the subreflector is small enough for physical optics at all is the
// analysis step's decision (PO_SIZE_LIMIT, analysis/step.h), which radiate()
// (antenna.h) reads and reports as too_large.
// `pair_cap` bounds the work, in pair equivalents (DIFFRACTION_PAIR_CAP for
// the programs; the report's fuzz target asks for less); `pairs` is that
// work.
// Why a diffraction was not computed, as the report and the module say it:
// "the subreflector is less than 5 wavelengths across, where physical
// optics does not describe it", ... ; for over_pair_cap with up to `work`
// pair equivalents.  "" for a computed one.
std::string not_computed_reason(DiffractionStatus status, double work);

DiffractionPattern diffraction_pattern(const DualReflector& d, const std::vector<double>& angles_deg, int threads,
                                       double pair_cap = DIFFRACTION_PAIR_CAP);
